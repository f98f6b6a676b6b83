/*
 * Turns the selection by the angle between the press direction and the pointer direction, both
 * seen from the document's rotation centre. Begin records the gesture that the other handlers
 * read, so it must come first. Moves only draw a rotated box; the release computes the angle again
 * from its own point and changes the document once, after one undo record.
 */
#include "VX_ActionRotate.h"

#include "ToolRequest.h"

#include <document/LumoraDoc.h>
#include <resources/Resource.h>
#include <view/LumoraView.h>

#include <CVXZoom.h>
#include <LanguageText.h>
#include <VX_DrawInfo.h>

#include <cmath>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

} // namespace

VX_ActionRotate::VX_ActionRotate(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionTransform(doc, view, ToolId::Rotate)
{
}

void VX_ActionRotate::Begin(const DragRequest* request)
{
    if (!request) {
        Finish();
        return;
    }
    m_ToggleOnClick = request->toggleOnClick;
    m_Reference = request->reference;
    StartGesture(request->grip, request->x, request->y, true);
}

double VX_ActionRotate::AngleBetween(const VX_Point& centre, const VX_Point& from, const VX_Point& to)
{
    // With the centre at (0,0), from at (1,0) and to at (0,1), this is pi/2 - 0, a quarter turn
    // counter-clockwise.
    return (to - centre).Angle() - (from - centre).Angle();
}

double VX_ActionRotate::AngleTo(const QPoint& point)
{
    // The centre is a 3D point; it is projected to the view plane, where both pointer positions
    // are measured.
    const VX_Point centre = GetView()->GetZoom().D3ToD2(GetDocument()->GetRotateBasePt());
    return AngleBetween(centre, GetView()->LPtoWP(m_Press), PointerWorld(point));
}

void VX_ActionRotate::OnMouseMove(unsigned /*flags*/, const QPoint& point)
{
    if (point == m_Press || !GetView())
        return;
    EraseSnapMarker();
    const double angle = AngleTo(point);
    VX_Rectangle preview = BoxRectangle();
    preview.Rotate(GetView()->GetZoom().D3ToD2(GetDocument()->GetRotateBasePt()), angle, 0);
    ShowPreview(preview);
    ShowSnapMarker();
    ShowStatus(GetLanguageText(IDS_ROTATE_ANGLE) + QString::asprintf("%.4f", angle * kDegreesPerRadian));
}

void VX_ActionRotate::OnLButtonUp(unsigned /*flags*/, const QPoint& point)
{
    SetViewCursor(GetGripCursor(m_StartGrip));
    EraseSnapMarker();
    ErasePreview();
    CLumoraDoc* doc = GetDocument();
    if (point == m_Press || !GetView()) {
        // The grips are hidden under the old edit state and drawn again after it may have changed.
        DrawGripsInBuffer(VX_DrawMode::Hide);
        RestoreCentre();
        if (m_ToggleOnClick)
            doc->SetEditState(0);
        DrawGripsInBuffer(VX_DrawMode::Normal);
        Finish();
        return;
    }
    const double angle = AngleTo(point);
    RestoreCentre();
    // A smaller angle leaves no undo record and no change.
    if (std::fabs(angle) > 1e-8) {
        doc->RecordModifyUndo();
        doc->RotateSelection(doc->GetRotateBasePt(), angle, true, ViewMode());
    }
    DrawGripsInBuffer(VX_DrawMode::Normal);
    Finish();
}
