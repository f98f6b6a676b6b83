/*
 * Builds a path click by click: OnMouseMove works out where the next node would go and shows it as
 * an XOR line, and OnLButtonDown then places the node there. Pixel and world copies of the last
 * and current points move together, the first for drawing and the second for the path. From the
 * second click on, m_Path and m_Subpath are only borrowed pointers, which Finish drops. Drawing
 * the XOR line again erases it, so it has to be toggled off before either of its ends moves.
 */
#include "VX_ActionDrawPolyline.h"

#include "ToolRequest.h"

#include <document/LumoraDoc.h>
#include <view/LumoraView.h>
#include <view/ViewInput.h>

#include <VX_Bezier.h>
#include <VX_DrawInfo.h>

#include <QPainter>

#include <cmath>

VX_ActionDrawPolyline::VX_ActionDrawPolyline(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionDrawEdit(doc, view, ToolId::DrawPolyline)
{
}

void VX_ActionDrawPolyline::SetToolCursor() const
{
    SetViewCursor(Qt::CrossCursor);
}

// With the last point at (0, 0) and the current one at (10, 3), dy is the smaller offset, so cy
// becomes 0. An offset of zero is on the axis already and changes nothing.
void VX_ActionDrawPolyline::ApplyRightAngle(double lx, double ly, double& cx, double& cy)
{
    const double dx = std::fabs(lx - cx), dy = std::fabs(ly - cy);
    if (dx < dy && dx > 0)
        cx = lx;
    else if (dy < dx && dy > 0)
        cy = ly;
}

void VX_ActionDrawPolyline::ToggleRubber()
{
    if (!m_RubberShown && m_Current == m_Last)
        return; // a line of no length shows nothing
    if (QPainter* dc = BeginBuffer()) {
        dc->save();
        // Without antialiasing the second XOR pass hits exactly the same pixels and restores them.
        dc->setRenderHint(QPainter::Antialiasing, false);
        QPen pen;
        SetDrawInfo(dc, VX_DrawMode::Xor, pen, qRgb(0, 0, 0));
        dc->drawLine(m_Current, m_Last);
        dc->restore();
        m_RubberShown = !m_RubberShown;
        EndBuffer();
    }
}

void VX_ActionDrawPolyline::OnLButtonDown(unsigned flags, const QPoint& point)
{
    SetToolCursor();
    SetGrip(HitTestGrip(point.x(), point.y()));
    // A press on a grip goes to the base class and places no node.
    if (GetGrip() >= 0) {
        SetViewCursor(GetGripCursor(GetGrip()));
        VX_ActionDrawEdit::OnLButtonDown(flags, point);
        return;
    }
    CLumoraDoc* doc = GetDocument();
    if (!GetView() || !doc)
        return;
    if (m_State == State::Idle) {
        if (HasSelection())
            ClearSelection();
        doc->SetEditState(2); // no grips while the line is drawn
        VX_Point w;
        QPoint p = point;
        // w is used below even when nothing was snapped, so Snap is relied on to fill it in both
        // cases.
        if (Snap(point.x(), point.y(), w) != SnapNone)
            p = GetView()->WPtoLP(w);
        m_Last = m_Current = p;
        m_LastWorld = m_CurrentWorld = VX_Point(w.x, w.y, 0.0);
        m_Clicks = 1;
        m_State = State::Placing;
        return;
    }
    // The node goes where the rubber line ends (snapped and constrained), not to the press.
    if (m_CurrentWorld == m_LastWorld)
        return; // no piece of zero length
    // Erase the line before m_Last moves below; a later toggle would draw a different line and
    // leave this one behind.
    if (m_RubberShown)
        ToggleRubber();
    ++m_Clicks;
    if (m_Clicks == 2) {
        std::vector<VX_BezierNode> nodes{VX_BezierNode(m_LastWorld), VX_BezierNode(m_CurrentWorld)};
        auto subpath = std::make_unique<VX_BezierSegment>(nodes);
        // The raw pointer stays valid after the move below, since moving a unique_ptr does not
        // move the object.
        m_Subpath = subpath.get();
        auto path = std::make_unique<VX_Bezier>(std::move(subpath));
        m_Subpath->SetParent(path.get());
        m_Path = path.release(); // the document's pool owns it from here
        doc->RegisterNewEntity(m_Path, ToolId::DrawPolyline);
    } else {
        m_Subpath->AddTail(VX_BezierNode(m_CurrentWorld));
        RefreshPath(m_Path);
        doc->UpdateAllViews(nullptr, ToolId::DrawPolyline, m_Path);
    }
    m_Last = m_Current;
    m_LastWorld = m_CurrentWorld;
}

void VX_ActionDrawPolyline::OnLButtonUp(unsigned flags, const QPoint& point)
{
    VX_ActionDrawEdit::OnLButtonUp(flags, point);
    SetToolCursor();
}

void VX_ActionDrawPolyline::OnMouseMove(unsigned flags, const QPoint& point)
{
    SetToolCursor();
    if (!GetView())
        return;
    EraseSnapMarker();
    VX_Point w;
    QPoint p = point;
    if (Snap(point.x(), point.y(), w) != SnapNone && m_State == State::Placing)
        p = GetView()->WPtoLP(w);
    ShowSnapMarker();
    if (m_State == State::Idle) {
        VX_ActionDrawEdit::OnMouseMove(flags, point);
        return;
    }
    if (m_RubberShown)
        ToggleRubber();
    m_Current = p;
    m_CurrentWorld = VX_Point(w.x, w.y, 0.0);
    // The constraint runs in world units, and the pixel end then copies m_Last on the axis that
    // changed, so the drawn line is exactly level or upright.
    if (flags & MK_CONTROL) {
        double cx = m_CurrentWorld.x, cy = m_CurrentWorld.y;
        ApplyRightAngle(m_LastWorld.x, m_LastWorld.y, cx, cy);
        if (cx == m_LastWorld.x && m_CurrentWorld.x != cx)
            m_Current.setX(m_Last.x());
        if (cy == m_LastWorld.y && m_CurrentWorld.y != cy)
            m_Current.setY(m_Last.y());
        m_CurrentWorld = VX_Point(cx, cy, 0.0);
    }
    ToggleRubber();
}

void VX_ActionDrawPolyline::OnLButtonDblClk(unsigned /*flags*/, const QPoint& /*point*/)
{
    // With one point placed a double click is ignored and the line stays in progress.
    if (m_Clicks >= 2)
        Finish();
}

void VX_ActionDrawPolyline::OnRButtonDown(unsigned /*flags*/, const QPoint& /*point*/)
{
    End();
    ReturnToSelect();
}

void VX_ActionDrawPolyline::OnKeyDown(unsigned key, unsigned /*repeat*/, unsigned /*flags*/)
{
    if (key == VK_SPACE) {
        End();
        ReturnToSelect();
    } else if (key == 'C' && m_State == State::Placing && m_Clicks >= 2) {
        // The m_Clicks test guarantees that m_Subpath is set; it must be used before End, because
        // Finish clears it.
        m_Subpath->SetClosed(true);
        End();
        ReturnToSelect();
    }
}

void VX_ActionDrawPolyline::Finish()
{
    CLumoraDoc* doc = GetDocument();
    if (m_RubberShown)
        ToggleRubber();
    // The tool returns to its idle state before it calls the document, so calls that come back
    // from there find no line in progress.
    m_State = State::Idle;
    m_Clicks = 0;
    VX_Bezier* path = std::exchange(m_Path, nullptr);
    m_Subpath = nullptr;
    if (!doc)
        return;
    doc->SetEditState(0);
    if (path)
        ShowFinishedPath(path);
}

void VX_ActionDrawPolyline::End()
{
    EraseSnapMarker();
    if (m_State == State::Placing)
        Finish();
    else if (CLumoraDoc* doc = GetDocument(); doc && doc->GetEditState() == 2)
        doc->SetEditState(0);
}

void VX_ActionDrawPolyline::Draw(QPainter* dc, int mode)
{
    VX_ActionDrawEdit::Draw(dc, mode);
    if (!dc || m_State != State::Placing || m_Current == m_Last)
        return;
    // Normal only draws a line that is missing and Hide only removes one that is there; a repeated
    // pass in the same mode changes nothing.
    if ((mode == VX_DrawMode::Normal && !m_RubberShown) || (mode == VX_DrawMode::Hide && m_RubberShown)) {
        dc->save();
        dc->setRenderHint(QPainter::Antialiasing, false);
        QPen pen;
        SetDrawInfo(dc, VX_DrawMode::Xor, pen, qRgb(0, 0, 0));
        dc->drawLine(m_Current, m_Last);
        dc->restore();
        m_RubberShown = !m_RubberShown;
    }
}

void VX_ActionDrawPolyline::ResetFeedback()
{
    VX_ActionDrawEdit::ResetFeedback();
    // Only the flag is cleared and nothing is drawn, so the line must already be gone from the
    // canvas.
    m_RubberShown = false;
}
