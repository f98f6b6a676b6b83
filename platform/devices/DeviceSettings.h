#pragma once
// Loads the five device-setting libraries from the program folder (GetAppDirectory), writing
// missing values back with their defaults. Called once at start-up before the first use.

#include <QString>

void LoadDeviceSettings(const QString& programFolder);
