/*
 * Serves the marking-field size and the scanner correction values from one locked store. Each
 * reader takes a single copy of the settings, so the values it writes out belong together. Both
 * sets of correction values are kept side by side and can be read at any time; nothing here looks
 * at which correction mode is in use.
 */
#include "Lenscal.h"

#include "SettingsStore.h"

namespace Lenscal {
namespace {
CSettingsStore<CLenscalSettings>& Store()
{
    static CSettingsStore<CLenscalSettings> store("Lenscal.ini");
    return store;
}
} // namespace

CLenscalSettings GetSettings()
{
    return Store().Get();
}
bool SetSettings(const CLenscalSettings& settings, QString* error)
{
    return Store().Set(settings, error);
}
void LoadSettings(const QString& programFolder)
{
    Store().Load(programFolder);
}

void ReadSystemPara(double* fieldX, double* fieldY, int* flag1, int* flag2, int* flag3)
{
    const CLenscalSettings s = Store().Get();
    if (fieldX)
        *fieldX = s.fieldX;
    if (fieldY)
        *fieldY = s.fieldY;
    if (flag1)
        *flag1 = s.flag1;
    if (flag2)
        *flag2 = s.flag2;
    if (flag3)
        *flag3 = s.flag3;
}

// Writes all nine values or, for null, none; the caller's array must hold nine, since its length
// cannot be checked.
void ReadCorrectPara_0(double* values)
{
    if (values == nullptr)
        return;
    const CLenscalSettings s = Store().Get();
    for (std::size_t i = 0; i < s.correction0.size(); ++i)
        values[i] = s.correction0[i];
}

// The lens index is ignored, so every index gets the same factors and file.
void ReadCorrectPara_1(int, double* factor1, double* factor2, double* factor3, QString* correctionFile)
{
    const CLenscalSettings s = Store().Get();
    if (factor1)
        *factor1 = s.correction1[0];
    if (factor2)
        *factor2 = s.correction1[1];
    if (factor3)
        *factor3 = s.correction1[2];
    if (correctionFile)
        *correctionFile = s.correctionFile;
}
} // namespace Lenscal
