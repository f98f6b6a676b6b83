#pragma once
// Drawing set-up shared by every object: the draw modes and SetDrawInfo, which prepares the
// pen and raster operation of a QPainter. The context is a QPainter on a QImage back buffer
// (Format_RGB32 or ARGB32_Premultiplied, so raster operations apply). User-interface thread.
//
// Draw modes:
//  -1  draw with the pen and raster operation the painter already has (the view selects the
//      pen of each object's pen number before it draws the object);
//   0  draw in the object's colour; selection marks and grips are shown in XOR;
//   3  XOR feedback (snap markers, previews, working copies): drawing twice erases;
//   4  hide what mode 0 showed (selection marks and grips, XOR again).
// XOR is QPainter::RasterOp_NotSourceXorDestination: a colour drawn on white shows as itself
// and the same figure drawn again restores the picture.

#include <QPen>
#include <QRgb>

class QPainter;

namespace VX_DrawMode {
inline constexpr int Current = -1;
inline constexpr int Normal = 0;
inline constexpr int Xor = 3;
inline constexpr int Hide = 4;
} // namespace VX_DrawMode

/// Whether `mode` draws with the XOR raster operation.
inline bool VX_IsXorDrawMode(int mode)
{
    return mode == VX_DrawMode::Xor || mode == VX_DrawMode::Hide;
}

/// Prepares `pen` (cosmetic, width 0, solid, `colour`) and selects it into `context`; modes 3
/// and 4 also select the XOR raster operation, mode 0 plain copying, mode -1 leaves the
/// painter's raster operation alone. No brush. The caller saves and restores the painter.
void SetDrawInfo(QPainter* context, int mode, QPen& pen, QRgb colour);
