#pragma once
// The marking engine: one instance inside the application object, reached through
// GetMarkEngine. This is its start-up part (the settings it loads); runs, previews and the
// mark dialog come with the marking work. User-interface thread unless a member says otherwise.

#include <atomic>

/// Run state shared between the user-interface thread, the workers and the listen thread.
extern std::atomic<int> g_bStopRequest;        ///< a stop was asked for
extern std::atomic<int> g_bMarkFinished;       ///< the run's worker has ended
extern std::atomic<int> g_bListenEnabled;      ///< the listen thread reads the external inputs
extern std::atomic<int> g_bAppExiting;         ///< set by the application's exit; ends the listen thread
extern std::atomic<int> g_bListenThreadEnded;  ///< 0 while the listen thread runs

class CMarkEngine
{
public:
    CMarkEngine();

    /// "MarkSetting.ini", section "OptimizeBitmap": reads the bitmap options and writes each
    /// back at once, so missing keys appear with their defaults.
    void LoadMarkSetting();
    /// The output settings of "IOSetting.ini" (filled with the input/output settings work).
    void LoadIOSetting();

    int m_EnOptimizeBitmap = 1;
    int m_EnJustifyFull = 1;
    int m_DotNum = 5;
};
