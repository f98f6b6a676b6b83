// Run control of the marking engine: Mark, the safety-marking dialog, the start, the stop
// and the end of a run.
#include "MarkEngine.h"

#include "BoardConnection.h"

#include <Beamset.h>
#include <BoardApi.h>
#include <Hostcfg.h>
#include <LogFile.h>
#include <Stagefit.h>
#include <VX_MarkCtrl.h>

#include <QCoreApplication>

#include <optional>
#include <system_error>

namespace {
/// What the operator is told of an end he did not cause himself.
std::optional<MarkMessage> EndMessage(CMarkEngine::RunEnd end)
{
    switch (end) {
    case CMarkEngine::RunEnd::BoardLost:
        return MarkMessage::RunEndedBoardLost;
    case CMarkEngine::RunEnd::LaserFault:
        return MarkMessage::RunEndedLaserFault;
    case CMarkEngine::RunEnd::ScannerFault:
        return MarkMessage::RunEndedScannerFault;
    case CMarkEngine::RunEnd::StatusUnreadable:
        return MarkMessage::RunEndedStatusUnreadable;
    case CMarkEngine::RunEnd::Finished:
    case CMarkEngine::RunEnd::Stopped:
        break;
    }
    return std::nullopt;
}
} // namespace

int CMarkEngine::Mark()
{
    return Mark(nullptr);
}

int CMarkEngine::Mark(const MarkJob& job)
{
    return Mark(&job);
}

int CMarkEngine::Mark(const MarkJob* job)
{
    if (IsMarking())
        return 0;
    if (!TakeJob(job))
        return 0;
    // Every way into a run (F2, Run > Mark, the external start) meets the panel's count rule
    // before anything reaches the board: a count of 0 must not pulse End for nothing.
    if (m_Job.settings && (m_Job.settings->overallCount < kMinOverallCount ||
                           m_Job.settings->overallCount > kMaxOverallCount)) {
        Message(MarkMessage::CountOutOfRange,
                {QString::number(kMinOverallCount), QString::number(kMaxOverallCount)});
        return 0;
    }
    const bool stoppedPreview = m_Previewing != 0;
    if (stoppedPreview) {
        // The settings below are downloaded only with no list streaming.
        StopContourWorker();
        Board::StopPreview();
        if (!Hostcfg::GetAutoPreviewState())
            m_Previewing = 0;
    }
    // A Mark that starts nothing leaves no preview flag behind whose data were stopped.
    const auto fail = [this, stoppedPreview] {
        if (stoppedPreview) {
            m_Previewing = 0;
            if (MarkReporter* reporter = m_Reporter)
                reporter->ShowToolPrompt();
        }
        return 0;
    };
    ReadPanelSettings();
    if (!CheckWorkspace())
        return fail();
    const VX_EntityList* list = SourceList(false);
    // In 3-D mode the run marks the wrapped copies: none (nothing selected, or nothing that
    // wraps) is nothing to mark either.
    const VX_EntityList* runList = SourceList(true);
    if (!list || list->empty() || !runList || runList->empty()) {
        Message(MarkMessage::NoMarkObject);
        return fail();
    }
    LoadMarkSetting();
    m_HomeType = Hostcfg::GetHomeType();
    int energyValue = 1500;
    Beamset::GetAdjustEnergyProperty(&m_EnAdjustEnergy, &energyValue, &m_AdjustEnergy2);
    m_AdjustEnergy1 = energyValue;
    FetchPens();
    // The job as it stands is judged before any setting is sent: a run refused here leaves the
    // board as it was. Every pass is judged again as variable content changes it.
    if (const VX_EntityList* run = SourceList(true)) {
        if (!CheckMarkableObjects(*run))
            return fail();
        if (!InsideMarkRange(*run)) {
            Message(MarkMessage::OutOfMarkRange);
            return fail();
        }
    }

    // Laser mode and pens belong to every set-up, so a pen changed since never marks stale.
    m_LaserType = Beamset::GetLaserType();
    m_Board.DownloadSystemParameters();
    m_Board.DownloadMotorParameters();
    m_Board.DownloadCorrection();
    m_Board.DownloadLaserMode(m_LaserType);
    m_Board.DownloadPenParameters(m_LaserType, m_Job.pens);

    MarkReporter* reporter = m_Reporter;
    if (reporter)
        reporter->EnableMarkButtons(false);
    const int result = StartMarkSafe();
    // A run that is still going keeps the buttons off until its end.
    if (reporter && !IsMarking())
        reporter->EnableMarkButtons(true);
    if (!result)
        return fail();
    return result;
}

