#include "ListenThread.h"

#include "BoardConnection.h"
#include "EngineLog.h"
#include "MarkEngine.h"

#include <BoardApi.h>
#include <LogFile.h>

#include <pthread.h>
#include <sched.h>

#include <condition_variable>
#include <mutex>

namespace {
// The loop's wait between polls, cut short by WakeListenThread.
std::mutex g_listenMutex;
std::condition_variable g_listenWake;

/// Asks for real-time scheduling of this thread; a system that refuses it (no privilege)
/// keeps the normal priority, which is no fault.
void RaiseListenPriority()
{
    sched_param param{};
    param.sched_priority = sched_get_priority_max(SCHED_FIFO);
    if (param.sched_priority > 0)
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

CMarkEngine::RunEnd FaultEnd(CMarkEngine::LaserState state)
{
    switch (state) {
    case CMarkEngine::LaserState::LaserFault:
        return CMarkEngine::RunEnd::LaserFault;
    case CMarkEngine::LaserState::ScannerFault:
        return CMarkEngine::RunEnd::ScannerFault;
    case CMarkEngine::LaserState::Unreadable:
    case CMarkEngine::LaserState::Ready:
        break;
    }
    return CMarkEngine::RunEnd::StatusUnreadable;
}

/// One poll of the inputs and the status. Ready is the Ready line's state, fault whether a
/// laser or scanner fault is already known; both live in the thread between polls.
void ListenPoll(CMarkEngine* engine, const BoardConnection& board, bool& ready, bool& fault)
{
    if (!board.IsConnected()) {
        // A board that comes back starts with its outputs off: Ready is set again then.
        ready = false;
        return;
    }
    if (g_bListenEnabled) {
        int start = 1, stop = 1;
        if (Board::GetExternalStartStopSignal(&start, &stop)) {
            // During a run a stop wins over a start that came with it; idle, the start wins.
            if (stop == 0 && engine->IsMarking()) {
                engine->StopRun();
                Board::ResetStartStopSignal();
            } else if (start == 0) {
                if (MarkReporter* reporter = engine->GetReporter())
                    reporter->ExternalStart();
                Board::ResetStartStopSignal();
            } else if (stop == 0) {
                Board::ResetStartStopSignal();
            }
        }
    }
    const CMarkEngine::LaserState state = engine->ReadLaserState();
    if (state == CMarkEngine::LaserState::Ready) {
        fault = false;
        if (!ready && engine->m_ReadySignal > 0) {
            engine->SetOutputBit(engine->m_ReadySignal, true);
            ready = true;
        }
        return;
    }
    // The fault lines are stop events: they follow the stop's log switch.
    const bool logged = EngineLogKindOn(3);
    if (!fault) {
        fault = true;
        if (logged)
            g_LogFile.Write("Laser or scanner fault.");
    }
    // The stop's run-state change lets only the first poll of a fault stop the run.
    if (engine->GetRunState() == CMarkEngine::RunState::Marking ||
        engine->GetRunState() == CMarkEngine::RunState::Refreshing) {
        if (logged)
            g_LogFile.Write("Laser or scanner fault: stop mark.");
        engine->StopRun(FaultEnd(state));
    }
    if (ready && engine->m_ReadySignal > 0)
        engine->SetOutputBit(engine->m_ReadySignal, false);
    ready = false;
}
} // namespace

int RunListenThread(CMarkEngine& engine, const BoardConnection& board)
{
    g_bListenThreadEnded = 0;
    RaiseListenPriority();
    bool ready = false;
    bool fault = false;
    for (;;) {
        {
            std::unique_lock lock(g_listenMutex);
            g_listenWake.wait_for(lock, kListenPeriod, [] { return g_bAppExiting != 0; });
        }
        if (g_bAppExiting)
            break;
        ListenPoll(&engine, board, ready, fault);
    }
    g_bListenThreadEnded = 1;
    return 0;
}

void WakeListenThread()
{
    // Taking the lock orders the caller's g_bAppExiting before the loop's test of it.
    {
        const std::lock_guard lock(g_listenMutex);
    }
    g_listenWake.notify_all();
}
