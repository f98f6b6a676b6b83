#pragma once
// The marking strip of the property panel (dialog 133, a page without caption): the run
// settings a Mark reads (overall count, continuous, selected only, preview along the real
// path), the mark counter and remaining count, the Preview and Mark buttons, the run timer
// that shows the times on status panes 2 and 3, and the progress and end notices of the
// workers. The main frame keeps it (GetMarkPanelDlg); the engine reaches it only there.
// User-interface thread only; workers reach it by queued calls.

#include <QString>
#include <QWidget>

#include <cstdint>

class CMarkEngine;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class CMarkPanelDlg : public QWidget
{
public:
    explicit CMarkPanelDlg(QWidget* parent = nullptr);
    ~CMarkPanelDlg() override;

    /// Data exchange: towards the members (true) or the controls (false); false when the
    /// count edit holds no integer (a message says so).
    bool UpdateData(bool toMembers);
    /// Buttons 1016 and 1017; both stay disabled without a board.
    void EnableMarkButtons(bool enable);
    bool AreMarkButtonsEnabled() const;

    /// Button 1017: checks the overall count, then the engine's Mark.
    void OnMark();
    /// The message of a count outside 1..10,000,000: the count's label, "the range is:", the limits.
    QString CountRangeMessage() const;
    /// Button 1016: starts or stops the pointer preview.
    void OnPreview();
    /// Button 1013: counter and remaining count back to 0.
    void OnClearCounter();
    /// The panel never closes: OK only reads the controls, Cancel does nothing.
    void OnOK();
    void OnCancel() {}

    /// WM_MARK_PROGRESS: n marks just completed.
    void OnMarkProgress(unsigned n);
    /// WM_MARK_END: stops the timer, shows and logs the times, ends the run.
    void OnMarkEnd(int timerId);
    /// Starts the run timer id (20 ms); KillTimer stops it when it is that id.
    void SetTimer(int timerId);
    void KillTimer(int timerId);
    bool IsTimerActive() const;
    void OnTimer(int timerId);

    /// "%d:%02d:%02d:%03d" of a millisecond count (hours not limited).
    static QString FormatMarkTime(std::uint64_t ms);
    /// Milliseconds of a steady clock (the depth run's wall-clock time).
    static std::int64_t TickCount();

    int m_OverallCount = 1;
    int m_Continuous = 0;
    int m_SelectedOnly = 0;
    int m_RealPathPreview = 0;
    unsigned m_MarkCounter = 0;
    unsigned m_RemainCount = 0;
    std::uint64_t m_AccumulatedPassTime = 0; ///< ms of the finished passes of a pass-by-pass run
    std::int64_t m_StartTick = 0;            ///< ms of the last depth-run timer tick
    std::uint64_t m_RunTimeSeen = 0;         ///< the longest run time a timer tick read in this run

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    /// WM_DESTROY: a running preview is stopped with the panel.
    void OnDestroy();
    void ShowMarkTimes(std::uint64_t total, std::uint64_t last);
    /// The board's time of the run that ends (with the pass times).
    std::uint64_t RunTime(const CMarkEngine& engine) const;
    /// The depth run's wall-clock time since the last tick, added to the engine's times.
    void AddDepthTick();

    QLabel* m_countLabel = nullptr; ///< child widgets
    QLineEdit* m_countEdit = nullptr;
    QCheckBox* m_continuousCheck = nullptr;
    QCheckBox* m_selectedCheck = nullptr;
    QLineEdit* m_counterEdit = nullptr;
    QLineEdit* m_remainEdit = nullptr;
    QPushButton* m_previewButton = nullptr;
    QPushButton* m_markButton = nullptr;
    QCheckBox* m_realPathCheck = nullptr;
    QTimer* m_timer = nullptr;
    int m_timerId = 0;
    bool m_busy = false;
};
