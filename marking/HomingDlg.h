#pragma once
// The homing dialog (296): drives one stepper axis to its home switch and zeroes its counter
// there. The board moves the axis; the dialog polls the home flag every 100 ms. Its one
// button stops the axis. An axis that does not reach home within twice its travel at the home
// speed (at least 5 s) is stopped with a message. User-interface thread only.

#include <QDialog>

class QTimer;

class CHomingDlg : public QDialog
{
public:
    /// axis 1 X, 2 Y, 3 Z; another axis starts nothing and closes only with the button.
    explicit CHomingDlg(int axis, QWidget* parent = nullptr);
    ~CHomingDlg() override;

    /// Starts the move and the poll; called when the dialog is shown.
    void OnInitDialog();
    /// One poll: home reached closes the dialog with OK, a time-out with Cancel.
    void OnTimer();
    /// The stop button.
    void OnOK();
    /// Polls before the time-out.
    int TimeoutTicks() const { return m_timeoutTicks; }

    static constexpr int kTimerPeriodMs = 100;

private:
    void StopAxis();
    int m_axis;
    QTimer* m_timer = nullptr;
    int m_ticks = 0;
    int m_timeoutTicks = 50;
    bool m_started = false;
    bool m_stopped = false;
};
