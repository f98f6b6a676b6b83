#pragma once
// The mark dialog's engine side: the state a run shares with it (running, stop pending), the
// stop, the start with safety marking, and the end of every run (outputs, status text,
// automatic preview, closing). Its window (Stop, Start, Exit) exists only while the engine
// shows it modally; tests install a runner in place of the modal loop.
// User-interface thread, except SetRunning, IsStopPending and RequestStop (any thread).

#include <atomic>
#include <functional>

class CMarkEngine;
class QDialog;

class CMarkDlg
{
public:
    /// Control ids of the window.
    enum Control { IDC_STOP_MARK = 1692, IDC_START_MARK = 1693, IDC_EXIT_MARK = 1694 };
    /// Runs instead of the modal loop when set (tests); the dialog counts as shown meanwhile.
    using ModalRunner = std::function<void(CMarkDlg&)>;
    static void SetModalRunner(ModalRunner runner);

    explicit CMarkDlg(CMarkEngine& engine) : m_engine(engine) {}
    CMarkDlg(const CMarkDlg&) = delete;
    CMarkDlg& operator=(const CMarkDlg&) = delete;

    /// Shows the window until it is closed.
    void DoModal();
    /// Closes a shown window (its modal loop returns).
    void EndDialog();
    bool IsShown() const { return m_shown != 0; }

    /// 1 while a run marks, 0 while it waits for the content refresh; 0 clears stop pending.
    void SetRunning(int running);
    int IsRunning() const { return m_running; }
    int IsStopPending() const { return m_stopPending; }
    void OnStopMark();
    void RequestStop() { OnStopMark(); }
    void OnCancel();
    void OnStartMark();
    void OnMarkFinished();

private:
    class MarkWindow;
    void EnableButtons(bool start, bool stop, bool exit);

    CMarkEngine& m_engine;
    std::atomic<int> m_running{0};
    std::atomic<int> m_stopPending{0};
    std::atomic<int> m_shown{0};
    QDialog* m_window = nullptr; ///< while shown; owned by DoModal
};
