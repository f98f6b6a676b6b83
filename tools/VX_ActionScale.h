#pragma once
// VX_ActionScale (tool id 8): scales the selection about the base point (the grip's opposite
// corner or side) by dragging the grabbed grip point. Corner grips scale uniformly unless Ctrl
// is held (read from the event), side grips one axis. Pushed over the current tool; pops
// itself at the release. User-interface thread.

#include "VX_ActionTransform.h"

class VX_ActionScale : public VX_ActionTransform
{
public:
    VX_ActionScale(CLumoraDoc* doc, CLumoraView* view);

    /// Null, or equal base and grabbed points: the tool pops itself.
    void Begin(const ToolRequest* request);
    void OnMouseMove(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;

    /// The factors for grip `grip` when the grabbed point moved by (dh, dv); `independent`
    /// (Ctrl) lets a corner grip scale the axes apart.
    static void Factors(int grip, const VX_Point& base, const VX_Point& grabbed, double dh, double dv,
                        bool independent, double& sx, double& sy);

private:
    /// Displacement of the grabbed point for the pointer point.
    VX_Point Displacement(const QPoint& point);

    VX_Point m_Base;
    VX_Point m_Grabbed;
};
