/*
 * Asks for a new password twice and stores it for one level. The OK button reaches accept, which
 * closes the dialog only if OnOK has checked both entries and stored the password. DoModal either
 * shows the window or hands the dialog to an installed answerer, which is shared by all instances
 * and bypasses accept.
 */
#include "ChangePasswordDlg.h"

#include <resources/CommonTextIds.h>
#include <resources/ObjectListIds.h>

#include <LanguageText.h>
#include <LanguageUi.h>
#include <LogFile.h>
#include <MessageBox.h>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A function-local static is built on first use, so an answerer can be installed at any time
// without depending on the initialisation order of other files.
CChangePasswordDlg::Answerer& answerer()
{
    static CChangePasswordDlg::Answerer a;
    return a;
}

constexpr int kPasswordLength = 6;

QLineEdit* PasswordEdit(QWidget* parent, unsigned id)
{
    auto* edit = new QLineEdit(parent);
    edit->setProperty("controlId", id);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(kPasswordLength);
    return edit;
}

} // namespace

CChangePasswordDlg::CChangePasswordDlg(int level, CPasswordStore store, QWidget* parent)
    : QDialog(parent), m_store(std::move(store)), m_level(level)
{
    setWindowTitle(QStringLiteral("变更密码"));
    auto* group = new QGroupBox(QStringLiteral("输入新密码"), this);
    group->setProperty("controlId", IDC_NEW_PASSWORD_GROUP);
    auto* form = new QFormLayout(group);
    m_newEdit = PasswordEdit(group, IDC_NEW_PASSWORD);
    m_repeatEdit = PasswordEdit(group, IDC_REPEAT_PASSWORD);
    auto* newLabel = new QLabel(QStringLiteral("密码"), group);
    newLabel->setProperty("controlId", IDC_NEW_PASSWORD_LABEL);
    auto* repeatLabel = new QLabel(QStringLiteral("请再输入一次"), group);
    repeatLabel->setProperty("controlId", IDC_REPEAT_PASSWORD_LABEL);
    form->addRow(newLabel, m_newEdit);
    form->addRow(repeatLabel, m_repeatEdit);
    auto* hint = new QLabel(QStringLiteral("请输入6位密码（由数字0~9及英文字母组成）"), this);
    hint->setProperty("controlId", IDC_PASSWORD_HINT);

    auto* buttons = new QDialogButtonBox(this);
    // The ids 1 and 2 are the values of IDOK and IDCANCEL.
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setProperty("controlId", 1);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)->setProperty("controlId", 2);
    // accept is virtual, so this connection to QDialog::accept still runs the override below, with
    // its checks.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    TranslateDialog(this, IDD_CHANGE_PASSWORD);
}

// The fields' length limit applies here too: a value of eight characters is cut to its first six.
void CChangePasswordDlg::SetPasswords(const QString& password, const QString& repeated)
{
    m_newEdit->setText(password);
    m_repeatEdit->setText(repeated);
}

bool CChangePasswordDlg::OnOK()
{
    const QString first = m_newEdit->text();
    const QString second = m_repeatEdit->text();
    // Two empty entries pass and are stored as an empty password. As soon as one field has text,
    // both need six characters, so "abc123" beside an empty field gets the length message, not the
    // one about different entries.
    if ((!first.isEmpty() || !second.isEmpty()) &&
        (first.size() != kPasswordLength || second.size() != kPasswordLength)) {
        AfxMessageBox(GetLanguageText(IDS_PASSWORD_LENGTH), MB_OK);
        return false;
    }
    // The comparison is exact, including upper and lower case.
    if (first != second) {
        AfxMessageBox(GetLanguageText(IDS_PASSWORDS_DIFFER), MB_OK);
        return false;
    }
    QString why;
    if (!m_store.Store(m_level, first, &why)) {
        // The old entry stays; the dialog stays open so that the change is not taken as done.
        g_LogFile.Write("Password: could not store the new value of %s",
                        CPasswordStore::KeyForLevel(m_level).toUtf8().constData());
        AfxMessageBox(GetLanguageText(IDS_FILE_WRITE_ERROR).arg(m_store.IniPath(), why), MB_ICONERROR);
        return false;
    }
    return true;
}

// Without this override OK would close the dialog even when nothing had been stored.
void CChangePasswordDlg::accept()
{
    if (OnOK())
        QDialog::accept();
}

int CChangePasswordDlg::DoModal()
{
    // Any answer other than IDOK counts as cancel. The answerer's result is taken as it is, so it
    // has to call OnOK itself if the password is to be stored.
    if (answerer())
        return answerer()(*this) == IDOK ? IDOK : IDCANCEL;
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

CChangePasswordDlg::Answerer CChangePasswordDlg::SetAnswerer(Answerer a)
{
    // The previous answerer is moved out before the slot is overwritten, so the caller can put it
    // back afterwards.
    Answerer old = std::move(answerer());
    answerer() = std::move(a);
    return old;
}
