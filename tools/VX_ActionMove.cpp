/*
 * Drags the selection by the offset between the pointer and a reference point. Moves only shift a
 * preview of the box; the release computes the offset anew and moves the objects once, after
 * recording undo.
 */
#include "VX_ActionMove.h"

#include "ToolRequest.h"

#include <document/LumoraDoc.h>
#include <resources/Resource.h>

#include <LanguageText.h>
#include <VX_DrawInfo.h>

#include <cmath>

VX_ActionMove::VX_ActionMove(CLumoraDoc* doc, CLumoraView* view) : VX_ActionTransform(doc, view, ToolId::Move)
{
}

void VX_ActionMove::Begin(const DragRequest* request)
{
    if (!request) {
        Finish();
        return;
    }
    m_ToggleOnClick = request->toggleOnClick;
    m_Reference = request->reference;
    StartGesture(request->grip, request->x, request->y, false);
    // Kept unshifted for the whole gesture: each preview adds the total offset to it, so steps do
    // not add up.
    m_Box = std::make_unique<VX_Rectangle>(BoxRectangle());
}

void VX_ActionMove::OnMouseMove(unsigned /*flags*/, const QPoint& point)
{
    if (!CanEdit() || point == m_Press)
        return;
    EraseSnapMarker();
    const VX_Point offset = PointerWorld(point) - m_Reference;
    if (m_Box)
        ShowPreview(*m_Box, VX_Point(offset.x, offset.y, 0.0));
    ShowSnapMarker();
    ShowStatus(GetLanguageText(IDS_MOVE_DISTANCE) + QString::asprintf("X:%.4f,Y:%.4f", offset.x, offset.y));
}

void VX_ActionMove::OnLButtonUp(unsigned /*flags*/, const QPoint& point)
{
    if (!CanEdit())
        return;
    SetViewCursor(GetGripCursor(m_StartGrip));
    EraseSnapMarker();
    ErasePreview();
    CLumoraDoc* doc = GetDocument();
    // Only a release on the exact press pixel counts as a click.
    if (point == m_Press) {
        // A click: rotate grips when the press was on the centre grip or a selected object.
        DrawGripsInBuffer(VX_DrawMode::Hide);
        if (m_ToggleOnClick)
            doc->SetEditState(1);
        DrawGripsInBuffer(VX_DrawMode::Normal);
        Finish();
        return;
    }
    const VX_Point offset = PointerWorld(point) - m_Reference;
    // Smaller offsets leave no undo record: (0.000004, 0) moves nothing, while (0.00002, 0) does.
    if (std::fabs(offset.x) >= 1e-5 || std::fabs(offset.y) >= 1e-5) {
        doc->RecordModifyUndo();
        const VX_Point d = PlaneToSpace(offset.x, offset.y);
        doc->MoveSelection(d.x, d.y, d.z, true);
    }
    DrawGripsInBuffer(VX_DrawMode::Normal);
    Finish();
}
