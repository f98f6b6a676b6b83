/*
 * Asks for multi-line text, either in a modal window or through an installed answerer. DoModal
 * checks the answerer first; without one, exec shows the window, showEvent copies m_strText into
 * the edit, and OK copies the edit back. Both routes write m_strText only on OK.
 */
#include "InputTextDlg.h"

#include <resources/TextIds.h>

#include <LanguageUi.h>
#include <MessageBox.h>

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// One answerer shared by all instances, created empty on first use.
CInputTextDlg::Answerer& answerer()
{
    static CInputTextDlg::Answerer a;
    return a;
}

} // namespace

CInputTextDlg::CInputTextDlg(QWidget* parent) : QDialog(parent), m_edit(new QPlainTextEdit(this))
{
    setWindowTitle(QString::fromUtf8("输入文本"));
    m_edit->setProperty("controlId", int(IDC_INPUT_TEXT_EDIT));
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap); // scrolls both ways, as the lines are marked
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the buttons, so it can't be typed into the text.
    m_edit->setTabChangesFocus(true);
    auto* ok = new QPushButton(QString::fromUtf8("确定"), this);
    ok->setProperty("controlId", unsigned(IDOK));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8("取消"), this);
    cancel->setProperty("controlId", unsigned(IDCANCEL));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout; // owned by the layout below
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addLayout(buttons);
    resize(280, 220);
    TranslateDialog(this, IDD_INPUT_TEXT);
}

void CInputTextDlg::showEvent(QShowEvent* event)
{
    // Loading at show time picks up an m_strText set after construction and drops edits left from
    // a cancelled run.
    m_edit->setPlainText(m_strText);
    m_edit->setFocus();
    QDialog::showEvent(event);
}

int CInputTextDlg::DoModal()
{
    if (answerer()) {
        // The answerer works on a copy, so changes it makes before returning anything but IDOK are
        // lost.
        QString text = m_strText;
        if (answerer()(text) != IDOK)
            return IDCANCEL;
        m_strText = text;
        return IDOK;
    }
    if (exec() != QDialog::Accepted)
        return IDCANCEL;
    m_strText = m_edit->toPlainText();
    return IDOK;
}

CInputTextDlg::Answerer CInputTextDlg::SetAnswerer(Answerer a)
{
    // The old answerer is handed back so that a caller can reinstall it afterwards.
    Answerer old = std::move(answerer());
    answerer() = std::move(a);
    return old;
}
