#pragma once
// VX_ActionDrawPolyline (tool id 31): a path of straight nodes placed by clicks. The first
// click starts a line, each further click fixes the end of the rubber line (Ctrl: the nearer
// of the horizontal and vertical through the last point) as the next node. The path enters
// the document at its second node with one undo step and grows in place afterwards. A double
// click ends the line and the tool stays; the right button or Space ends it and returns to
// Select; C closes it. A line of one point leaves nothing.
// Owned by the document's tool stack. User-interface thread.

#include "VX_ActionDrawEdit.h"

#include <QPoint>

class VX_Bezier;
class VX_BezierSegment;

class VX_ActionDrawPolyline : public VX_ActionDrawEdit
{
public:
    enum class State
    {
        Idle,
        Placing
    };

    VX_ActionDrawPolyline(CLumoraDoc* doc, CLumoraView* view);

    /// Two or more points finish the line as the right button does; one creates nothing.
    void End() override;
    void EndObject() override { End(); }
    void OnLButtonDown(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;
    void OnLButtonDblClk(unsigned flags, const QPoint& point) override;
    void OnRButtonDown(unsigned flags, const QPoint& point) override;
    void OnMouseMove(unsigned flags, const QPoint& point) override;
    void OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    void Draw(QPainter* dc, int mode) override;
    void ResetFeedback() override;

    State GetState() const { return m_State; }
    int GetClickCount() const { return m_Clicks; }
    void SetToolCursor() const;

    /// The right-angle constraint: the current point moves onto the horizontal or vertical
    /// through the last point, whichever is nearer; equal offsets leave it.
    static void ApplyRightAngle(double lx, double ly, double& cx, double& cy);

private:
    void ToggleRubber();
    /// Ends the line in progress: the path (two or more points) gets its grips.
    void Finish();

    State m_State = State::Idle;
    int m_Clicks = 0;
    QPoint m_Last;    ///< client pixels of the last placed point
    QPoint m_Current; ///< client pixels of the rubber line's end
    VX_Point m_LastWorld;
    VX_Point m_CurrentWorld;
    VX_BezierSegment* m_Subpath = nullptr; ///< owned by the path
    VX_Bezier* m_Path = nullptr;           ///< owned by the document once registered
    bool m_RubberShown = false;
};
