#pragma once
// The log switches the engine follows ("EnLog%d" of "OtherSetting.ini"). The application hands
// over a copy whenever they are read or changed (start-up, the log dialog's OK); workers and the
// listen thread read the copy in force, never the application's own vector.

#include <vector>

/// Replaces the switches in force, one per log kind. Any thread.
void SetEngineLogSwitches(std::vector<int> switches);
/// Log kind n (from 1); a switch that is absent counts as off. Any thread.
bool EngineLogKindOn(int kind);
