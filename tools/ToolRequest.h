#pragma once
// The start records the tool factory (CLumoraView::SetTool) and the started tools read, and
// the tool ids. Records are typed: the node-edit target and the guide-line data have fields
// of their own instead of sharing the press position's fields.

#include <VX_Point.h>

class VX_Entity;

/// Tool ids: the value of VX_Action::GetToolId, of the document's tool kinds and of the
/// update hint a creating tool sends.
namespace ToolId {
inline constexpr int Select = 1;
inline constexpr int NodeEdit = 2; ///< the pick tool, and the request that starts node editing
inline constexpr int EditNode = 3;
inline constexpr int EditRectangle = 4;
inline constexpr int EditEllipse = 5;
inline constexpr int EditPolygon = 6;
inline constexpr int Move = 7;
inline constexpr int Scale = 8;
inline constexpr int Rotate = 9;
inline constexpr int Lean = 10;
inline constexpr int MoveCenter = 11;
inline constexpr int Pan = 19;
inline constexpr int ZoomIn = 20;
inline constexpr int ZoomOut = 21;
inline constexpr int AddGuideLine = 24;
inline constexpr int DragGuideLine = 25;
inline constexpr int DrawDot = 26;
inline constexpr int DrawRectangle = 28;
inline constexpr int DrawEllipse = 29;
inline constexpr int DrawArc = 30;
inline constexpr int DrawPolyline = 31;
inline constexpr int DrawPolygon = 32;
inline constexpr int DrawCurve = 33;
inline constexpr int DrawText = 35;
inline constexpr int DrawBarcode = 36;
inline constexpr int FirstAutomation = 37; ///< 37..42: automation commands, no tool
inline constexpr int LastAutomation = 42;
inline constexpr int Sculpt = 46;
inline constexpr int AttachToPath = 47;
} // namespace ToolId

/// Start record of every tool but Move and Rotate.
struct ToolRequest
{
    int toolId = 0;
    int grip = 0; ///< grip 0..8 that started the tool
    int x = 0;    ///< press position, client pixels
    int y = 0;
    VX_Entity* target = nullptr; ///< node edit (id 2): the object to edit, or null
    int guideOrientation = 0;    ///< guide drag (id 25): 1 vertical, 2 horizontal
    int guideIndex = -1;         ///< guide drag (id 25): index in the document's guide lines
    VX_Point first;              ///< Scale, Lean: the fixed base; MoveCenter: the box centre
    VX_Point second;             ///< Scale, Lean: the grabbed grip point
};

/// Start record of Move (7) and Rotate (9).
struct DragRequest
{
    int toolId = 0;
    int grip = 0;
    int toggleOnClick = 0; ///< 1: a click (no drag) switches the grips between scale and rotate
    int x = 0;             ///< press position, client pixels
    int y = 0;
    VX_Point reference; ///< where the drag starts (projection coordinates, mm)
};
