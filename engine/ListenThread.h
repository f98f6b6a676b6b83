#pragma once
// The listen thread: runs for the life of the program and polls every 10 ms. While a board is
// connected it turns the external start and stop inputs into a start or stop of a run (only
// while g_bListenEnabled) and drives the Ready output from the laser and scanner status. It
// never touches a window: a start goes to the engine's reporter (which queues it to the
// user-interface thread), a stop to the engine's stop, which any thread may call. It ends when
// g_bAppExiting is set and then sets g_bListenThreadEnded.

#include <chrono>

class BoardConnection;
class CMarkEngine;

/// The thread's loop; returns 0.
int RunListenThread(CMarkEngine& engine, const BoardConnection& board);

/// Ends the wait between two polls at once, so that a g_bAppExiting set just before is seen
/// without waiting out the period.
void WakeListenThread();

/// The poll period.
inline constexpr std::chrono::milliseconds kListenPeriod{10};
