/*
 * Holds the system settings in one locked store and hands them out singly or in small groups. Each
 * getter copies the whole settings value under the lock and then reads from the copy, so callers
 * never hold a reference into the store. Values that belong together, such as an X and Y pair,
 * come from a single copy. Before LoadSettings has run, the getters give the defaults.
 */
#include "Hostcfg.h"

#include "SettingsStore.h"

namespace Hostcfg {
namespace {
CSettingsStore<CHostcfgSettings>& Store()
{
    static CSettingsStore<CHostcfgSettings> store("Hostcfg.ini");
    return store;
}

// Skips a null target, so a caller can ask for just one value of a group.
void Put(double* out, double value)
{
    if (out)
        *out = value;
}
} // namespace

CHostcfgSettings GetSettings()
{
    return Store().Get();
}
bool SetSettings(const CHostcfgSettings& settings, QString* error)
{
    return Store().Set(settings, error);
}
void LoadSettings(const QString& programFolder)
{
    Store().Load(programFolder);
}

int GetRulerState()
{
    return Store().Get().rulerState;
}
int GetGridState()
{
    return Store().Get().gridState;
}
int GetAssState()
{
    return Store().Get().assState;
}
int GetGridSnapState()
{
    return Store().Get().gridSnapState;
}
int GetAssSnapState()
{
    return Store().Get().assSnapState;
}
int GetObjectSnapState()
{
    return Store().Get().objectSnapState;
}

void GetGridSpace(double* x, double* y)
{
    // Calling Get() once per value would let a SetSettings slip in between and pair an old X with
    // a new Y.
    const CHostcfgSettings s = Store().Get();
    Put(x, s.gridSpaceX);
    Put(y, s.gridSpaceY);
}

double GetAdjustSpace()
{
    return Store().Get().adjustSpace;
}

void GetPasteOffset(double* x, double* y)
{
    const CHostcfgSettings s = Store().Get();
    Put(x, s.pasteOffsetX);
    Put(y, s.pasteOffsetY);
}

int GetSafetyMarkState()
{
    return Store().Get().safetyMarkState;
}
int GetAutoPreviewState()
{
    return Store().Get().autoPreviewState;
}
int GetHomeType()
{
    return Store().Get().homeType;
}
int GetCorrectMode()
{
    return Store().Get().correctMode;
}

void GetLightCorrect(double* offsetX, double* offsetY, double* scaleX, double* scaleY)
{
    const CHostcfgSettings s = Store().Get();
    Put(offsetX, s.lightOffsetX);
    Put(offsetY, s.lightOffsetY);
    Put(scaleX, s.lightScaleX);
    Put(scaleY, s.lightScaleY);
}

double GetLightSpeed()
{
    return Store().Get().lightSpeed;
}

void GetOptimizationCutting(int* enable, double* value)
{
    const CHostcfgSettings s = Store().Get();
    // Put takes doubles only, so the int switch needs its own null check.
    if (enable)
        *enable = s.optimizationCuttingEnable;
    Put(value, s.optimizationCuttingValue);
}
} // namespace Hostcfg
