#pragma once
// VX_ActionDrawRectangle (tool id 28): drags a rectangle (a square with Ctrl).
// Owned by the document's tool stack. User-interface thread.

#include "VX_ActionDrawBox.h"

class VX_ActionDrawRectangle : public VX_ActionDrawBox
{
public:
    VX_ActionDrawRectangle(CLumoraDoc* doc, CLumoraView* view);

protected:
    std::unique_ptr<VX_Entity> BuildShape(const VX_Point& a, const VX_Point& b) const override;
};
