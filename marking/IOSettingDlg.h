#pragma once
// The automation I/O settings dialog (348): on which output the system signals Ready, Busy and
// End, and how long the End pulse lasts, kept in "IOSetting.ini" of the program folder,
// section "IOSetting". The dialog reads the file when it is made and writes all four keys at
// once on OK (the width kept within 0 .. 1000000 ms); Cancel writes nothing.
// User-interface thread only.

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;

class CIOSettingDlg : public QDialog
{
public:
    explicit CIOSettingDlg(QWidget* parent = nullptr);

    /// The file the dialog reads and writes.
    static QString FilePath();
    /// Reads the file into the controls (defaults for what is missing; a number outside 0-4
    /// leaves its combo without selection).
    void OnShowWindow();
    /// Writes the file and closes; false (the dialog stays) for a width that is no number or a
    /// file that cannot be written.
    bool OnOK();

    int m_EndPulseWidth = 10; ///< ms
    QComboBox *m_stop = nullptr, *m_start = nullptr, *m_ready = nullptr, *m_end = nullptr, *m_busy = nullptr;
    QLineEdit* m_width = nullptr;
};
