// Run control of the marking engine: Mark, the safety-marking dialog, the start, the stop
// and the end of a run.
#include "MarkEngine.h"

#include <marking/MarkPanelDlg.h>

#include <app/Globals.h>
#include <LogFile.h>
#include <app/LumoraApp.h>
#include <document/LumoraDoc.h>
#include <frame/MainFrame.h>
#include <resources/Resource.h>
#include <document/VX_Action.h>

#include <Beamset.h>
#include <BoardApi.h>
#include <Hostcfg.h>
#include <LanguageText.h>
#include <MessageBox.h>
#include <Stagefit.h>
#include <VX_MarkCtrl.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <system_error>

int CMarkEngine::Mark()
{
    if (IsMarking())
        return 0;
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
        if (stoppedPreview)
            m_Previewing = 0;
        return 0;
    };
    if (!CaptureFramework())
        return fail();
    ReadPanelSettings();
    if (!CheckWorkspace())
        return fail();
    const VX_EntityList* list = SourceList(false);
    if (!list || list->empty()) {
        AfxMessageBox(IDS_NO_MARK_OBJECT);
        return fail();
    }
    LoadMarkSetting();
    m_HomeType = Hostcfg::GetHomeType();
    int energyValue = 1500;
    Beamset::GetAdjustEnergyProperty(&m_EnAdjustEnergy, &energyValue, &m_AdjustEnergy2);
    m_AdjustEnergy1 = energyValue;
    FetchPens();

    // Laser mode and pens belong to every set-up, so a pen changed since never marks stale.
    m_LaserType = Beamset::GetLaserType();
    m_pApp->DownloadSystemParameters();
    m_pApp->DownloadMotorParameters();
    m_pApp->DownloadCorrection();
    m_pApp->DownloadLaserMode(m_LaserType);
    m_pApp->DownloadPenParameters(m_LaserType);

    if (CMarkPanelDlg* panel = m_pMarkPanel)
        panel->EnableMarkButtons(false);
    const int result = StartMarkSafe();
    // A run that is still going keeps the buttons off until its end.
    if (CMarkPanelDlg* panel = m_pMarkPanel; panel && !IsMarking())
        panel->EnableMarkButtons(true);
    if (!result)
        return fail();
    return result;
}

int CMarkEngine::StartMarkSafe()
{
    if (!Hostcfg::GetSafetyMarkState() && !StartMark())
        return 0;
    // The main frame's F1/F2 would be ambiguous with the dialog's own F2.
    QPointer<CMainFrame> main = dynamic_cast<CMainFrame*>(theApp.GetMainWnd());
    if (main)
        main->RegisterHotKeys(false, 0);
    QPointer<QWidget> grabber = QWidget::mouseGrabber();
    if (grabber)
        grabber->releaseMouse();
    m_MarkDlg.DoModal();
    if (main)
        main->RegisterHotKeys(true, 0);
    CLumoraDoc* doc = GetActiveDoc();
    const VX_Action* tool = doc ? doc->GetCurrentAction() : nullptr;
    if (grabber && tool && tool->GetToolId() != 1)
        grabber->grabMouse();
    return 1;
}

int CMarkEngine::StartMark()
{
    if (!CheckLaserStatus())
        return 0;
    if (Stagefit::IsSplitMarkEnable())
        return ModeNotEnabled("Split");
    if (Stagefit::IsRotateMarkEnable())
        return ModeNotEnabled("Rotate");
    if (Stagefit::IsDepthMarkEnable())
        return ModeNotEnabled("Depth");
    StopContourWorker();
    JoinWorker();
    const VX_EntityList* source = SourceList(true);
    if (!source)
        return 0;
    m_LaserType = Beamset::GetLaserType();
    TakeCopies(*source);
    m_pEntityList = &m_CopyList;
    {
        std::lock_guard lock(m_TurnMutex);
        m_FillTurns.clear();
    }

    g_bStopRequest = 0;
    g_bMarkFinished = 0;
    if (!BeginRun()) {
        m_pEntityList = nullptr;
        FreeCopies();
        return 0;
    }
    SetMarkCtrlFlag(0);
    Board::SetFirstMarkParameter(0);
    m_LastPen = 0;
    m_LastMarkTime = 0;
    CMarkPanelDlg* panel = m_pMarkPanel;
    if (!panel) {
        panel = GetMarkPanel();
        m_pMarkPanel = panel;
    }
    if (panel) {
        panel->m_AccumulatedPassTime = 0;
        panel->SetTimer(ID_TIMER_MARKTIME);
        m_PassesLeft = panel->m_OverallCount;
        panel->m_RemainCount = static_cast<unsigned>(std::max(0, panel->m_OverallCount));
        panel->UpdateData(false);
    }
    WM_SET_PANE_TEXT(0, GetLanguageText(IDS_MARKING));
    SetOutputBit(m_BusySignal, true);
    m_ContentsVary = 0;
    m_ContentCheckDone = 0;

    const ZSettings z = Load3DSetting();
    Board::Set3DZParameters(z.offsets.data(), static_cast<int>(z.offsets.size()), z.height);
    Board::Set3DXYRatio(z.xRatio, z.yRatio);

    Board::ReadyMark();
    Board::StartReadDataThread();
    try {
        m_Worker = std::thread([this] { NormalMarkThread(); });
    } catch (const std::system_error&) {
        Board::StopMark();
        ResetRunState();
        return 0;
    }
    if (LogKindOn(2))
        g_LogFile.Write("Start normal mark. Mark selected:%s.", m_SelectedOnly ? "YES" : "NO");
    return 1;
}

void CMarkEngine::ResetRunState()
{
    m_RunState = RunState::Idle;
    g_bMarkFinished = 1;
    m_pEntityList = nullptr;
    FreeCopies();
    if (CMarkPanelDlg* panel = m_pMarkPanel)
        panel->KillTimer(ID_TIMER_MARKTIME);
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

void CMarkEngine::EndMark()
{
    m_RunState = RunState::Idle;
    JoinWorker();
    ApplyFillTurns();
    m_pEntityList = nullptr;
    FreeCopies();
    m_MarkDlg.OnMarkFinished();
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

void CMarkEngine::StopRun()
{
    SetMarkCtrlFlag(1);
    const RunState was = RequestRunStop();
    if (was == RunState::Idle)
        return;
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
    g_bMarkFinished = 1;
    if (CMarkPanelDlg* panel = m_pMarkPanel.load())
        QMetaObject::invokeMethod(
            panel, [panel, timerId] { panel->OnMarkEnd(timerId); }, Qt::QueuedConnection);
    else if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [this] { EndMark(); }, Qt::QueuedConnection);
    return 1;
}

int CMarkEngine::CloseMarkDlg()
{
    if (m_MarkDlg.IsShown()) {
        g_bMarkFinished = 1;
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [this] { m_MarkDlg.OnCancel(); }, Qt::QueuedConnection);
    }
    return 1;
}

void CMarkEngine::PostProgress(unsigned marks)
{
    if (CMarkPanelDlg* panel = m_pMarkPanel.load())
        QMetaObject::invokeMethod(
            panel, [panel, marks] { panel->OnMarkProgress(marks); }, Qt::QueuedConnection);
}
