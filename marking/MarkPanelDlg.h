#pragma once
// The engine's side of the mark panel: the run settings a Mark reads (overall count,
// continuous, selected only, preview along the real path), the mark counter and remaining
// count, the accumulated pass time, the run timer that shows the times on status panes 2 and
// 3, and the progress and end notices of the workers. It lives inside the main frame (a child
// object, found by the engine). User-interface thread only; workers reach it by queued calls.

#include <QObject>
#include <QString>

#include <cstdint>

class QTimer;

class CMarkPanelDlg : public QObject
{
public:
    explicit CMarkPanelDlg(QObject* parent);

    /// Data exchange: the controls and the members agree; false when a control is invalid.
    bool UpdateData(bool toMembers);
    /// Buttons 1016 and 1017; both stay disabled without a board.
    void EnableMarkButtons(bool enable);
    bool AreMarkButtonsEnabled() const { return m_buttonsEnabled; }

    /// WM_MARK_PROGRESS: n marks just completed.
    void OnMarkProgress(unsigned n);
    /// WM_MARK_END: stops the timer, shows the times, ends the run.
    void OnMarkEnd(int timerId);
    /// Starts the run timer id (20 ms).
    void SetTimer(int timerId);
    void KillTimer(int timerId);
    void OnTimer(int timerId);
    void OnClearCounter();

    /// "%d:%02d:%02d:%03d" of a millisecond count (hours not limited).
    static QString FormatMarkTime(std::uint64_t ms);

    int m_OverallCount = 1;
    int m_Continuous = 0;
    int m_SelectedOnly = 0;
    int m_RealPathPreview = 0;
    unsigned m_MarkCounter = 0;
    unsigned m_RemainCount = 0;
    unsigned m_AccumulatedPassTime = 0; ///< ms of the finished passes of a pass-by-pass run
    std::int64_t m_StartTick = 0;       ///< ms, depth runs

private:
    void ShowMarkTimes(std::uint64_t total, std::uint64_t last);

    QTimer* m_timer = nullptr; ///< child
    int m_timerId = 0;
    bool m_busy = false;
    bool m_buttonsEnabled = true;
};
