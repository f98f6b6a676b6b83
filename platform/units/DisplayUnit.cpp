#include "DisplayUnit.h"

#include <IniProfile.h>

namespace {

constexpr double kMmPerInch = 25.4;
int g_unit = UNIT_MM;

// The profile is the application's: the framework sets the organisation and the application
// name before anything reads it.
const QString kSection = QStringLiteral("CurrentSettings");
const QString kUnitKey = QStringLiteral("UnitMmInch");

} // namespace

void ReadRegeditUnit()
{
    const int unit = GetPrivateProfileInt(kSection, kUnitKey, UNIT_MM, ApplicationProfilePath());
    g_unit = unit == UNIT_INCH ? UNIT_INCH : UNIT_MM;
}

int GetUnit()
{
    return g_unit;
}

void SetUnit(int unit)
{
    g_unit = unit == UNIT_INCH ? UNIT_INCH : UNIT_MM;
    WriteApplicationProfileString(kSection, kUnitKey, QString::number(g_unit));
}

double MmToOthers(double mm)
{
    return g_unit == UNIT_INCH ? mm / kMmPerInch : mm;
}

double OthersToMm(double value)
{
    return g_unit == UNIT_INCH ? value * kMmPerInch : value;
}
