#pragma once
// VX_ActionDrawPolygon (tool id 32): drags a five-cornered polygon fitted to the dragged box
// (in a square with Ctrl); its first corner lies on the vertical centre line at the press's
// side. Owned by the document's tool stack. User-interface thread.

#include "VX_ActionDrawBox.h"

class VX_ActionDrawPolygon : public VX_ActionDrawBox
{
public:
    static constexpr int kEdgeCount = 5;

    VX_ActionDrawPolygon(CLumoraDoc* doc, CLumoraView* view);

protected:
    /// `a` is the press, `b` the release: the first corner is at the top when the press is
    /// above the release, else at the bottom.
    std::unique_ptr<VX_Entity> BuildShape(const VX_Point& a, const VX_Point& b) const override;
};
