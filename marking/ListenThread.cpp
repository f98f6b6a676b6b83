/*
 * Sleeps in 10 ms steps until the exit flag is set, then reports its end.
 */
#include "ListenThread.h"

#include "MarkEngine.h"

#include <chrono>
#include <thread>

int ListenThreadProc(CLumoraApp*)
{
    g_bListenThreadEnded = 0;
    while (!g_bAppExiting)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    g_bListenThreadEnded = 1;
    return 0;
}
