/*
 * Skews the selection while a side grip is dragged. Begin stores the base and grabbed points,
 * LeanTo turns the pointer into an axis and a factor, each move previews them on the box, and the
 * release works them out again and applies them once.
 */
#include "VX_ActionLean.h"

#include "ToolRequest.h"

#include <document/LumoraDoc.h>
#include <view/LumoraView.h>

#include <CVXZoom.h>
#include <VX_DrawInfo.h>

#include <cmath>

VX_ActionLean::VX_ActionLean(CLumoraDoc* doc, CLumoraView* view) : VX_ActionTransform(doc, view, ToolId::Lean)
{
}

void VX_ActionLean::Begin(const ToolRequest* request)
{
    if (!request || request->first == request->second) {
        Finish();
        return;
    }
    m_Base = request->first;
    m_Grabbed = request->second;
    StartGesture(request->grip, request->x, request->y, true);
}

// The factor is the shift per unit of distance from the base. With length 20 and dh 5, grip 4
// gives 0.25 and the opposite grip 6 gives -0.25.
bool VX_ActionLean::LeanOf(int grip, double dh, double dv, double length, int& axis, double& factor)
{
    if (length <= 0.0)
        return false;
    switch (grip) {
    case 4:
        axis = 0;
        factor = dh / length;
        return true;
    case 6:
        axis = 0;
        factor = -dh / length;
        return true;
    case 5:
        axis = 1;
        factor = dv / length;
        return true;
    case 7:
        axis = 1;
        factor = -dv / length;
        return true;
    default:
        return false;
    }
}

bool VX_ActionLean::LeanTo(const QPoint& point, int& axis, double& factor)
{
    bool snapped = false;
    const VX_Point w = PointerWorld(point, &snapped);
    // A snapped drag is measured from the grabbed point so that this point meets the target; a
    // free one from the press, so a press slightly off the grip causes no jump.
    const VX_Point d = snapped ? w - m_Grabbed : w - GetView()->LPtoWP(m_Press);
    return LeanOf(m_StartGrip, d.x, d.y, (m_Grabbed - m_Base).GetLength(), axis, factor);
}

void VX_ActionLean::OnMouseMove(unsigned /*flags*/, const QPoint& point)
{
    if (point == m_Press || !GetView())
        return;
    EraseSnapMarker();
    int axis = 0;
    double factor = 0.0;
    const bool ok = LeanTo(point, axis, factor);
    ShowSnapMarker();
    if (!ok)
        return;
    // Starts from the unleaned box each time, because the factor covers the whole drag.
    VX_Rectangle preview = BoxRectangle();
    preview.Lean(axis, m_Base, factor, 0);
    ShowPreview(preview);
}

void VX_ActionLean::OnLButtonUp(unsigned /*flags*/, const QPoint& point)
{
    SetViewCursor(GetGripCursor(m_StartGrip));
    EraseSnapMarker();
    ErasePreview();
    CLumoraDoc* doc = GetDocument();
    int axis = 0;
    double factor = 0.0;
    const bool drag = point != m_Press && GetView() && LeanTo(point, axis, factor);
    RestoreCentre();
    if (drag && std::fabs(factor) > 1e-8) {
        doc->RecordModifyUndo();
        doc->LeanSelection(axis, GetView()->GetZoom().D2ToD3(m_Base), factor, true, ViewMode());
    }
    DrawGripsInBuffer(VX_DrawMode::Normal);
    Finish();
}
