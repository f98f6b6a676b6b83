#pragma once
// VX_ActionDrawEllipse (tool id 29): drags an ellipse inside the dragged box (a circle with
// Ctrl). Owned by the document's tool stack. User-interface thread.

#include "VX_ActionDrawBox.h"

class VX_ActionDrawEllipse : public VX_ActionDrawBox
{
public:
    VX_ActionDrawEllipse(CLumoraDoc* doc, CLumoraView* view);

protected:
    std::unique_ptr<VX_Entity> BuildShape(const VX_Point& a, const VX_Point& b) const override;
};
