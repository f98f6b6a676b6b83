#pragma once
// VX_ActionRotate (tool id 9): rotates the selection about the document's rotation centre by
// the angle the pointer turns about it. A click without a drag switches back to scale grips
// when the press asked for it. Pushed over the current tool; pops itself at the release.
// User-interface thread.

#include "VX_ActionTransform.h"

class VX_ActionRotate : public VX_ActionTransform
{
public:
    VX_ActionRotate(CLumoraDoc* doc, CLumoraView* view);

    /// Null: the tool pops itself.
    void Begin(const DragRequest* request);
    void OnMouseMove(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;

    /// Counter-clockwise angle (radians) from the direction centre->from to centre->to.
    static double AngleBetween(const VX_Point& centre, const VX_Point& from, const VX_Point& to);

private:
    double AngleTo(const QPoint& point);

    int m_ToggleOnClick = 0;
    VX_Point m_Reference;
};
