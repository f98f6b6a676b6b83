#pragma once
// The display unit: lengths live in millimetres; dialogs show them in millimetres or inches.
// The unit is kept in the application profile, section "CurrentSettings", key "UnitMmInch"
// (0 millimetre, 1 inch). User-interface thread only.

enum DisplayUnitKind
{
    UNIT_MM = 0,
    UNIT_INCH = 1
};

/// Reads the unit from the profile (start-up); an unknown value counts as millimetres.
void ReadRegeditUnit();
/// The unit last read or set: 0 millimetre, 1 inch.
int GetUnit();
/// Sets the unit and writes it to the profile.
void SetUnit(int unit);

/// Millimetres to the display unit.
double MmToOthers(double mm);
/// Display unit to millimetres.
double OthersToMm(double value);
