#pragma once
// VX_ActionMoveCenter (tool id 11): drags the rotation centre; with one object selected the
// object keeps it as its own rotation base. A click without a drag switches to scale grips.
// No undo record. Pushed over the current tool; pops itself at the release.
// User-interface thread.

#include "VX_ActionTransform.h"

class VX_ActionMoveCenter : public VX_ActionTransform
{
public:
    VX_ActionMoveCenter(CLumoraDoc* doc, CLumoraView* view);

    /// Null: the tool pops itself.
    void Begin(const ToolRequest* request);
    void OnMouseMove(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;

private:
    VX_Point m_BoxCentre; ///< the request's first point (kept, not used for the move)
};
