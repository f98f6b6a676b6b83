/*
 * Keeps the laser settings in one mutex-guarded store and answers each query from a copy of its
 * current value. Loading and setting go through the same store, so a changed value is seen by the
 * next getter call, while a copy already taken stays as it was. Until a folder has been loaded the
 * getters return the defaults, and a value that is set lives in memory only.
 */
#include "Beamset.h"

#include "SettingsStore.h"

#include <atomic>
#include <cmath>

namespace Beamset {
namespace {
CSettingsStore<CBeamsetSettings>& Store()
{
    // Built on the first call, which C++ makes safe between threads, so no other static object can
    // meet it unconstructed.
    static CSettingsStore<CBeamsetSettings> store("Beamset.ini");
    return store;
}
std::atomic<int> g_adjustMode{0};
} // namespace

CBeamsetSettings GetSettings()
{
    return Store().Get();
}
bool SetSettings(const CBeamsetSettings& settings, QString* error)
{
    return Store().Set(settings, error);
}
void LoadSettings(const QString& programFolder)
{
    Store().Load(programFolder);
}

void InitializeLaserSetting()
{
    // Rereads the ini file of the folder last given to LoadSettings; with no folder yet, the
    // values return to their defaults.
    Store().Reload();
}

int InitializeAdjustEnergy(int mode)
{
    g_adjustMode = mode;
    return 1;
}

int GetLaserType()
{
    return Store().Get().laserType;
}

void GetAdjustEnergyProperty(int* enable, int* value, double* factor)
{
    // One copy serves all three values, so a SetSettings in between cannot mix old and new ones.
    const CBeamsetSettings s = Store().Get();
    if (enable)
        *enable = s.adjustEnergyEnable;
    if (value)
        *value = s.adjustEnergyValue;
    if (factor)
        *factor = s.adjustEnergyFactor;
}

bool CorrectCurrent(double value, double* corrected)
{
    // NaN, infinity or a null target leaves the output untouched.
    if (!std::isfinite(value) || corrected == nullptr)
        return false;
    // With gain 1.1 and offset 0.5, a value of 20 gives 22.5. The result is not limited to
    // maxCurrent here.
    const CBeamsetSettings s = Store().Get();
    *corrected = value * s.currentGain + s.currentOffset;
    return true;
}

void GetPreionization(int* enable, double* value1, double* value2)
{
    const CBeamsetSettings s = Store().Get();
    if (enable)
        *enable = s.preionizationEnable;
    if (value1)
        *value1 = s.preionization1;
    if (value2)
        *value2 = s.preionization2;
}

void GetSPIProperty(int* mode, int* waveform, double* simmerCurrent)
{
    const CBeamsetSettings s = Store().Get();
    if (mode)
        *mode = s.spiMode;
    if (waveform)
        *waveform = s.spiWaveform;
    if (simmerCurrent)
        *simmerCurrent = s.simmerCurrent;
}

double GetPA_MO_Delay()
{
    return Store().Get().paMoDelay;
}
double GetCO2DutyLimit()
{
    return Store().Get().co2DutyLimit;
}

void GetFrequencyLimit(double* minimum, double* maximum)
{
    const CBeamsetSettings s = Store().Get();
    if (minimum)
        *minimum = s.frequencyMin;
    if (maximum)
        *maximum = s.frequencyMax;
}

double GetMaxCurrent()
{
    return Store().Get().maxCurrent;
}
} // namespace Beamset
