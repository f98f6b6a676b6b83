#pragma once
// The laser and work-table calls of start-up and exit. The device settings work replaces
// these with the real loaders; until then they keep the defaults and start no thread.

/// Loads the laser type and limits.
void InitializeLaserSetting();
/// Energy adjustment of the laser; 0 at start-up.
void InitializeAdjustEnergy(int mode);
/// The work-table adjustment thread; started only with a board.
void StartAdjustThread(int mode);
void CloseAdjustThread();
