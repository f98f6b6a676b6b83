#pragma once
// Dialog 284: one line of progress shown during start-up and board arrival. Modeless.
// User-interface thread.

#include <QDialog>

class QLineEdit;

class CProgressNoticeDlg : public QDialog
{
public:
    explicit CProgressNoticeDlg(QWidget* parent = nullptr);

    /// Shows the text and repaints at once.
    void SetMessage(const QString& text);
    QString Message() const;

private:
    QLineEdit* m_text;
};
