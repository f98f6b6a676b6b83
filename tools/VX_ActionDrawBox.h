#pragma once
// VX_ActionDrawBox: the drag that the rectangle and ellipse tools share. The press (outside a
// grip) starts the drag at the snapped point; while the pointer moves the tool builds the
// object it would add and shows it in XOR; the release builds it from the snapped release
// point and registers exactly that object. Ctrl (read from each event) makes the drag square.
// Degenerate drags create nothing. The right button returns to the Select tool.
// Owned by the document's tool stack. User-interface thread.

#include "VX_ActionDrawEdit.h"

#include <QPoint>

#include <memory>

class VX_ActionDrawBox : public VX_ActionDrawEdit
{
public:
    enum class Phase
    {
        Idle,
        Dragging
    };

    /// A drag in progress goes without an object.
    void End() override;
    void OnLButtonDown(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;
    void OnRButtonDown(unsigned flags, const QPoint& point) override;
    void OnMouseMove(unsigned flags, const QPoint& point) override;
    void Draw(QPainter* dc, int mode) override;
    void ResetFeedback() override;

    Phase GetPhase() const { return m_Phase; }
    void SetToolCursor() const;

    /// The square constraint: the larger extent of start->current wins, the drag keeps its
    /// direction; equal extents or a zero extent on the axis to change leave it alone.
    template <class T> static void ApplySquare(T sx, T sy, T& cx, T& cy)
    {
        const T dx = sx - cx, dy = sy - cy;
        const T ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
        if (ay > ax && dx != 0)
            cx = sx - (dx > 0 ? ay : -ay);
        else if (ax > ay && dy != 0)
            cy = sy - (dy > 0 ? ax : -ax);
    }

protected:
    VX_ActionDrawBox(CLumoraDoc* doc, CLumoraView* view, int toolId);

    /// The object spanned by two world points (any order), or null when it cannot be made.
    virtual std::unique_ptr<VX_Entity> BuildShape(const VX_Point& a, const VX_Point& b) const = 0;

private:
    void TogglePreview();
    void RebuildPreview();

    Phase m_Phase = Phase::Idle;
    QPoint m_Start;   ///< client pixels of the press (after snapping)
    QPoint m_Current; ///< client pixels of the latest pointer position
    VX_Point m_StartWorld;
    VX_Point m_CurrentWorld;
    std::unique_ptr<VX_Entity> m_Shape; ///< the object the drag would add
    bool m_PreviewShown = false;
};
