#pragma once
// The log switches the engine follows ("EnLog%d" of "OtherSetting.ini"), owned by the
// application object, which points the engine at them once at start.

#include <vector>

/// The switches, one per log kind; null: every kind off.
void SetEngineLogSwitches(const std::vector<int>* switches);
/// Log kind n (from 1); a switch that is absent counts as off.
bool EngineLogKindOn(int kind);
