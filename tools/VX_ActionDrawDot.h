#pragma once
// VX_ActionDrawDot (tool id 26): every click outside a grip adds a point at the snapped
// position, in the current pen, selected. The right button returns to the Select tool.
// Owned by the document's tool stack. User-interface thread.

#include "VX_ActionDrawEdit.h"

class VX_ActionDrawDot : public VX_ActionDrawEdit
{
public:
    VX_ActionDrawDot(CLumoraDoc* doc, CLumoraView* view);

    void End() override;
    void OnLButtonDown(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;
    void OnRButtonDown(unsigned flags, const QPoint& point) override;
    void OnMouseMove(unsigned flags, const QPoint& point) override;

    void SetToolCursor() const;
};
