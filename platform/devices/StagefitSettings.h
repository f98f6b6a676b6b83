/*
 * Holds the stage values with their defaults and lists each one once for reading, checking and
 * saving. Exchange passes every member to a visitor together with its ini section, key and limits,
 * so the same limits apply when a file is loaded and when a value is set. A new member must be
 * added to that list too, or it will be neither saved nor checked.
 */
#pragma once
// Stage settings (the Stagefit library's values): split marking with its XY table, rotary
// marking, depth marking and the work-table module.
// A value type. Stored in "Stagefit.ini" in the program folder.

#include <QString>

#include <array>

class CStagefitSettings
{
public:
    int tableModuleEnable = 0;
    // Split marking.
    int splitMarkEnable = 0;
    double splitSizeX = 110.0; ///< tile, mm
    double splitSizeY = 110.0;
    double workspaceX = 110.0; ///< table travel, mm
    double workspaceY = 110.0;
    double originX = 0.0;
    double originY = 0.0;
    int splitType = 0; ///< 0 grid, 1 object
    int sortType = 0;  ///< 0 rows first
    int finishedHome = 0;
    // Element order matters: Exchange names the elements by index, and GetXCorrectPara returns
    // them in this order.
    std::array<double, 3> xCorrect{1.0, 0.0, 0.0}; ///< scale, reversal compensation, lean
    std::array<double, 3> yCorrect{1.0, 0.0, 0.0};
    // On by default, so homing with axis -1 moves both axes unless one is switched off.
    int motorXEnable = 1;
    int motorYEnable = 1;
    double tableHomeX = 0.0;
    double tableHomeY = 0.0;
    // Rotary marking.
    int rotateMarkEnable = 0;
    double workpieceDiameter = 110.0; ///< mm
    double workpieceHeight = 110.0;
    // On the default diameter of 110 mm the circumference is about 345.6 mm, so 1 mm of arc is
    // about 1.04 degrees.
    double segmentWidth = 1.0;  ///< mm of arc
    int rotateAngleRange = 360; ///< degrees
    int rotateFinishedHome = 0;
    int rotateSplitType = 0;
    double rotateCorrectAngle = 0.0;
    double rotateCompensation = 0.0; ///< mm of arc
    int rotateDelay = 0;             ///< ms
    double rotateRatio = 1.0;
    // Depth marking.
    int depthMarkEnable = 0;
    double zStep = 0.1; ///< mm
    int layerCount = 10;
    int passFactor = 1;
    int zMode = 0;
    double layerOffset = 0.1; ///< mm
    int depthFinishedHome = 0;

    // Section and key names are the file format: after a rename the reader no longer finds the old
    // entry and uses the default. The order decides which field a refused SetSettings reports, as
    // the validator keeps just the first error.
    template <class Io> void Exchange(Io& io)
    {
        io.Int("Table", "Enable", tableModuleEnable, 0, 1);
        io.Int("Split", "Enable", splitMarkEnable, 0, 1);
        io.Positive("Split", "SizeX", splitSizeX);
        io.Positive("Split", "SizeY", splitSizeY);
        // Zero travel is accepted here, unlike the tile size, which must be above 0.
        io.Double("Split", "WorkspaceX", workspaceX, 0.0);
        io.Double("Split", "WorkspaceY", workspaceY, 0.0);
        // Without limits given, any finite number passes, negative ones included.
        io.Double("Split", "OriginX", originX);
        io.Double("Split", "OriginY", originY);
        io.Int("Split", "SplitType", splitType, 0, 1);
        io.Int("Split", "SortType", sortType, 0, 1);
        io.Int("Split", "FinishedHome", finishedHome, 0, 1);
        static const char* corr[3] = {"Scale", "Compensation", "Lean"};
        // One pass handles the same element of both axes, so corr must stay in the order of the
        // arrays: index 1 is "Compensation" for X and for Y.
        for (int i = 0; i < 3; ++i) {
            io.Double("SplitCorrectX", corr[i], xCorrect[static_cast<std::size_t>(i)]);
            io.Double("SplitCorrectY", corr[i], yCorrect[static_cast<std::size_t>(i)]);
        }
        io.Int("Split", "MotorXEnable", motorXEnable, 0, 1);
        io.Int("Split", "MotorYEnable", motorYEnable, 0, 1);
        io.Double("Split", "TableHomeX", tableHomeX);
        io.Double("Split", "TableHomeY", tableHomeY);
        io.Int("Rotate", "Enable", rotateMarkEnable, 0, 1);
        io.Positive("Rotate", "Diameter", workpieceDiameter);
        io.Positive("Rotate", "Height", workpieceHeight);
        io.Positive("Rotate", "SegmentWidth", segmentWidth);
        // An entry of 0 or 400 in the file is out of range and leaves the default 360.
        io.Int("Rotate", "AngleRange", rotateAngleRange, 1, 360);
        io.Int("Rotate", "FinishedHome", rotateFinishedHome, 0, 1);
        io.Int("Rotate", "SplitType", rotateSplitType, 0, 1);
        io.Double("Rotate", "CorrectAngle", rotateCorrectAngle);
        // Must not be negative, while the correction angle above may have either sign.
        io.Double("Rotate", "Compensation", rotateCompensation, 0.0);
        io.Int("Rotate", "Delay", rotateDelay, 0, 1000000);
        io.Positive("Rotate", "Ratio", rotateRatio);
        io.Int("Depth", "Enable", depthMarkEnable, 0, 1);
        io.Positive("Depth", "ZStep", zStep);
        // Zero layers is a valid setting, so code that divides by the count has to check it; the
        // pass factor below is at least 1.
        io.Int("Depth", "LayerCount", layerCount, 0, 100000);
        io.Int("Depth", "PassFactor", passFactor, 1, 100000);
        io.Int("Depth", "ZMode", zMode, 0, 1);
        io.Double("Depth", "LayerOffset", layerOffset);
        io.Int("Depth", "FinishedHome", depthFinishedHome, 0, 1);
    }
};