int CMarkEngine::StartMarkSafe()
{
    if (!Hostcfg::GetSafetyMarkState() && !StartMark())
        return 0;
    if (MarkReporter* reporter = m_Reporter)
        reporter->RunMarkDialog();
    return 1;
}

int CMarkEngine::StartMark()
{
    if (!CheckLaserStatus())
        return 0;
    const bool split = Stagefit::IsSplitMarkEnable() != 0;
    if (!split && Stagefit::IsRotateMarkEnable())
        return ModeNotEnabled("Rotate");
    if (!split && Stagefit::IsDepthMarkEnable())
        return ModeNotEnabled("Depth");
    if (split && !ReadSplitSettings())
        return 0;
    StopContourWorker();
    JoinWorker();
    const VX_EntityList* source = SourceList(true);
    if (!source)
        return 0;
    m_LaserType = Beamset::GetLaserType();
    TakeCopies(*source);
    if (!CheckMarkableObjects(m_CopyList)) {
        FreeCopies();
        return 0;
    }
    m_pEntityList = &m_CopyList;
    {
        std::lock_guard lock(m_TurnMutex);
        m_FillTurns.clear();
    }

    g_bStopRequest = 0;
    g_bMarkFinished = 0;
    m_RunEnd = RunEnd::Finished;
    if (!BeginRun()) {
        m_pEntityList = nullptr;
        FreeCopies();
        return 0;
    }
    SetMarkCtrlFlag(0);
    Board::SetFirstMarkParameter(0);
    m_LastPen = 0;
    m_LastMarkTime = 0;
    m_SplitRun = split;
    m_RefusedCommands = 0;
    MarkReporter* reporter = m_Reporter;
    if (m_Job.settings)
        m_PassesLeft = m_OverallCount;
    if (reporter) {
        reporter->OnRunStarted(m_OverallCount);
        reporter->ShowStatus(MarkStatus::Marking);
    }
    SetOutputBit(m_BusySignal, true);
    BeginRunContents();

    const ZSettings z = Load3DSetting();
    Board::Set3DZParameters(z.offsets.data(), static_cast<int>(z.offsets.size()), z.height);
    Board::Set3DXYRatio(z.xRatio, z.yRatio);

    if (split) {
        // Where the last stream left the table; a positive last move carried its play.
        float x = 0.0f, y = 0.0f;
        Board::GetStepMotorPosition(0, &x);
        Board::GetStepMotorPosition(1, &y);
        m_TablePos = VX_Point(x - (m_LastDirX == 0 ? m_Table.xCorrect[1] : 0.0),
                              y - (m_LastDirY == 0 ? m_Table.yCorrect[1] : 0.0), 0.0);
    }
    Board::ReadyMark();
    Board::StartReadDataThread();
    try {
        m_Worker = std::thread([this, split] { split ? SplitMarkThread() : NormalMarkThread(); });
    } catch (const std::system_error&) {
        Board::StopMark();
        ResetRunState();
        return 0;
    }
    if (LogKindOn(2))
        g_LogFile.Write(split ? "Start split mark. Mark selected:%s."
                              : "Start normal mark. Mark selected:%s.",
                        m_SelectedOnly ? "YES" : "NO");
    return 1;
}

void CMarkEngine::ResetRunState()
{
    m_RunState = RunState::Idle;
    g_bMarkFinished = 1;
    m_pEntityList = nullptr;
    FreeCopies();
    if (MarkReporter* reporter = m_Reporter)
        reporter->OnRunAborted();
    SetOutputBit(m_BusySignal, false);
}

bool CMarkEngine::BeginRun()
{
    RunState idle = RunState::Idle;
    return m_RunState.compare_exchange_strong(idle, RunState::Marking);
}

void CMarkEngine::SetRunning(bool running)
{
    RunState from = running ? RunState::Refreshing : RunState::Marking;
    m_RunState.compare_exchange_strong(from, running ? RunState::Marking : RunState::Refreshing);
}

CMarkEngine::RunState CMarkEngine::RequestRunStop()
{
    RunState state = m_RunState.load();
    while (state == RunState::Marking || state == RunState::Refreshing)
        if (m_RunState.compare_exchange_weak(state, RunState::Stopping))
            break;
    return state;
}

