/*
 * Describes each device settings window by a dialog id, a title, the sections to show, the fields
 * that hold lengths, and the GetSettings/SetSettings pair of its library. Show turns that
 * description into a CSettingsWindow and hands it to ShowSettingsWindow, which lists the fields,
 * runs the window and stores the result. An empty section list shows all sections. Fields left out
 * of a window keep the values GetSettings returns at OK, so several windows can edit parts of one
 * settings value.
 */
#include "DeviceWindows.h"

#include "SettingsForm.h"

#include <Axisdrv.h>
#include <Beamset.h>
#include <DisplayUnit.h>
#include <Hostcfg.h>
#include <Lenscal.h>
#include <Stagefit.h>

namespace {

// The window lives on the stack for the whole call, which the commit function needs because it
// holds a reference to it. The default unit is asked for again at every call, so a changed display
// unit counts from the next window on.
template <class T>
int Show(unsigned dialogId, const char* title, const QStringList& sections, const QStringList& lengths,
         T (*get)(), bool (*set)(const T&, QString*), int unit = GetUnit())
{
    CSettingsWindow window(dialogId, QString::fromUtf8(title), sections, lengths, unit);
    return ShowSettingsWindow<T>(window, get, set);
}

// Pairs every axis with both keys, giving six entries from "MotorX/WorkSpace" to
// "MotorZ/Backlash". A length missing from this list would be shown and read as a bare number,
// without conversion to inches.
QStringList AxisLengths()
{
    QStringList lengths;
    for (const char* axis : {"MotorX", "MotorY", "MotorZ"})
        for (const char* key : {"WorkSpace", "Backlash"})
            lengths << QStringLiteral("%1/%2").arg(QLatin1String(axis), QLatin1String(key));
    return lengths;
}

} // namespace

namespace Beamset {
int ShowLaserWindow()
{
    return Show<CBeamsetSettings>(IDD_DEVICE_LASER, "激光器设置", {}, {}, &GetSettings, &SetSettings);
}
} // namespace Beamset

namespace Lenscal {
// Shows only one correction section: 1 picks Correction1, any other value Correction0. The unit
// comes from the caller here, not from GetUnit.
int ShowOpticWindow(int correctMode, int, int unit)
{
    const QString correction =
        correctMode == 1 ? QStringLiteral("Correction1") : QStringLiteral("Correction0");
    return Show<CLenscalSettings>(IDD_DEVICE_OPTIC, "标刻区域设置", {QStringLiteral("Field"), correction},
                                  {QStringLiteral("Field/SizeX"), QStringLiteral("Field/SizeY")},
                                  &GetSettings, &SetSettings, unit);
}
} // namespace Lenscal

namespace Hostcfg {
int ShowSystemSettingWindow(int)
{
    return Show<CHostcfgSettings>(IDD_DEVICE_SYSTEM, "系统参数设置", {},
                                  {QStringLiteral("View/GridSpaceX"), QStringLiteral("View/GridSpaceY"),
                                   QStringLiteral("Edit/AdjustSpace"), QStringLiteral("Edit/PasteOffsetX"),
                                   QStringLiteral("Edit/PasteOffsetY"), QStringLiteral("Light/OffsetX"),
                                   QStringLiteral("Light/OffsetY")},
                                  &GetSettings, &SetSettings);
}
} // namespace Hostcfg

namespace Axisdrv {
int ShowMotorWindow(int)
{
    return Show<CAxisdrvSettings>(IDD_DEVICE_MOTOR, "步进电机设置", {}, AxisLengths(), &GetSettings,
                                  &SetSettings);
}
} // namespace Axisdrv

namespace Stagefit {
int ShowTableAdjustWindow(int)
{
    return Show<CStagefitSettings>(IDD_DEVICE_TABLE, "工作台调整", {QStringLiteral("Table")}, {},
                                   &GetSettings, &SetSettings);
}

// Only fields of Split are named as lengths; those of SplitCorrectX and SplitCorrectY are shown
// unconverted.
int ShowSplitMarkWindow()
{
    return Show<CStagefitSettings>(
        IDD_DEVICE_SPLIT, "分割标刻",
        {QStringLiteral("Split"), QStringLiteral("SplitCorrectX"), QStringLiteral("SplitCorrectY")},
        {QStringLiteral("Split/SizeX"), QStringLiteral("Split/SizeY"), QStringLiteral("Split/WorkspaceX"),
         QStringLiteral("Split/WorkspaceY"), QStringLiteral("Split/OriginX"), QStringLiteral("Split/OriginY"),
         QStringLiteral("Split/TableHomeX"), QStringLiteral("Split/TableHomeY")},
        &GetSettings, &SetSettings);
}

int ShowRotateMarkWindow()
{
    return Show<CStagefitSettings>(IDD_DEVICE_ROTATE, "旋转标刻", {QStringLiteral("Rotate")},
                                   {QStringLiteral("Rotate/Diameter"), QStringLiteral("Rotate/Height"),
                                    QStringLiteral("Rotate/SegmentWidth"),
                                    QStringLiteral("Rotate/Compensation")},
                                   &GetSettings, &SetSettings);
}

int ShowDepthMarkWindow()
{
    return Show<CStagefitSettings>(IDD_DEVICE_DEPTH, "深雕标刻", {QStringLiteral("Depth")},
                                   {QStringLiteral("Depth/ZStep"), QStringLiteral("Depth/LayerOffset")},
                                   &GetSettings, &SetSettings);
}
} // namespace Stagefit
