#pragma once
// System settings (the Hostcfg library's values): display and snap switches of a new view,
// grid, nudge and paste distances, run options, pointer-beam calibration and speed.
// A value type. Stored in "Hostcfg.ini" in the program folder.

#include <QString>

class CHostcfgSettings
{
public:
    int rulerState = 1;
    int gridState = 0;
    int assState = 1; ///< guide lines shown
    int gridSnapState = 0;
    int assSnapState = 0; ///< snap to guide lines
    int objectSnapState = 0;
    double gridSpaceX = 10.0; ///< mm
    double gridSpaceY = 10.0;
    double adjustSpace = 0.1;  ///< arrow-key nudge, mm
    double pasteOffsetX = 0.0; ///< mm
    double pasteOffsetY = 0.0;
    int safetyMarkState = 0;
    int autoPreviewState = 0;
    int homeType = 0;          ///< 1: a pass starts at the first object's head point
    int correctMode = 0;       ///< 0: nine correction values; 1: correction file
    double lightOffsetX = 0.0; ///< pointer beam against the marking laser, mm
    double lightOffsetY = 0.0;
    double lightScaleX = 1.0;
    double lightScaleY = 1.0;
    double lightSpeed = 2000.0; ///< pointer speed, mm/s
    int optimizationCuttingEnable = 0;
    double optimizationCuttingValue = 100.0; ///< %

    template <class Io> void Exchange(Io& io)
    {
        io.Int("View", "Ruler", rulerState, 0, 1);
        io.Int("View", "Grid", gridState, 0, 1);
        io.Int("View", "GuideLines", assState, 0, 1);
        io.Int("View", "SnapGrid", gridSnapState, 0, 1);
        io.Int("View", "SnapGuideLines", assSnapState, 0, 1);
        io.Int("View", "SnapObjects", objectSnapState, 0, 1);
        io.Positive("View", "GridSpaceX", gridSpaceX);
        io.Positive("View", "GridSpaceY", gridSpaceY);
        io.Positive("Edit", "AdjustSpace", adjustSpace);
        io.Double("Edit", "PasteOffsetX", pasteOffsetX);
        io.Double("Edit", "PasteOffsetY", pasteOffsetY);
        io.Int("Mark", "SafetyMark", safetyMarkState, 0, 1);
        io.Int("Mark", "AutoPreview", autoPreviewState, 0, 1);
        io.Int("Mark", "HomeType", homeType, 0, 1);
        io.Int("Mark", "CorrectMode", correctMode, 0, 1);
        io.Double("Light", "OffsetX", lightOffsetX);
        io.Double("Light", "OffsetY", lightOffsetY);
        io.Positive("Light", "ScaleX", lightScaleX);
        io.Positive("Light", "ScaleY", lightScaleY);
        io.Positive("Light", "Speed", lightSpeed);
        io.Int("OptimizationCutting", "Enable", optimizationCuttingEnable, 0, 1);
        io.Double("OptimizationCutting", "Value", optimizationCuttingValue, 0.0, 100.0);
    }
};
