#pragma once
// The laser-on dialog (252): parks the scanner at a point and fires the laser continuously with
// a frequency, duty cycle and energy, for alignment and power measurement. While it fires the
// board holds the laser-on values in pens 0-9; laser off and closing the dialog always switch
// the laser off and send the normal settings again. Left through the close box.
// User-interface thread only.

#include <BoardTypes.h>

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

/// The pen values of laser-on for a laser type: current C and pulse value P from the energy
/// (%), duty (%) and frequency (kHz). False for a laser type that takes no laser-on pen.
bool LaserOnPenValues(int laserType, double frequency, double duty, double energy, BoardPenParameters& pen);

class CLaserOnDlg : public QDialog
{
public:
    explicit CLaserOnDlg(QWidget* parent = nullptr);
    ~CLaserOnDlg() override;

    /// Shows the members in the edits (the caller fills them first).
    void UpdateFields();
    /// Button 1655: checks, stores the values in the profile, downloads and fires. False when
    /// a value or the position was refused (the laser stays off).
    bool OnLaserOn();
    /// Pens 0-9 and the park position; false when the point lies outside the field.
    bool DownloadLaserOnParams();
    /// Button 1656.
    void OnLaserOff();
    bool IsFiring() const { return m_firing; }

    double m_X = 0.0, m_Y = 0.0; ///< display unit
    double m_Frequency = 0.0;    ///< kHz
    double m_Energy = 0.0;       ///< %
    double m_Duty = 0.0;         ///< %

    QLineEdit *m_xEdit = nullptr, *m_yEdit = nullptr, *m_frequencyEdit = nullptr, *m_energyEdit = nullptr,
              *m_dutyEdit = nullptr;
    QPushButton *m_onButton = nullptr, *m_offButton = nullptr;

private:
    bool ReadFields();
    /// The energy, duty and frequency checks: a value outside shows its range and is reset.
    bool CheckRanges();
    /// Laser off and every normal download again.
    void RestoreBoard();
    QLabel *m_frequencyLabel = nullptr, *m_energyLabel = nullptr, *m_dutyLabel = nullptr;
    bool m_firing = false;
};
