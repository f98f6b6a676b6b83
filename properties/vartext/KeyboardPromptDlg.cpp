/*
 * Asks the operator for one line of text and hands it back to the caller. CKeyboardPrompt::Ask
 * creates a dialog for each question, sets it up through SetPrompt, runs it modally and reads
 * Entry only after it was accepted. The count given to SetPrompt limits the typing and is tested
 * again in accept().
 */
#include "KeyboardPromptDlg.h"

#include <resources/Resource.h>
#include <resources/VarTextIds.h>

#include <LanguageText.h>
#include <LanguageUi.h>
#include <MessageBox.h>
#include <VX_VariableText.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CKeyboardPromptDlg::CKeyboardPromptDlg(QWidget* parent) : QDialog(parent)
{
    setProperty("dialogId", unsigned{IDD_KEYBOARD_PROMPT});
    setWindowTitle(GetLanguageText(IDS_VT_KEYBOARD));
    auto* layout = new QVBoxLayout(this); // owned by the dialog
    m_prompt = WithControlId(new QLabel(this), unsigned{IDC_KP_PROMPT});
    m_entry = WithControlId(new QLineEdit(this), unsigned{IDC_KP_ENTRY});
    m_entry->setMaxLength(VX_VariableText::kMaxItemLength);
    layout->addWidget(m_prompt);
    layout->addWidget(m_entry);
    auto* buttons = new QHBoxLayout; // owned by the layout
    auto* ok = WithControlId(new QPushButton(QString::fromUtf8("确定"), this), unsigned{IDOK});
    auto* cancel = WithControlId(new QPushButton(QString::fromUtf8("取消"), this), unsigned{IDCANCEL});
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    TranslateDialog(this, IDD_KEYBOARD_PROMPT);
}

// Prepares the dialog for one question and clears any earlier entry. An empty prompt shows the
// standard text; a count of 0 or less means any length up to kMaxItemLength.
void CKeyboardPromptDlg::SetPrompt(const QString& prompt, int count)
{
    m_prompt->setText(prompt.isEmpty() ? GetLanguageText(IDS_VT_KEYBOARD_PROMPT) : prompt);
    m_count = count;
    m_entry->setMaxLength(count > 0 ? count : VX_VariableText::kMaxItemLength);
    m_entry->clear();
    m_entry->setFocus();
}

QString CKeyboardPromptDlg::Entry() const
{
    return m_entry->text();
}

void CKeyboardPromptDlg::accept()
{
    // The field's maximum length already stops longer input, so this mainly catches short entries:
    // with a count of 8, seven characters bring the message and keep the dialog open. Without a
    // count, even an empty entry passes.
    if (m_count > 0 && m_entry->text().size() != m_count) {
        AfxMessageBox(GetLanguageText(IDS_VT_ENTER_COUNT).arg(m_count));
        m_entry->setFocus();
        return;
    }
    QDialog::accept();
}

// Blocks until the operator answers. On Cancel it returns false and leaves `answer` untouched;
// true may come with an empty answer when no count is set.
bool CKeyboardPrompt::Ask(const QString& prompt, int count, QString& answer)
{
    CKeyboardPromptDlg dlg(QApplication::activeWindow());
    dlg.SetPrompt(prompt, count);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    answer = dlg.Entry();
    return true;
}
