#include "ListenThread.h"

#include <marking/MarkDlg.h>
#include "MarkEngine.h"

#include <app/Globals.h>
#include <LogFile.h>
#include <app/LumoraApp.h>
#include <frame/MainFrame.h>
#include <resources/FrameIds.h>

#include <BoardApi.h>
#include <Hostcfg.h>
#include <MessageBox.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <pthread.h>
#include <sched.h>

#include <thread>

namespace {
/// Asks for real-time scheduling of this thread; a system that refuses it (no privilege)
/// keeps the normal priority, which is no fault.
void RaiseListenPriority()
{
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_FIFO);
    if (param.sched_priority > 0)
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

/// F2 of the mark dialog with safety marking while it shows, else the main frame's F2 (which
/// starts a run only without safety marking). Decided on the user-interface thread when the
/// call arrives, so the dialog cannot go away in between.
void PostStart()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [] {
            CMarkEngine* engine = GetMarkEngine();
            if (!engine)
                return;
            if (Hostcfg::GetSafetyMarkState() && engine->GetMarkDlg().GetWindow())
                engine->GetMarkDlg().OnHotKey(ID_HOTKEY_MARK);
            else if (auto* main = dynamic_cast<CMainFrame*>(theApp.GetMainWnd()))
                main->OnHotKey(ID_HOTKEY_MARK);
        },
        Qt::QueuedConnection);
}

void ReportStartFailure()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { AfxMessageBox(QStringLiteral("Create listen thread failed!")); }, Qt::QueuedConnection);
}
/// One poll of the inputs and the status. Ready is the Ready line's state, fault whether a
/// laser or scanner fault is already known; both live in the thread between polls.
void ListenPoll(bool& ready, bool& fault)
{
    CMarkEngine* engine = GetMarkEngine();
    if (!engine || !theApp.m_boardConnected) {
        // A board that comes back starts with its outputs off: Ready is set again then.
        ready = false;
        return;
    }
    if (g_bListenEnabled) {
        int start = 1, stop = 1;
        if (Board::GetExternalStartStopSignal(&start, &stop)) {
            // During a run a stop wins over a start that came with it; idle, the start wins.
            if (stop == 0 && engine->IsMarking()) {
                engine->GetMarkDlg().RequestStop();
                Board::ResetStartStopSignal();
            } else if (start == 0) {
                PostStart();
                Board::ResetStartStopSignal();
            } else if (stop == 0) {
                Board::ResetStartStopSignal();
            }
        }
    }
    if (engine->CheckLaserStatusQuiet()) {
        fault = false;
        if (!ready && engine->m_ReadySignal > 0) {
            engine->SetOutputBit(engine->m_ReadySignal, true);
            ready = true;
        }
        return;
    }
    if (!fault) {
        fault = true;
        g_LogFile.Write("Laser or scanner fault.");
    }
    // The stop's run-state change lets only the first poll of a fault stop the run.
    if (engine->GetRunState() == CMarkEngine::RunState::Marking ||
        engine->GetRunState() == CMarkEngine::RunState::Refreshing) {
        g_LogFile.Write("Laser or scanner fault: stop mark.");
        engine->GetMarkDlg().RequestStop();
    }
    if (ready && engine->m_ReadySignal > 0)
        engine->SetOutputBit(engine->m_ReadySignal, false);
    ready = false;
}
} // namespace

int ListenThreadProc(CLumoraApp* app)
{
    g_bListenThreadEnded = 0;
    RaiseListenPriority();
    if (!app || !GetMarkEngine() || !app->GetMainWnd()) {
        ReportStartFailure();
        g_bListenThreadEnded = 1;
        return 0;
    }
    bool ready = false;
    bool fault = false;
    for (;;) {
        std::this_thread::sleep_for(kListenPeriod);
        if (g_bAppExiting)
            break;
        ListenPoll(ready, fault);
    }
    g_bListenThreadEnded = 1;
    return 0;
}
