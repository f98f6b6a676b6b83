/*
 * Each library reads its own ini file and uses no other's values while loading, so the order is
 * free.
 */
#include "DeviceSettings.h"

#include "Axisdrv.h"
#include "Beamset.h"
#include "Hostcfg.h"
#include "Lenscal.h"
#include "Stagefit.h"

void LoadDeviceSettings(const QString& programFolder)
{
    Beamset::LoadSettings(programFolder);
    Lenscal::LoadSettings(programFolder);
    Hostcfg::LoadSettings(programFolder);
    Axisdrv::LoadSettings(programFolder);
    Stagefit::LoadSettings(programFolder);
}
