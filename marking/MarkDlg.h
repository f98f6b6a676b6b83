#pragma once
// The mark dialog (253): stays open for the whole of a run, stops it (Stop, Esc, the listen
// thread), and with safety marking is the only place runs start from (Start, F2 while it
// shows, the external start). It also performs the end of every run: table homing, the Busy
// and End outputs, the status text, the automatic preview and closing itself. Its window
// exists only while the engine shows it modally; tests install a runner in place of the
// modal loop, which gets the shown window.
// The run state lives in the engine (one atomic value).
// User-interface thread, except RequestStop (any thread).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class CMarkEngine;
class MarkReporter;
class QDialog;
class QObject;
class QPushButton;
class QWidget;

class CMarkDlg
{
public:
    /// Runs instead of the modal loop when set (tests); the window is shown meanwhile.
    using ModalRunner = std::function<void(CMarkDlg&)>;
    static void SetModalRunner(ModalRunner runner);

    CMarkDlg(CMarkEngine& engine, MarkReporter& reporter);
    ~CMarkDlg();
    CMarkDlg(const CMarkDlg&) = delete;
    CMarkDlg& operator=(const CMarkDlg&) = delete;

    /// Shows the window until it is closed.
    void DoModal();
    /// Closes a shown window (its modal loop returns).
    void EndDialog();
    bool IsShown() const { return m_shown != 0; }
    /// The window while it is shown, else null.
    QDialog* GetWindow() const { return m_window; }
    /// The window's button of the id (IDC_STOP_MARK ...), null while there is no window.
    QPushButton* GetButton(int id) const;

    void OnStopMark();
    void RequestStop() { OnStopMark(); }
    void OnCancel();
    void OnStartMark();
    /// F2 of the dialog (ID_HOTKEY_MARK) starts a run; returns 0.
    int OnHotKey(unsigned id);
    void OnMarkFinished();

    /// "EndPulseWidth" as used: 0 stays 0 (no pulse), others are clamped into 1..10000 ms.
    static int ClampEndPulseWidth(int width, bool* clamped = nullptr);
    /// The End pulse sent last is still on.
    bool IsEndPulseOn() const { return m_pulseOn; }

private:
    class MarkWindow;
    friend class MarkWindow;
    static QPushButton* ButtonOf(const QWidget* window, int id);
    void OnShowWindow();
    void EnableButtons(bool start, bool stop, bool exit);
    void FocusButton(int id);
    void SendEndPulse();

    CMarkEngine& m_engine;
    MarkReporter& m_reporter;
    std::atomic<int> m_shown{0};
    QDialog* m_window = nullptr;            ///< while shown; owned by DoModal
    std::unique_ptr<QObject> m_pulseTimers; ///< context of the End pulse's timer
    std::uint64_t m_pulseGeneration = 0;    ///< a later pulse's timer alone clears the line
    bool m_pulseOn = false;
};