void CMarkEngine::SetRunEnd(RunEnd cause)
{
    RunEnd finished = RunEnd::Finished;
    m_RunEnd.compare_exchange_strong(finished, cause);
}

void CMarkEngine::EndMark()
{
    // A board closed before the end was queued or handled wins over any other cause: nothing
    // after this may reach it.
    if (!m_Board.IsConnected())
        m_RunEnd = RunEnd::BoardLost;
    m_RunState = RunState::Idle;
    JoinWorker();
    // The stop is honoured; hatching on the user-interface thread must not see it.
    SetMarkCtrlFlag(0);
    ApplyFillTurns();
    m_pEntityList = nullptr;
    FreeCopies();
    MarkReporter* reporter = m_Reporter;
    if (!reporter)
        return;
    reporter->OnRunFinished();
    // The run is closed and the dialog gone before the operator reads why it ended.
    if (const std::optional<MarkMessage> why = EndMessage(m_RunEnd.load()))
        Message(*why);
    ReportRefusedCommands();
}

void CMarkEngine::OnBoardDisconnected()
{
    // The disconnection raised the stop flag and waited for the workers; the contour worker
    // leaves on the flag alone, so joining it needs no board.
    if (m_ContourWorker.joinable())
        m_ContourWorker.join();
    m_ContourPreviewRunning = 0;
    m_LastPreviewBox.InitVX_Rect();
    if (!m_Previewing)
        return;
    m_Previewing = 0;
    // A run keeps its own status until its end; at exit there is no status to show.
    if (MarkReporter* reporter = m_Reporter; reporter && !IsMarking() && !g_bAppExiting)
        reporter->ShowToolPrompt();
}

void CMarkEngine::JoinWorker()
{
    if (m_Worker.joinable())
        m_Worker.join();
}

void CMarkEngine::StopContourWorker()
{
    if (!m_ContourWorker.joinable())
        return;
    g_bStopRequest = 1;
    Board::StopCalcData();
    m_ContourWorker.join();
}

void CMarkEngine::StopRun(RunEnd cause)
{
    const RunState was = RequestRunStop();
    // Without a run nothing polls the flag, and a raised one would keep hatching from working.
    if (was == RunState::Idle)
        return;
    SetRunEnd(cause);
    SetMarkCtrlFlag(1);
    g_bStopRequest = 1;
    Board::StopCalcData();
    // While the worker waits for the content refresh (or after an earlier stop) it leaves at
    // its next check and closes the board's list itself; nothing here waits for it.
    if (was != RunState::Marking)
        return;
    // The worker never needs this thread to leave, so a plain bounded wait suffices.
    const auto deadline = std::chrono::steady_clock::now() + m_StopWait;
    while (!g_bMarkFinished && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A worker that ended has closed the board's list itself (NotifyMarkEnd); a later
    // StopMark here could hit the list of the next run.
    if (!g_bMarkFinished) {
        if (LogKindOn(3))
            g_LogFile.Write("Stop mark: the worker did not end in time.");
        Board::StopMark();
    }
    if (LogKindOn(3))
        g_LogFile.Write("Stop mark. ");
}

int CMarkEngine::NotifyMarkEnd()
{
    const int timerId = Stagefit::IsDepthMarkEnable() ? ID_TIMER_DEPTHTIME : ID_TIMER_MARKTIME;
    // A stopped run's list is closed before its end is reported, whichever thread stopped it.
    if (g_bStopRequest)
        Board::StopMark();
    // A board that went away ends the list too (IsMarkEnd); it no longer answers a count.
    std::uint8_t first = 0, second = 0;
    if (!Board::GetMarkCounts(&first, &second))
        SetRunEnd(RunEnd::BoardLost);
    g_bMarkFinished = 1;
    if (MarkReporter* reporter = m_Reporter)
        reporter->OnMarkEnd(timerId);
    else if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [this] { EndMark(); }, Qt::QueuedConnection);
    return 1;
}

int CMarkEngine::CloseMarkDlg()
{
    MarkReporter* reporter = m_Reporter;
    if (reporter && reporter->IsMarkDialogShown()) {
        g_bMarkFinished = 1;
        reporter->CancelMarkDialog();
    }
    return 1;
}

void CMarkEngine::PostProgress(unsigned marks)
{
    if (MarkReporter* reporter = m_Reporter)
        reporter->OnMarkProgress(marks);
}
