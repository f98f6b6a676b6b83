/*
 * Turns presses into dots. A press on a grip goes to the base class, which starts a transform;
 * another press clears the selection, snaps the position and registers a new dot there. Mouse
 * moves only refresh the snap marker.
 */
#include "VX_ActionDrawDot.h"

#include "ToolRequest.h"

#include <view/LumoraView.h>

#include <VX_Dot.h>

VX_ActionDrawDot::VX_ActionDrawDot(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionDrawEdit(doc, view, ToolId::DrawDot)
{
}

void VX_ActionDrawDot::SetToolCursor() const
{
    SetViewCursor(Qt::CrossCursor);
}

void VX_ActionDrawDot::End()
{
    EraseSnapMarker();
}

void VX_ActionDrawDot::OnLButtonDown(unsigned flags, const QPoint& point)
{
    SetToolCursor();
    // Tested afresh here because this tool's OnMouseMove does not store the hovered grip.
    SetGrip(HitTestGrip(point.x(), point.y()));
    if (GetGrip() >= 0) {
        SetViewCursor(GetGripCursor(GetGrip()));
        VX_ActionDrawEdit::OnLButtonDown(flags, point);
        return;
    }
    if (HasSelection())
        ClearSelection();
    // Must come before Snap, which overwrites the kind and point the marker is redrawn from to
    // erase it.
    EraseSnapMarker();
    DotData data;
    Snap(point.x(), point.y(), data.m_pos);
    data.m_pos.z = 0.0;
    RegisterNewObject(std::make_unique<VX_Dot>(data), ToolId::DrawDot, false);
}

void VX_ActionDrawDot::OnLButtonUp(unsigned flags, const QPoint& point)
{
    VX_ActionDrawEdit::OnLButtonUp(flags, point);
    SetToolCursor();
}

void VX_ActionDrawDot::OnMouseMove(unsigned /*flags*/, const QPoint& point)
{
    SetToolCursor();
    EraseSnapMarker();
    VX_Point p;
    Snap(point.x(), point.y(), p);
    ShowSnapMarker();
}

void VX_ActionDrawDot::OnRButtonDown(unsigned /*flags*/, const QPoint& /*point*/)
{
    EraseSnapMarker();
    ReturnToSelect();
}
