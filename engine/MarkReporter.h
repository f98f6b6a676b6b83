#pragma once
// How the marking engine reaches the user interface: the job snapshot, messages to the
// operator, status texts, run state, counts and times, and the mark dialog. The engine never
// names a window; the mark dialog and mark panel stand behind one implementation.
//
// Threads, call by call:
// - "UI": made on the user-interface thread; the engine waits for the call (a message box
//   blocks it, and an answer comes back as the return value). Implement directly.
// - "worker": made on a run's worker thread (or the listen thread); the engine does not wait.
//   The implementation must marshal to the user-interface thread (a queued call) and must
//   never block on it.
// - "any": made on any thread; must be safe without marshalling (atomic reads only).

#include <QString>
#include <QStringList>

struct MarkJob;

/// Messages to the operator; the implementation shows the system's text of each.
enum class MarkMessage
{
    NoMarkObject,
    OutOfMarkRange,
    LaserStateError,
    ScannerStateError,
    SplitSizeTooLarge,
    WorkpieceTooHigh,
    NoCorrectionFile,
    ModeNotEnabled,  ///< argument: the mode ("Split", "Rotate", "Depth")
    CountOutOfRange, ///< the overall count is outside 1..10,000,000
    // A run that ended by itself, not by the operator: the cause.
    RunEndedBoardLost,
    RunEndedLaserFault,
    RunEndedScannerFault,
    RunEndedStatusUnreadable,
    BarcodeNotEncodable, ///< arguments: the object's name, the encoder's reason
    BitmapTooLarge,      ///< argument: the object's name
    CommandsRefused,     ///< argument: how many commands the board refused during the run
    TableTravelTooLong,  ///< arguments: the axis, its travel, its motor's workspace (mm)
    TableHomeOutside,    ///< arguments: the axis, the table home, the travel (mm)
};

/// Status texts of pane 0.
enum class MarkStatus
{
    Marking,
    PointerPreview,
};

class MarkReporter
{
public:
    virtual ~MarkReporter() = default;

    /// UI. Fills the job from the active document and the mark panel (reading its controls);
    /// false when there is no main window, document or view.
    virtual bool TakeMarkJob(MarkJob& job) = 0;
    /// UI. Shows the message and returns the operator's answer (1 for OK).
    virtual int Message(MarkMessage message, const QStringList& args) = 0;
    /// UI. The status text of pane 0.
    virtual void ShowStatus(MarkStatus status) = 0;
    /// UI. Pane 0 shows the prompt of the current tool again (a preview or run ended).
    virtual void ShowToolPrompt() = 0;
    /// UI. The Preview and Mark buttons of the panel.
    virtual void EnableMarkButtons(bool enable) = 0;
    /// UI. A run was started with this many passes: the remaining count, the run timer.
    virtual void OnRunStarted(int overallCount) = 0;
    /// UI. A run that was being started did not start: the run timer stops.
    virtual void OnRunAborted() = 0;
    /// UI. Shows the mark dialog until it closes (safety marking starts runs from it).
    virtual void RunMarkDialog() = 0;
    /// UI. The end of a run, after the engine closed it (CMarkEngine::EndMark): outputs,
    /// table homing, automatic preview, the dialog.
    virtual void OnRunFinished() = 0;

    /// Worker. marks passes or repetitions just completed.
    virtual void OnMarkProgress(unsigned marks) = 0;
    /// Worker. A pass of a pass-by-pass run took ms on the board.
    virtual void OnPassTime(unsigned ms) = 0;
    /// Worker. The worker ended; timerId names the run timer. The implementation takes the
    /// run's times and then calls CMarkEngine::EndMark on the user-interface thread.
    virtual void OnMarkEnd(int timerId) = 0;
    /// Any. The mark dialog is shown.
    virtual bool IsMarkDialogShown() const = 0;
    /// Worker. A check stopped the run: the dialog gets its Cancel.
    virtual void CancelMarkDialog() = 0;
    /// Worker (the listen thread). The external start input: a run is started as F2 would.
    virtual void ExternalStart() = 0;
    /// UI. Auto-rotating fills of the document's objects turned during the run: the job is
    /// modified and its views are stale.
    virtual void OnFillsTurned() {}
};
