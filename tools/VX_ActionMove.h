#pragma once
// VX_ActionMove (tool id 7): drags the selection from a reference point (the grabbed point of
// an object, or the box centre of the centre grip); the reference lands on the snap target.
// A click without a drag switches to rotate grips when the press asked for it. Pushed over
// the current tool; pops itself at the release. User-interface thread.

#include "VX_ActionTransform.h"

class VX_ActionMove : public VX_ActionTransform
{
public:
    VX_ActionMove(CLumoraDoc* doc, CLumoraView* view);

    /// Null: the tool pops itself.
    void Begin(const DragRequest* request);
    void OnMouseMove(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;

private:
    int m_ToggleOnClick = 0;
    VX_Point m_Reference;
    std::unique_ptr<VX_Rectangle> m_Box; ///< the selection box at the press
};
