#pragma once
// The setting windows of the device libraries. Each returns 1 when the user confirmed a change
// (the new settings are stored and saved), 0 on Cancel. User-interface thread only.

#include "SettingsWindow.h"

/// Dialog ids of the windows (for translation).
enum DeviceWindowIds : unsigned
{
    IDD_DEVICE_LASER = 6100,
    IDD_DEVICE_OPTIC = 6101,
    IDD_DEVICE_SYSTEM = 6102,
    IDD_DEVICE_MOTOR = 6103,
    IDD_DEVICE_TABLE = 6104,
    IDD_DEVICE_SPLIT = 6105,
    IDD_DEVICE_ROTATE = 6106,
    IDD_DEVICE_DEPTH = 6107,
};

namespace Beamset {
int ShowLaserWindow();
}
namespace Lenscal {
/// correctMode: the correction values shown (0 the nine values, 1 the file); unit: 0 mm, 1 inch.
int ShowOpticWindow(int correctMode, int reserved, int unit);
} // namespace Lenscal
namespace Hostcfg {
int ShowSystemSettingWindow(int page);
}
namespace Axisdrv {
int ShowMotorWindow(int page);
}
namespace Stagefit {
int ShowTableAdjustWindow(int page);
int ShowSplitMarkWindow();
int ShowRotateMarkWindow();
int ShowDepthMarkWindow();
} // namespace Stagefit
