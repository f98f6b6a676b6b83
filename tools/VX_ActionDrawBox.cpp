/*
 * Turns a press, drag and release into one shape that a derived class builds through BuildShape.
 * The start is fixed at the press, moves during the drag rebuild the shape shown, and the release
 * builds a final one and registers it. The preview is drawn in XOR, so it is erased by drawing the
 * same shape again, and m_PreviewShown tells whether it is on screen. For that reason a shown
 * shape is toggled off before it is replaced or reset.
 */
#include "VX_ActionDrawBox.h"

#include "ToolRequest.h"

#include <document/LumoraDoc.h>
#include <view/LumoraView.h>
#include <view/ViewInput.h>

#include <VX_DrawInfo.h>
#include <VX_Entity.h>

#include <QPainter>

#include <algorithm>
#include <cmath>

VX_ActionDrawBox::VX_ActionDrawBox(CLumoraDoc* doc, CLumoraView* view, int toolId)
    : VX_ActionDrawEdit(doc, view, toolId)
{
}

void VX_ActionDrawBox::SetToolCursor() const
{
    SetViewCursor(Qt::CrossCursor);
}

void VX_ActionDrawBox::TogglePreview()
{
    if (!m_Shape || !GetView() || !GetDocument())
        return;
    if (QPainter* dc = BeginBuffer()) {
        m_Shape->DrawDirect(dc, GetView()->GetZoom(), &GetDocument()->GetLayerManager(), VX_DrawMode::Xor);
        m_PreviewShown = !m_PreviewShown;
        EndBuffer();
    }
}

void VX_ActionDrawBox::RebuildPreview()
{
    if (m_PreviewShown)
        TogglePreview();
    // The moving corner is taken from the pixel position, which already holds the snap and the
    // Ctrl square. If BuildShape returns null, TogglePreview does nothing and no preview is shown.
    m_Shape = BuildShape(m_StartWorld, GetView()->LPtoWP(m_Current));
    TogglePreview();
}

void VX_ActionDrawBox::OnLButtonDown(unsigned flags, const QPoint& point)
{
    SetToolCursor();
    SetGrip(HitTestGrip(point.x(), point.y()));
    if (GetGrip() >= 0)
        SetViewCursor(GetGripCursor(GetGrip()));
    if (!GetView())
        return;
    if (m_Phase != Phase::Idle || GetGrip() >= 0) {
        VX_ActionDrawEdit::OnLButtonDown(flags, point);
        return;
    }
    if (HasSelection())
        ClearSelection();
    EraseSnapMarker();
    VX_Point w;
    QPoint p = point;
    if (Snap(point.x(), point.y(), w) != SnapNone)
        p = GetView()->WPtoLP(w);
    m_Start = m_Current = p;
    m_StartWorld = m_CurrentWorld = VX_Point(w.x, w.y, 0.0);
    m_Phase = Phase::Dragging;
    m_Shape.reset();
    m_PreviewShown = false;
}

void VX_ActionDrawBox::OnMouseMove(unsigned flags, const QPoint& point)
{
    SetToolCursor();
    if (!GetView())
        return;
    EraseSnapMarker();
    if (m_Phase == Phase::Idle) {
        SetGrip(HitTestGrip(point.x(), point.y()));
        if (GetGrip() >= 0) {
            SetViewCursor(GetGripCursor(GetGrip()));
            return;
        }
    }
    VX_Point w;
    QPoint p = point;
    if (Snap(point.x(), point.y(), w) != SnapNone && m_Phase == Phase::Dragging)
        p = GetView()->WPtoLP(w);
    ShowSnapMarker();
    if (m_Phase != Phase::Dragging)
        return;
    m_Current = p;
    if (flags & MK_CONTROL) {
        int cx = m_Current.x(), cy = m_Current.y();
        // From start (10, 10) a pointer at (40, 25) has the larger extent in x, 30 against 15, so
        // y becomes 10 + 30 = 40 and the corner is (40, 40).
        ApplySquare(m_Start.x(), m_Start.y(), cx, cy);
        m_Current = QPoint(cx, cy);
    }
    RebuildPreview();
}

void VX_ActionDrawBox::OnLButtonUp(unsigned flags, const QPoint& point)
{
    SetToolCursor();
    if (m_Phase == Phase::Idle) {
        VX_ActionDrawEdit::OnLButtonUp(flags, point);
        return;
    }
    if (m_PreviewShown)
        TogglePreview();
    m_Phase = Phase::Idle;
    m_Shape.reset();
    m_PreviewShown = false;
    // m_Current is still the last move's point, so a press released without a move, or moved back
    // to its start, ends here.
    if (!GetView() || m_Start == m_Current)
        return;
    EraseSnapMarker();
    VX_Point w;
    QPoint p = point;
    if (Snap(point.x(), point.y(), w) != SnapNone)
        p = GetView()->WPtoLP(w);
    m_Current = p;
    m_CurrentWorld = VX_Point(w.x, w.y, 0.0);
    // A zero width or height is refused before the Ctrl square is applied, so an exactly
    // horizontal or vertical drag adds nothing even with Ctrl held.
    if (m_Current.x() == m_Start.x() || m_Current.y() == m_Start.y())
        return;
    if (flags & MK_CONTROL) {
        double cx = m_CurrentWorld.x, cy = m_CurrentWorld.y;
        // Squared again in world units, since the final shape is built from these. From (0, 0) to
        // (20, -5) the y extent grows to 20 and keeps its direction, giving (20, -20).
        ApplySquare(m_StartWorld.x, m_StartWorld.y, cx, cy);
        m_CurrentWorld = VX_Point(cx, cy, 0.0);
        if (std::min(std::abs(cx - m_StartWorld.x), std::abs(cy - m_StartWorld.y)) <= 0.0)
            return;
    }
    // The object shown is the one added: built by the same code, now from the release point.
    m_Shape = BuildShape(m_StartWorld, m_CurrentWorld);
    if (m_Shape)
        RegisterNewObject(std::move(m_Shape), GetToolId(), true);
}

void VX_ActionDrawBox::End()
{
    if (m_PreviewShown)
        TogglePreview();
    m_Phase = Phase::Idle;
    m_Shape.reset();
    m_PreviewShown = false;
    EraseSnapMarker();
}

void VX_ActionDrawBox::OnRButtonDown(unsigned /*flags*/, const QPoint& /*point*/)
{
    End();
    ReturnToSelect();
}

void VX_ActionDrawBox::Draw(QPainter* dc, int mode)
{
    VX_ActionDrawEdit::Draw(dc, mode);
    if (!dc || !m_Shape || !GetView() || m_Phase != Phase::Dragging)
        return;
    if ((mode == VX_DrawMode::Normal && !m_PreviewShown) || (mode == VX_DrawMode::Hide && m_PreviewShown)) {
        m_Shape->DrawDirect(dc, GetView()->GetZoom(), &GetDocument()->GetLayerManager(), VX_DrawMode::Xor);
        m_PreviewShown = !m_PreviewShown;
    }
}

void VX_ActionDrawBox::ResetFeedback()
{
    VX_ActionDrawEdit::ResetFeedback();
    // Only the flag is cleared, so the next rebuild does not try to erase a preview first.
    m_PreviewShown = false;
}
