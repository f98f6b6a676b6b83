/*
 * Lets the user pick one of three levels and checks a password before the choice takes effect. A
 * click on a radio button stores its id in m_level, and OnOK compares that with m_levelAtOpen to
 * decide whether m_store must confirm the typed password. Closing with OK goes through accept,
 * which calls OnOK first and leaves the dialog open when it returns false. DoModal either shows
 * the window or hands the dialog to a replacement function shared by all instances.
 */
#include "UserLevelDlg.h"

#include "ChangePasswordDlg.h"

#include <resources/ObjectListIds.h>

#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>
#include <WinApp.h>

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

CUserLevelDlg::Answerer& answerer()
{
    static CUserLevelDlg::Answerer a;
    return a;
}

constexpr int kPasswordLength = 6;

} // namespace

CUserLevelDlg::CUserLevelDlg(int level, CPasswordStore store, QWidget* parent)
    : QDialog(parent), m_store(std::move(store)), m_level(level), m_levelAtOpen(level)
{
    setWindowTitle(QStringLiteral("用户级别管理"));
    auto* levelBox = new QGroupBox(QStringLiteral("阶级"), this);
    levelBox->setProperty("controlId", IDC_LEVEL_GROUP);
    auto* levelLayout = new QVBoxLayout(levelBox);
    m_levels = new QButtonGroup(this);
    const char* texts[] = {"一般使用者", "技术人员", "系统管理员"};
    // The loop index is both the button's id in the group and the level itself, so idClicked
    // delivers a level directly. The three radio control ids must therefore be consecutive.
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(texts[i]), levelBox);
        radio->setProperty("controlId", IDC_LEVEL_OPERATOR + static_cast<unsigned>(i));
        m_levels->addButton(radio, i);
        levelLayout->addWidget(radio);
    }
    auto* passwordBox = new QGroupBox(QStringLiteral("密码"), this);
    passwordBox->setProperty("controlId", IDC_PASSWORD_GROUP);
    auto* passwordLayout = new QHBoxLayout(passwordBox);
    m_passwordEdit = new QLineEdit(passwordBox);
    m_passwordEdit->setProperty("controlId", IDC_LEVEL_PASSWORD);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->setMaxLength(kPasswordLength);
    passwordLayout->addWidget(m_passwordEdit);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setProperty("controlId", 1);
    m_changeButton = buttons->addButton(QStringLiteral("变更密码"), QDialogButtonBox::ActionRole);
    m_changeButton->setProperty("controlId", IDC_CHANGE_PASSWORD);
    // QDialog::accept is virtual, so this connection reaches the override and its password check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_changeButton, &QAbstractButton::clicked, this, [this] { OnChangePassword(); });
    connect(m_levels, &QButtonGroup::idClicked, this, [this](int id) {
        m_level = id;
        enableForLevel();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(levelBox);
    layout->addWidget(passwordBox);
    layout->addWidget(buttons);

    TranslateDialog(this, IDD_USER_LEVEL);
    // setChecked does not emit idClicked, so the level and the enabled state are set by hand
    // below. Both level members take the clamped value: a level of 7 opens as 2, and were
    // m_levelAtOpen left at 7, each choice would count as going down.
    if (QAbstractButton* b = m_levels->button(std::clamp(level, 0, 2)))
        b->setChecked(true);
    m_level = std::clamp(level, 0, 2);
    m_levelAtOpen = m_level;
    enableForLevel();
}

void CUserLevelDlg::enableForLevel()
{
    // A password is typed and changed only for levels 1 and 2.
    const bool withPassword = m_level != 0;
    m_passwordEdit->setEnabled(withPassword);
    m_changeButton->setEnabled(withPassword);
}

void CUserLevelDlg::ChooseLevel(int level)
{
    // click() is used because it emits idClicked, which updates m_level; an id without a button is
    // ignored.
    if (QAbstractButton* b = m_levels->button(level))
        b->click();
}

void CUserLevelDlg::SetPassword(const QString& password)
{
    m_passwordEdit->setText(password);
}

bool CUserLevelDlg::OnOK()
{
    // Opened at 2, choosing 1 passes with an empty field; opened at 1, keeping 1 or choosing 2 is
    // checked.
    const QString typed = m_passwordEdit->text();
    // Going down needs nothing; the same or a higher level needs that level's password.
    if (m_level >= m_levelAtOpen && m_level != 0 && !m_store.Check(m_level, typed)) {
        AfxMessageBox(GetLanguageText(IDS_WRONG_PASSWORD), MB_OK);
        return false;
    }
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(QStringLiteral("CurrentSettings"), QStringLiteral("UserLevel"), m_level);
    return true;
}

void CUserLevelDlg::OnChangePassword()
{
    if (m_level == 0)
        return;
    const QString typed = m_passwordEdit->text();
    // The administrator may set the technician's password without knowing it.
    const bool asks = m_level == 2 || m_levelAtOpen != 2;
    // Only one pair skips the check: opened at 2 with 1 chosen.
    if (asks && !m_store.Check(m_level, typed)) {
        AfxMessageBox(GetLanguageText(IDS_WRONG_PASSWORD), MB_OK);
        return;
    }
    CChangePasswordDlg dlg(m_level, m_store, this);
    dlg.DoModal();
}

void CUserLevelDlg::accept()
{
    if (OnOK())
        QDialog::accept();
}

int CUserLevelDlg::DoModal()
{
    // The answerer works on this dialog without showing it; a result other than IDOK counts as
    // cancel.
    if (answerer())
        return answerer()(*this) == IDOK ? IDOK : IDCANCEL;
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

CUserLevelDlg::Answerer CUserLevelDlg::SetAnswerer(Answerer a)
{
    // Handing back the old function lets a caller restore it later.
    Answerer old = std::move(answerer());
    answerer() = std::move(a);
    return old;
}
