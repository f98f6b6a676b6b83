#pragma once
// MarkAreaLayout: the world rectangle of the marking area the view shows and fits, with the
// tile or segment lines inside it: the scanner field in normal marking, the table's work space
// cut into tiles in split marking, the unrolled work piece cut into segments in rotary
// marking. Read from the device settings each time. A value type.

#include <VX_Rect.h>

#include <vector>

struct MarkAreaLayout
{
    enum class Kind
    {
        Normal,
        Split,
        Rotary
    };

    Kind kind = Kind::Normal;
    VX_Rect area;               ///< the drawn area; meaningful only when `drawable`
    bool drawable = false;      ///< false when an extent is 0 or less
    VX_Rect fit;                ///< what "show work area" fits
    std::vector<double> xLines; ///< vertical lines from area.ymin to area.ymax
    std::vector<double> yLines; ///< horizontal lines from area.xmin to area.xmax

    /// The layout of the marking mode in force (split, else rotary, else normal).
    static MarkAreaLayout Current();
    static MarkAreaLayout Normal(double fieldWidth, double fieldHeight);
    static MarkAreaLayout Split(double tileX, double tileY, double spaceX, double spaceY, double originX,
                                double originY);
    static MarkAreaLayout Rotary(double diameter, double height, int angleRange, double segmentWidth);
};
