#pragma once
// Stepper-motor settings library. Thread-safe. Axes 0 X, 1 Y, 2 Z, 3 R; another axis leaves
// the out-values as the caller pre-set them and returns false where there is a result.

#include "AxisdrvSettings.h"

namespace Axisdrv {
CAxisdrvSettings GetSettings();
bool SetSettings(const CAxisdrvSettings& settings, QString* error = nullptr);
void LoadSettings(const QString& programFolder);

bool GetMotorParameters(int axis, CAxisMotor* motor);
void GetMotorDirection(int axis, int* direction);
void GetMotorHomeSpeed(int axis, float* speed);
void GetMotorWorkSpace(int axis, float* size);
} // namespace Axisdrv
