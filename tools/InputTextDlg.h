#pragma once
// CInputTextDlg (dialog 230, "输入文本"): asks for a string of any length, line breaks
// included (Enter starts a new line). The caller may preset m_strText; after OK it holds the
// edited string, after Cancel it keeps what it had. Tests install an answerer in place of the
// window. User-interface thread only.

#include <QDialog>
#include <QString>

#include <functional>

class QPlainTextEdit;

class CInputTextDlg : public QDialog
{
public:
    explicit CInputTextDlg(QWidget* parent = nullptr);

    /// IDOK with m_strText holding the edited string, or IDCANCEL with it unchanged.
    int DoModal();

    /// Answers DoModal instead of a window: gets the string (in and out), returns IDOK or
    /// IDCANCEL. Empty: real dialogs again. Returns the answerer it replaces.
    using Answerer = std::function<int(QString& text)>;
    static Answerer SetAnswerer(Answerer answerer);

    QString m_strText;

protected:
    /// Loads m_strText into the edit (the opening exchange).
    void showEvent(QShowEvent* event) override;

private:
    QPlainTextEdit* m_edit = nullptr; ///< child widget
};
