#include "DisplayUnit.h"

#include <QSettings>

namespace {

constexpr double kMmPerInch = 25.4;
int g_unit = UNIT_MM;

// The profile is the application's: the framework sets the organisation, the application
// name and the ini format before anything reads it.
constexpr const char* kUnitKey = "CurrentSettings/UnitMmInch";

} // namespace

void ReadRegeditUnit()
{
    QSettings profile;
    const int unit = profile.value(kUnitKey, UNIT_MM).toInt();
    g_unit = unit == UNIT_INCH ? UNIT_INCH : UNIT_MM;
}

int GetUnit()
{
    return g_unit;
}

void SetUnit(int unit)
{
    g_unit = unit == UNIT_INCH ? UNIT_INCH : UNIT_MM;
    QSettings profile;
    profile.setValue(kUnitKey, g_unit);
}

double MmToOthers(double mm)
{
    return g_unit == UNIT_INCH ? mm / kMmPerInch : mm;
}

double OthersToMm(double value)
{
    return g_unit == UNIT_INCH ? value * kMmPerInch : value;
}
