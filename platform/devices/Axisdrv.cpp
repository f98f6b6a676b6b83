/*
 * Gives access to the settings of four motor axes, numbered 0 to 3, held in one store shared by
 * all functions here. Loading fills the store from the program folder, and the getters read what
 * it currently holds.
 */
#include "Axisdrv.h"

#include "SettingsStore.h"

namespace Axisdrv {
namespace {
CSettingsStore<CAxisdrvSettings>& Store()
{
    // Created on first use and kept until the program ends.
    static CSettingsStore<CAxisdrvSettings> store("Axisdrv.ini");
    return store;
}

// On a bad axis it returns false and leaves the output as it was.
bool Motor(int axis, CAxisMotor& motor)
{
    if (axis < 0 || axis > 3)
        return false;
    motor = Store().Get().axes[static_cast<std::size_t>(axis)];
    return true;
}
} // namespace

CAxisdrvSettings GetSettings()
{
    return Store().Get();
}
bool SetSettings(const CAxisdrvSettings& settings, QString* error)
{
    return Store().Set(settings, error);
}
void LoadSettings(const QString& programFolder)
{
    Store().Load(programFolder);
}

bool GetMotorParameters(int axis, CAxisMotor* motor)
{
    CAxisMotor m;
    if (motor == nullptr || !Motor(axis, m))
        return false;
    *motor = m;
    return true;
}

// Nothing reports a bad axis, and the output then stays unchanged, so callers should preset it.
// The two getters below behave alike.
void GetMotorDirection(int axis, int* direction)
{
    CAxisMotor m;
    if (direction && Motor(axis, m))
        *direction = m.direction;
}

void GetMotorHomeSpeed(int axis, float* speed)
{
    CAxisMotor m;
    if (speed && Motor(axis, m))
        *speed = static_cast<float>(m.homeSpeed);
}

void GetMotorWorkSpace(int axis, float* size)
{
    CAxisMotor m;
    if (size && Motor(axis, m))
        *size = static_cast<float>(m.workSpace);
}
} // namespace Axisdrv
