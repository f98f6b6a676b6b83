#pragma once
// Laser settings library. Thread-safe; values come from the current CBeamsetSettings.

#include "BeamsetSettings.h"

namespace Beamset {
CBeamsetSettings GetSettings();
/// False (error says why) when a value is out of range or cannot be saved; nothing changes then.
bool SetSettings(const CBeamsetSettings& settings, QString* error = nullptr);
void LoadSettings(const QString& programFolder);

/// Start-up: reads the laser settings of the program folder.
void InitializeLaserSetting();
/// Start-up: resets the energy adjustment (mode 0 with the stored values). Returns 1.
int InitializeAdjustEnergy(int mode);
int GetLaserType();
void GetAdjustEnergyProperty(int* enable, int* value, double* factor);
/// The current the laser needs for a pen's current-or-energy value; false for no number.
bool CorrectCurrent(double value, double* corrected);
void GetPreionization(int* enable, double* value1, double* value2);
void GetSPIProperty(int* mode, int* waveform, double* simmerCurrent);
double GetPA_MO_Delay();
double GetCO2DutyLimit();
void GetFrequencyLimit(double* minimum, double* maximum);
double GetMaxCurrent();
} // namespace Beamset
