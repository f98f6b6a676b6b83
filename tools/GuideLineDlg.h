#pragma once
// CGuideLineDlg (dialog 206): edits one guide line: its position in the display unit, or
// delete it, or clear every guide line. Delete and Clear only choose (the last one pressed
// wins); the choice takes effect on OK. Built in code; every translatable control carries its
// control id. User-interface thread.

#include <QDialog>

class QLineEdit;

class CGuideLineDlg : public QDialog
{
public:
    explicit CGuideLineDlg(QWidget* parent = nullptr);

    void SetPosition(double position);
    /// The position entered (display unit).
    double Position() const { return m_Position; }
    bool DeleteFlag() const { return m_Delete; }
    bool ClearFlag() const { return m_Clear; }

    /// The buttons' choices, as a click on them makes them.
    void OnDelete();
    void OnClear();
    /// OK: takes the entered position; text that is not a number keeps the dialog open.
    void accept() override;

private:
    QLineEdit* m_Edit = nullptr; ///< child widget
    double m_Position = 0.0;
    bool m_Delete = false;
    bool m_Clear = false;
};
