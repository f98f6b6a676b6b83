/*
 * Asks for one text, in a modal window or through an installed function that stands in for it.
 * Both ways work on m_Name.
 */
#include "NameDlg.h"

#include <resources/PenParamIds.h>

#include <LanguageUi.h>
#include <MessageBox.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A local static is constructed at first use, so it is ready whenever SetAnswerer is called.
CNameDlg::Answerer& answerer()
{
    static CNameDlg::Answerer a;
    return a;
}

} // namespace

CNameDlg::CNameDlg(QWidget* parent) : QDialog(parent), m_nameEdit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Name"));
    m_nameEdit->setProperty("controlId", IDC_NAME_EDIT);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)
        ->setProperty("controlId", IDC_NAME_OK);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)
        ->setProperty("controlId", IDC_NAME_CANCEL);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_nameEdit);
    layout->addWidget(buttons);
    TranslateDialog(this, IDD_NAME);
}

// With an answerer no window is shown, and any result but IDOK counts as IDCANCEL. The answerer
// writes to m_Name directly, so its change stays even on cancel, while the window changes m_Name
// only on OK.
int CNameDlg::DoModal()
{
    if (answerer())
        return answerer()(m_Name) == IDOK ? IDOK : IDCANCEL;
    m_nameEdit->setText(m_Name);
    m_nameEdit->selectAll();
    if (exec() != QDialog::Accepted)
        return IDCANCEL;
    m_Name = m_nameEdit->text();
    return IDOK;
}

CNameDlg::Answerer CNameDlg::SetAnswerer(Answerer a)
{
    Answerer old = std::move(answerer());
    answerer() = std::move(a);
    return old;
}
