/*
 * Turns one press into one placed object. A press on a grip goes to the base class as a transform;
 * elsewhere it is snapped, a string is asked for, and the result of the derived tool's MakeObject
 * is registered. Moving the pointer only refreshes cursor, grip and snap marker, so the press
 * repeats the hit test and the snap for its own point.
 */
#include "VX_ActionPlaceText.h"

#include "InputTextDlg.h"
#include "ToolRequest.h"

#include <view/LumoraView.h>

#include <MessageBox.h>
#include <VX_Entity.h>

VX_ActionPlaceText::VX_ActionPlaceText(CLumoraDoc* doc, CLumoraView* view, int toolId)
    : VX_ActionDrawEdit(doc, view, toolId)
{
}

void VX_ActionPlaceText::SetToolCursor() const
{
    SetViewCursor(ToolCursor());
}

void VX_ActionPlaceText::OnLButtonDown(unsigned flags, const QPoint& point)
{
    SetToolCursor();
    SetGrip(HitTestGrip(point.x(), point.y()));
    if (GetGrip() >= 0) {
        SetViewCursor(GetGripCursor(GetGrip()));
        VX_ActionDrawEdit::OnLButtonDown(flags, point);
        return;
    }
    if (HasSelection())
        ClearSelection();
    EraseSnapMarker();
    VX_Point position;
    Snap(point.x(), point.y(), position);
    // The object is placed in the z = 0 plane, whatever depth the snap gave.
    position.z = 0.0;
    CInputTextDlg dlg;
    dlg.m_strText = PresetText();
    // The old selection was cleared before the dialog opened, so Cancel does not bring it back.
    if (dlg.DoModal() != IDOK)
        return;
    RegisterNewObject(MakeObject(position, dlg.m_strText), GetToolId(), false);
}

void VX_ActionPlaceText::OnLButtonUp(unsigned flags, const QPoint& point)
{
    VX_ActionDrawEdit::OnLButtonUp(flags, point);
    SetToolCursor();
}

void VX_ActionPlaceText::OnMouseMove(unsigned /*flags*/, const QPoint& point)
{
    SetToolCursor();
    if (!GetView())
        return;
    EraseSnapMarker();
    SetGrip(HitTestGrip(point.x(), point.y()));
    if (GetGrip() >= 0) {
        SetViewCursor(GetGripCursor(GetGrip()));
        return;
    }
    VX_Point p;
    Snap(point.x(), point.y(), p);
    ShowSnapMarker();
}

void VX_ActionPlaceText::OnRButtonDown(unsigned /*flags*/, const QPoint& /*point*/)
{
    EraseSnapMarker();
    ToolRequest r;
    r.toolId = ToolId::Select;
    if (GetView())
        GetView()->SetTool(&r, true); // deletes this tool
}
