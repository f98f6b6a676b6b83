#pragma once
// Marking-field and scanner-correction library. Thread-safe. Out-pointers may be null;
// the values the caller pre-set are overwritten with the settings.

#include "LenscalSettings.h"

namespace Lenscal {
CLenscalSettings GetSettings();
bool SetSettings(const CLenscalSettings& settings, QString* error = nullptr);
void LoadSettings(const QString& programFolder);

void ReadSystemPara(double* fieldX, double* fieldY, int* flag1, int* flag2, int* flag3);
/// values: nine doubles.
void ReadCorrectPara_0(double* values);
/// index: the lens (only 0 is kept).
void ReadCorrectPara_1(int index, double* factor1, double* factor2, double* factor3, QString* correctionFile);
} // namespace Lenscal
