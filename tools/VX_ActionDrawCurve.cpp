/*
 * Draws a Bezier path node by node: a press sets the anchor, dragging pulls two mirrored handles
 * out of it, and the release commits the node. m_Current and m_Previous hold the last two nodes.
 * The first node stays in the tool; the second node's release creates the path and registers it
 * with the document, and later releases append to it or change its last node. m_Path and m_Subpath
 * are borrowed pointers, which End clears. The marks are drawn in XOR under m_OverlayShown, so
 * they are hidden before the nodes, count or button state change.
 */
#include "VX_ActionDrawCurve.h"

#include "ToolRequest.h"

#include <document/LumoraDoc.h>
#include <view/LumoraView.h>
#include <view/ViewInput.h>

#include <VX_Bezier.h>
#include <VX_DrawInfo.h>

#include <QPainter>
#include <QPainterPath>

namespace {

QRect Square(const QPoint& c, int inflate)
{
    return QRect(c.x() - inflate, c.y() - inflate, 2 * inflate + 1, 2 * inflate + 1);
}

} // namespace

VX_ActionDrawCurve::VX_ActionDrawCurve(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionDrawEdit(doc, view, ToolId::DrawCurve)
{
}

void VX_ActionDrawCurve::SetToolCursor() const
{
    SetViewCursor(Qt::CrossCursor);
}

VX_ActionDrawCurve::State VX_ActionDrawCurve::GetState() const
{
    if (m_Path)
        return State::Placing;
    return m_NodeCount == 0 ? State::NoNode : State::OneNode;
}

// Handles resting on the anchor mean a plain click; a segment is straight only if neither of its
// ends is pulled.
bool VX_ActionDrawCurve::Pulled(const VX_BezierNode& node)
{
    return node.m_in != node.m_anchor || node.m_out != node.m_anchor;
}

void VX_ActionDrawCurve::DrawOverlay(QPainter* dc) const
{
    CLumoraView* view = GetView();
    // With the button up the last node's marks show where a press re-edits it.
    const bool placing = m_ButtonDown || m_NodeCount > 0;
    if (!dc || !view || !placing)
        return;
    dc->save();
    dc->setRenderHint(QPainter::Antialiasing, false);
    QPen pen;
    SetDrawInfo(dc, VX_DrawMode::Xor, pen, qRgb(0, 0, 0));
    dc->setBrush(Qt::NoBrush);
    const QPoint a = view->WPtoLP(m_Current.m_anchor);
    const QPoint in = view->WPtoLP(m_Current.m_in);
    const QPoint out = view->WPtoLP(m_Current.m_out);
    dc->drawRect(Square(a, 3));
    if (in != a || out != a) {
        dc->drawRect(Square(in, 2));
        dc->drawRect(Square(out, 2));
        dc->drawLine(out, in);
    }
    // The segment being pulled, from the node before.
    const bool hasBefore = m_ButtonDown && (m_PressKind == 1 ? m_NodeCount >= 1 : m_NodeCount >= 2);
    // A new node (press kind 1) is not counted until its release, so one counted node is enough to
    // have a predecessor; a re-edited node is itself in the count, so it takes two.
    if (hasBefore) {
        QPainterPath piece(view->GetZoom().WPtoLPF(m_Previous.m_anchor));
        if (Pulled(m_Previous) || Pulled(m_Current))
            piece.cubicTo(view->GetZoom().WPtoLPF(m_Previous.m_out), view->GetZoom().WPtoLPF(m_Current.m_in),
                          view->GetZoom().WPtoLPF(m_Current.m_anchor));
        else
            piece.lineTo(view->GetZoom().WPtoLPF(m_Current.m_anchor));
        dc->drawPath(piece);
    }
    dc->restore();
}

void VX_ActionDrawCurve::ToggleOverlay()
{
    if (QPainter* dc = BeginBuffer()) {
        DrawOverlay(dc);
        m_OverlayShown = !m_OverlayShown;
        EndBuffer();
    }
}

void VX_ActionDrawCurve::HideOverlay()
{
    if (m_OverlayShown)
        ToggleOverlay();
}

void VX_ActionDrawCurve::ShowOverlay()
{
    // A render of the view in between may have shown it already.
    if (!m_OverlayShown)
        ToggleOverlay();
}

void VX_ActionDrawCurve::OnLButtonDown(unsigned /*flags*/, const QPoint& point)
{
    SetToolCursor();
    CLumoraDoc* doc = GetDocument();
    if (!GetView() || !doc || m_ButtonDown)
        return;
    EraseSnapMarker();
    if (m_NodeCount == 0) {
        if (HasSelection())
            ClearSelection();
        doc->SetEditState(2); // no grips while the curve is drawn
    }
    HideOverlay();
    // The hit test uses the unsnapped press, with the tolerance converted from pixels to world
    // units. A hit keeps the anchor and drops the old handles, which the drag then pulls anew.
    const VX_Point plain = ClientToWorld(point);
    if (m_NodeCount >= 1 && plain.DistanceTo2D(m_Current.m_anchor) < PixelsToWorld(kReeditTolerance)) {
        m_PressKind = 2;
        m_Current.m_in = m_Current.m_out = m_Current.m_anchor;
    } else {
        m_PressKind = 1;
        // Saved before m_Current is overwritten; a re-edit leaves m_Previous alone, since the node
        // before stays the same.
        if (m_NodeCount >= 1)
            m_Previous = m_Current;
        VX_Point w;
        Snap(point.x(), point.y(), w);
        m_Current = VX_BezierNode(VX_Point(w.x, w.y, 0.0));
    }
    m_ButtonDown = true;
    ShowOverlay();
}

void VX_ActionDrawCurve::OnMouseMove(unsigned flags, const QPoint& point)
{
    SetToolCursor();
    if (!GetView())
        return;
    EraseSnapMarker();
    VX_Point w;
    Snap(point.x(), point.y(), w);
    ShowSnapMarker();
    if (!m_ButtonDown) {
        VX_ActionDrawEdit::OnMouseMove(flags, point);
        return;
    }
    HideOverlay();
    m_Current.m_out = VX_Point(w.x, w.y, 0.0);
    // The in handle mirrors the out handle about the anchor: anchor (10, 10) and out (14, 12) give
    // in (6, 8).
    m_Current.m_in = m_Current.m_anchor - (m_Current.m_out - m_Current.m_anchor);
    ShowOverlay();
}

void VX_ActionDrawCurve::OnLButtonUp(unsigned flags, const QPoint& point)
{
    SetToolCursor();
    CLumoraDoc* doc = GetDocument();
    if (!m_ButtonDown || !doc) {
        VX_ActionDrawEdit::OnLButtonUp(flags, point);
        return;
    }
    HideOverlay();
    // Cleared only after the hide, because DrawOverlay includes the pulled segment only while the
    // button is down and could not erase it afterwards.
    m_ButtonDown = false;
    if (m_PressKind == 1)
        ++m_NodeCount;
    if (m_NodeCount >= 2) {
        // The kind describes the piece that ends at this node, so the handles of the node before
        // count as well.
        m_Current.m_kind =
            Pulled(m_Current) || Pulled(m_Previous) ? VX_BezierNode::Cubic : VX_BezierNode::Straight;
        m_Current.m_state = VX_BezierNode::Symmetric;
        if (!m_Path) {
            // The first node exists only in the tool until the second is released.
            std::vector<VX_BezierNode> nodes{m_Previous, m_Current};
            auto subpath = std::make_unique<VX_BezierSegment>(nodes);
            m_Subpath = subpath.get();
            auto path = std::make_unique<VX_Bezier>(std::move(subpath));
            m_Subpath->SetParent(path.get());
            m_Path = path.release(); // the document's pool owns it from here
            doc->RegisterNewEntity(m_Path, ToolId::DrawCurve);
        } else if (m_PressKind == 2) {
            // The re-edited node changes a piece already drawn: the view renders it anew.
            m_Subpath->SetNode(m_Subpath->GetSize() - 1, m_Current);
            RefreshPath(m_Path);
            VX_Rect box;
            m_Path->GetArrayBox(box);
            doc->UpdateAllViews(nullptr, 2, &box);
        } else {
            m_Subpath->AddTail(m_Current);
            RefreshPath(m_Path);
            doc->UpdateAllViews(nullptr, ToolId::DrawCurve, m_Path);
        }
    }
    ShowOverlay();
}

void VX_ActionDrawCurve::OnRButtonDown(unsigned /*flags*/, const QPoint& /*point*/)
{
    End();
    ReturnToSelect();
}

void VX_ActionDrawCurve::OnKeyDown(unsigned key, unsigned /*repeat*/, unsigned /*flags*/)
{
    if (key == VK_SPACE) {
        End();
        ReturnToSelect();
        return;
    }
    // Closing needs a path, and so at least two released nodes.
    if (key != 'C' || !m_Path)
        return;
    HideOverlay();
    // A re-edit whose button is still down has not reached the path yet, so its handles are stored
    // as they stand.
    if (m_ButtonDown && m_PressKind == 2)
        m_Subpath->SetNode(m_Subpath->GetSize() - 1, m_Current);
    m_ButtonDown = false; // a node still being placed is dropped
    m_Subpath->SetClosed(true);
    VX_BezierNode* first = m_Subpath->GetFirst();
    const VX_BezierNode* last = m_Subpath->GetLast();
    // The closing piece runs from the last node to the first, so its kind is stored in the first
    // node.
    first->m_kind = Pulled(*last) || Pulled(*first) ? VX_BezierNode::Cubic : VX_BezierNode::Straight;
    End();
    ReturnToSelect();
}

void VX_ActionDrawCurve::End()
{
    EraseSnapMarker();
    HideOverlay();
    VX_Bezier* path = std::exchange(m_Path, nullptr);
    m_Subpath = nullptr;
    m_NodeCount = 0;
    m_ButtonDown = false;
    m_PressKind = 1;
    m_Previous = m_Current = VX_BezierNode();
    CLumoraDoc* doc = GetDocument();
    if (!doc)
        return;
    // Only the state set by the first press is undone; any other edit state is left as it is.
    if (doc->GetEditState() == 2)
        doc->SetEditState(0);
    // path is null when fewer than two nodes were released, and a lone first node then leaves
    // nothing in the document.
    if (path)
        ShowFinishedPath(path);
}

void VX_ActionDrawCurve::Draw(QPainter* dc, int mode)
{
    VX_ActionDrawEdit::Draw(dc, mode);
    if (!dc)
        return;
    // Uses the painter passed in and flips the same flag as ToggleOverlay, so a later show or hide
    // knows what is on screen.
    if ((mode == VX_DrawMode::Normal && !m_OverlayShown) || (mode == VX_DrawMode::Hide && m_OverlayShown)) {
        DrawOverlay(dc);
        m_OverlayShown = !m_OverlayShown;
    }
}

void VX_ActionDrawCurve::ResetFeedback()
{
    VX_ActionDrawEdit::ResetFeedback();
    m_OverlayShown = false;
}
