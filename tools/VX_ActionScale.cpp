/*
 * Turns the drag of a grip into one factor per view axis, measured from a fixed base point.
 * Displacement gives how far the grabbed point moved and Factors turns that into ratios; the
 * preview and the release both use this pair, so the result matches the last box shown for the
 * same point and Ctrl state. The document changes only at the release, after one undo record.
 */
#include "VX_ActionScale.h"

#include "ToolRequest.h"

#include <document/LumoraDoc.h>
#include <resources/Resource.h>
#include <view/LumoraView.h>
#include <view/ViewInput.h>

#include <CVXZoom.h>
#include <LanguageText.h>
#include <VX_DrawInfo.h>

#include <cmath>

namespace {

constexpr double kFlat = 1e-8;

double Factor(double d, double extent)
{
    // With an extent of 10, a move of 5 gives 1.5, a move of -10 gives 0 and a move of -15 gives
    // -0.5, a mirrored half size. A flat extent returns 1.0, which avoids a division by zero.
    return std::fabs(extent) < kFlat ? 1.0 : (d + extent) / extent;
}

} // namespace

VX_ActionScale::VX_ActionScale(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionTransform(doc, view, ToolId::Scale)
{
}

void VX_ActionScale::Begin(const ToolRequest* request)
{
    if (!request || request->first == request->second) {
        Finish();
        return;
    }
    m_Base = request->first;
    m_Grabbed = request->second;
    StartGesture(request->grip, request->x, request->y, false);
}

void VX_ActionScale::Factors(int grip, const VX_Point& base, const VX_Point& grabbed, double dh, double dv,
                             bool independent, double& sx, double& sy)
{
    sx = Factor(dh, grabbed.x - base.x);
    sy = Factor(dv, grabbed.y - base.y);
    // Grips 4 and 6 scale only vertically, 5 and 7 only horizontally; the other grips fall through
    // to the uniform case unless the axes are independent.
    if (grip == 4 || grip == 6) {
        sx = 1.0;
    } else if (grip == 5 || grip == 7) {
        sy = 1.0;
    } else if (!independent) {
        // Uniform: the smaller magnitude takes the larger; each keeps its sign (a drag across
        // the base still mirrors that axis).
        const double m = std::max(std::fabs(sx), std::fabs(sy));
        // With sx = 1.5 and sy = -1.2, m is 1.5 and the factors become 1.5 and -1.5.
        sx = std::copysign(m, sx);
        sy = std::copysign(m, sy);
    }
}

// Without a snap the move is counted from the press, so pressing slightly off the grip point does
// not make the selection jump.
VX_Point VX_ActionScale::Displacement(const QPoint& point)
{
    bool snapped = false;
    const VX_Point w = PointerWorld(point, &snapped);
    // With a snap the grabbed point itself lands on the target.
    return snapped ? w - m_Grabbed : w - GetView()->LPtoWP(m_Press);
}

void VX_ActionScale::OnMouseMove(unsigned flags, const QPoint& point)
{
    if (point == m_Press || !GetView())
        return;
    EraseSnapMarker();
    const VX_Point d = Displacement(point);
    double sx = 1.0, sy = 1.0;
    Factors(m_StartGrip, m_Base, m_Grabbed, d.x, d.y, (flags & MK_CONTROL) != 0, sx, sy);
    VX_Rectangle preview = BoxRectangle();
    preview.Scale(m_Base, sx, sy, 1.0);
    ShowPreview(preview);
    ShowSnapMarker();
    double hmin = 0, hmax = 0, vmin = 0, vmax = 0;
    GetDocument()->GetSelectionBox().GetPlaneRange(ViewMode(), hmin, hmax, vmin, vmax);
    // An axis the grip cannot change shows the box's size at 100%. Otherwise the signed distance
    // from the base is shown: base 0, grabbed 10 and a move of 5 read X=15.0000(150.0000%).
    const bool onlyV = m_StartGrip == 4 || m_StartGrip == 6;
    const bool onlyH = m_StartGrip == 5 || m_StartGrip == 7;
    const QString xs = onlyV ? QString::asprintf("X=%.4f(100%%)", hmax - hmin)
                             : QString::asprintf("X=%.4f(%.4f%%)", d.x + m_Grabbed.x - m_Base.x, sx * 100.0);
    const QString ys = onlyH ? QString::asprintf("Y=%.4f(100%%)", vmax - vmin)
                             : QString::asprintf("Y=%.4f(%.4f%%)", d.y + m_Grabbed.y - m_Base.y, sy * 100.0);
    ShowStatus(GetLanguageText(IDS_SCALE_RATIO) + xs + QStringLiteral(",") + ys);
}

void VX_ActionScale::OnLButtonUp(unsigned flags, const QPoint& point)
{
    SetViewCursor(GetGripCursor(m_StartGrip));
    EraseSnapMarker();
    ErasePreview();
    CLumoraDoc* doc = GetDocument();
    if (point == m_Press || !GetView()) {
        DrawGripsInBuffer(VX_DrawMode::Normal);
        Finish();
        return;
    }
    const VX_Point d = Displacement(point);
    double sx = 1.0, sy = 1.0;
    Factors(m_StartGrip, m_Base, m_Grabbed, d.x, d.y, (flags & MK_CONTROL) != 0, sx, sy);
    // A drag onto the base flattens the selection instead of collapsing it.
    if (std::fabs(sx) < kFlat)
        sx = kFlat;
    if (std::fabs(sy) < kFlat)
        sy = kFlat;
    // Factors within 1e-8 of 1 on both axes count as no change and record no undo step.
    if (std::fabs(sx - 1.0) > kFlat || std::fabs(sy - 1.0) > kFlat) {
        doc->RecordModifyUndo();
        const VX_Point base = GetView()->GetZoom().D2ToD3(m_Base);
        // The factors belong to the view plane, so they are mapped to document axes here: mode 1
        // scales x and z, mode 2 scales y and z, and the rest scale x and y. The depth axis keeps
        // 1.0.
        switch (ViewMode()) {
        case 1:
            doc->ScaleSelection(base, sx, 1.0, sy, true);
            break;
        case 2:
            doc->ScaleSelection(base, 1.0, sx, sy, true);
            break;
        default:
            doc->ScaleSelection(base, sx, sy, 1.0, true);
            break;
        }
    }
    DrawGripsInBuffer(VX_DrawMode::Normal);
    Finish();
}
