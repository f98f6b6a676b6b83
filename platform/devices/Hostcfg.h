/*
 * Single values come back as results and grouped ones through out-pointers; two getter calls in a
 * row may see different settings if another thread sets them in between.
 */
#pragma once
// System settings library. Thread-safe. Out-pointers may be null.

#include "HostcfgSettings.h"

namespace Hostcfg {
CHostcfgSettings GetSettings();
// On false the values in memory stay as they were; error may be null.
bool SetSettings(const CHostcfgSettings& settings, QString* error = nullptr);
void LoadSettings(const QString& programFolder);

int GetRulerState();
int GetGridState();
int GetAssState();
int GetGridSnapState();
int GetAssSnapState();
int GetObjectSnapState();
void GetGridSpace(double* x, double* y);
double GetAdjustSpace();
void GetPasteOffset(double* x, double* y);
int GetSafetyMarkState();
int GetAutoPreviewState();
int GetHomeType();
int GetCorrectMode();
void GetLightCorrect(double* offsetX, double* offsetY, double* scaleX, double* scaleY);
double GetLightSpeed();
void GetOptimizationCutting(int* enable, double* value);
} // namespace Hostcfg
