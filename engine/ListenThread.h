#pragma once
// The listen thread: runs for the life of the program and polls every 10 ms. While a board is
// connected it turns the external start and stop inputs into a start or stop of a run (only
// while g_bListenEnabled) and drives the Ready output from the laser and scanner status. It
// never touches a window: a start is a queued call on the user-interface thread, a stop goes
// to the engine's stop, which any thread may call. It ends when g_bAppExiting is set and then
// sets g_bListenThreadEnded.

#include <chrono>

class CLumoraApp;

/// Thread procedure; returns 0.
int ListenThreadProc(CLumoraApp* app);

/// The poll period.
inline constexpr std::chrono::milliseconds kListenPeriod{10};
