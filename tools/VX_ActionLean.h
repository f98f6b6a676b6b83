#pragma once
// VX_ActionLean (tool id 10): skews the selection by dragging a side grip along its side;
// the opposite side stays. Pushed over the current tool; pops itself at the release.
// User-interface thread.

#include "VX_ActionTransform.h"

class VX_ActionLean : public VX_ActionTransform
{
public:
    VX_ActionLean(CLumoraDoc* doc, CLumoraView* view);

    /// Null, or equal base and grabbed points: the tool pops itself.
    void Begin(const ToolRequest* request);
    void OnMouseMove(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;

    /// Axis (0 along the horizontal, 1 along the vertical) and factor of a drag by (dh, dv)
    /// on side grip 4..7 with base-to-grabbed distance `length`. False for another grip.
    static bool LeanOf(int grip, double dh, double dv, double length, int& axis, double& factor);

private:
    bool LeanTo(const QPoint& point, int& axis, double& factor);

    VX_Point m_Base;
    VX_Point m_Grabbed;
};
