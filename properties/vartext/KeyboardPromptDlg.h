#pragma once
// The keyboard item's prompt before a mark: the item's prompt text and one entry; with a count
// the entry must have exactly that many characters. Cancel stops the run. User-interface thread.

#include <VarTextSources.h>

#include <QDialog>

class QLabel;
class QLineEdit;

class CKeyboardPromptDlg : public QDialog
{
public:
    explicit CKeyboardPromptDlg(QWidget* parent = nullptr);

    void SetPrompt(const QString& prompt, int count);
    QString Entry() const;
    QLineEdit* EntryEdit() const { return m_entry; }
    /// Refuses an entry of another length than the count.
    void accept() override;

private:
    QLabel* m_prompt = nullptr; ///< child widgets
    QLineEdit* m_entry = nullptr;
    int m_count = 0;
};

/// The operator prompt of the program: a modal CKeyboardPromptDlg over the active window.
class CKeyboardPrompt : public COperatorPrompt
{
public:
    bool Ask(const QString& prompt, int count, QString& answer) override;
};
