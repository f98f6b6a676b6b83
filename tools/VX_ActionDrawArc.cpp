/*
 * Turns three clicks into a circular arc, with a state that says which click is awaited. Points
 * are kept twice: in client pixels for the rubber lines and the degenerate tests, and in world
 * units for the arc itself. The overlay is drawn in XOR, so drawing it again with the same data
 * erases it, and m_OverlayShown records whether it is on screen. Handlers therefore hide the
 * overlay, change the state or points, and show it again, in that order.
 */
#include "VX_ActionDrawArc.h"

#include "ToolRequest.h"

#include <document/LumoraDoc.h>
#include <view/LumoraView.h>

#include <VX_DrawInfo.h>
#include <VX_Ellipse.h>

#include <QPainter>

VX_ActionDrawArc::VX_ActionDrawArc(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionDrawEdit(doc, view, ToolId::DrawArc)
{
}

// Defined here because the header only forward-declares VX_Ellipse, and the unique_ptr member
// needs the complete type to delete it.
VX_ActionDrawArc::~VX_ActionDrawArc() = default;

void VX_ActionDrawArc::SetToolCursor() const
{
    SetViewCursor(Qt::CrossCursor);
}

std::unique_ptr<VX_Ellipse> VX_ActionDrawArc::BuildArc(const VX_Point& centre, const VX_Point& start,
                                                       const VX_Point& end)
{
    // The start point alone sets the radius. With centre (0, 0), start (3, 4) and end (0, 10), m_a
    // and m_b are both 5, and the end angle is that of (0, 10), whose distance of 10 is not used.
    EllipseData d;
    d.m_kind = 2;
    d.m_a = d.m_b = start.DistanceTo(centre);
    d.m_start = (start - centre).Angle();
    d.m_end = (end - centre).Angle();
    d.m_centre = centre;
    return std::make_unique<VX_Ellipse>(d);
}

QPoint VX_ActionDrawArc::SnapPoint(const QPoint& point, VX_Point& world)
{
    VX_Point w;
    QPoint p = point;
    if (Snap(point.x(), point.y(), w) != SnapNone && GetView())
        p = GetView()->WPtoLP(w);
    world = VX_Point(w.x, w.y, 0.0);
    return p;
}

void VX_ActionDrawArc::DrawOverlay(QPainter* dc) const
{
    if (!dc || m_State == State::WaitCentre || !GetView())
        return;
    dc->save();
    dc->setRenderHint(QPainter::Antialiasing, false);
    QPen pen;
    SetDrawInfo(dc, VX_DrawMode::Xor, pen, qRgb(0, 0, 0));
    if (m_Start != m_Centre)
        dc->drawLine(m_Centre, m_Start);
    // An end on the start pixel is skipped: the same line drawn twice in XOR would erase the
    // first.
    if (m_State == State::WaitEnd && m_End != m_Centre && m_End != m_Start)
        dc->drawLine(m_Centre, m_End);
    dc->restore();
    if (m_State == State::WaitEnd && m_Preview)
        m_Preview->DrawDirect(dc, GetView()->GetZoom(), &GetDocument()->GetLayerManager(), VX_DrawMode::Xor);
}

void VX_ActionDrawArc::ToggleOverlay()
{
    if (QPainter* dc = BeginBuffer()) {
        DrawOverlay(dc);
        m_OverlayShown = !m_OverlayShown;
        EndBuffer();
    }
}

void VX_ActionDrawArc::HideOverlay()
{
    if (m_OverlayShown)
        ToggleOverlay();
}

void VX_ActionDrawArc::ShowOverlay()
{
    if (!m_OverlayShown)
        ToggleOverlay();
}

void VX_ActionDrawArc::OnLButtonDown(unsigned flags, const QPoint& point)
{
    SetToolCursor();
    if (!GetView() || !GetDocument())
        return;
    if (m_State == State::WaitCentre) {
        SetGrip(HitTestGrip(point.x(), point.y()));
        if (GetGrip() >= 0) {
            SetViewCursor(GetGripCursor(GetGrip()));
            VX_ActionDrawEdit::OnLButtonDown(flags, point);
            return;
        }
        if (HasSelection())
            ClearSelection();
        EraseSnapMarker();
        // All three points start equal, so the overlay draws no line until the pointer moves.
        // m_OverlayShown may already be set by a Draw in WaitCentre, which draws nothing, and the
        // first hide then has nothing to erase either.
        m_Centre = m_Start = m_End = SnapPoint(point, m_CentreWorld);
        m_StartWorld = m_EndWorld = m_CentreWorld;
        m_State = State::WaitStart;
        return;
    }
    EraseSnapMarker();
    HideOverlay();
    if (m_State == State::WaitStart) {
        m_Start = m_End = SnapPoint(point, m_StartWorld);
        m_EndWorld = m_StartWorld;
        m_State = State::WaitEnd;
        m_Preview = m_Start != m_Centre ? BuildArc(m_CentreWorld, m_StartWorld, m_EndWorld) : nullptr;
        ShowOverlay();
        return;
    }
    m_End = SnapPoint(point, m_EndWorld);
    // The state goes back before the checks, so a degenerate arc also leaves the tool ready for a
    // new centre.
    m_State = State::WaitCentre;
    m_Preview.reset();
    if (m_Start == m_Centre || m_End == m_Centre)
        return;
    // The radius is the start click's; the end click gives only the direction.
    RegisterNewObject(BuildArc(m_CentreWorld, m_StartWorld, m_EndWorld), ToolId::DrawArc, true);
}

void VX_ActionDrawArc::OnLButtonUp(unsigned /*flags*/, const QPoint& /*point*/)
{
    SetToolCursor();
}

void VX_ActionDrawArc::OnMouseMove(unsigned /*flags*/, const QPoint& point)
{
    SetToolCursor();
    if (!GetView())
        return;
    EraseSnapMarker();
    if (m_State == State::WaitCentre) {
        SetGrip(HitTestGrip(point.x(), point.y()));
        if (GetGrip() >= 0) {
            SetViewCursor(GetGripCursor(GetGrip()));
            return;
        }
    }
    VX_Point w;
    const QPoint p = SnapPoint(point, w);
    ShowSnapMarker();
    if (m_State == State::WaitCentre)
        return;
    HideOverlay();
    if (m_State == State::WaitStart) {
        m_Start = p;
    } else {
        m_End = p;
        m_Preview = BuildArc(m_CentreWorld, m_StartWorld, w);
    }
    ShowOverlay();
}

void VX_ActionDrawArc::OnRButtonDown(unsigned /*flags*/, const QPoint& /*point*/)
{
    End();
    if (CLumoraDoc* doc = GetDocument()) {
        doc->OnSelectionChanged();
        doc->UpdateBarButtons();
    }
    ReturnToSelect();
}

void VX_ActionDrawArc::End()
{
    EraseSnapMarker();
    // The overlay must go before the state is reset, since DrawOverlay draws nothing in WaitCentre
    // and the old lines would stay on screen.
    HideOverlay();
    m_State = State::WaitCentre;
    m_Preview.reset();
}

void VX_ActionDrawArc::Draw(QPainter* dc, int mode)
{
    VX_ActionDrawEdit::Draw(dc, mode);
    if (!dc)
        return;
    // Draws straight on the caller's painter instead of through ToggleOverlay, which fetches its
    // own. Normal adds a missing overlay and Hide removes a shown one; other combinations leave
    // the picture and the flag alone.
    if ((mode == VX_DrawMode::Normal && !m_OverlayShown) || (mode == VX_DrawMode::Hide && m_OverlayShown)) {
        DrawOverlay(dc);
        m_OverlayShown = !m_OverlayShown;
    }
}

void VX_ActionDrawArc::ResetFeedback()
{
    VX_ActionDrawEdit::ResetFeedback();
    m_OverlayShown = false;
}
