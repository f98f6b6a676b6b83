/*
 * Drags the rotation centre, storing each pointer position in the document as it goes. A release
 * on the press pixel restores the centre and sets edit state 0 instead.
 */
#include "VX_ActionMoveCenter.h"

#include "ToolRequest.h"

#include <document/LumoraDoc.h>
#include <view/LumoraView.h>

#include <CVXZoom.h>
#include <VX_DrawInfo.h>
#include <VX_Entity.h>

VX_ActionMoveCenter::VX_ActionMoveCenter(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionTransform(doc, view, ToolId::MoveCenter)
{
}

void VX_ActionMoveCenter::Begin(const ToolRequest* request)
{
    if (!request) {
        Finish();
        return;
    }
    m_BoxCentre = request->first;
    StartGesture(request->grip, request->x, request->y, true);
}

void VX_ActionMoveCenter::OnMouseMove(unsigned /*flags*/, const QPoint& point)
{
    if (point == m_Press || !GetView())
        return;
    // The marker follows the pointer: off at the old centre, on at the new one.
    ToggleCentre();
    // Must stay between the two toggles, since the first has to find the old centre to erase its
    // marker.
    GetDocument()->SetRotateBasePt(GetView()->GetZoom().D2ToD3(PointerWorld(point)));
    ToggleCentre();
}

void VX_ActionMoveCenter::OnLButtonUp(unsigned /*flags*/, const QPoint& point)
{
    SetViewCursor(GetGripCursor(m_StartGrip));
    CLumoraDoc* doc = GetDocument();
    RestoreCentre();
    if (point == m_Press || !GetView()) {
        DrawGripsInBuffer(VX_DrawMode::Hide);
        doc->SetEditState(0);
        DrawGripsInBuffer(VX_DrawMode::Normal);
        Finish();
        return;
    }
    const VX_Point centre = GetView()->GetZoom().D2ToD3(PointerWorld(point));
    doc->SetRotateBasePt(centre);
    // With several objects selected, only the document gets the new centre and the job is not
    // marked modified.
    if (doc->GetSelectedCount() == 1) {
        doc->GetSelectionList().front()->SetRotateBasePt(centre);
        doc->SetModifiedFlag();
    }
    DrawGripsInBuffer(VX_DrawMode::Normal);
    Finish();
}
