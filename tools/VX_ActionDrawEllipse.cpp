/*
 * Turns the dragged box into an ellipse entity: half its width and height become the radii and its
 * middle the centre, so the direction of the drag does not matter.
 */
#include "VX_ActionDrawEllipse.h"

#include "ToolRequest.h"

#include <VX_Ellipse.h>

#include <cmath>

VX_ActionDrawEllipse::VX_ActionDrawEllipse(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionDrawBox(doc, view, ToolId::DrawEllipse)
{
}

std::unique_ptr<VX_Entity> VX_ActionDrawEllipse::BuildShape(const VX_Point& a, const VX_Point& b) const
{
    EllipseData d;
    d.m_kind = 0;
    d.m_a = std::fabs(a.x - b.x) * 0.5;
    d.m_b = std::fabs(a.y - b.y) * 0.5;
    d.m_start = d.m_end = 0.0;
    d.m_centre = VX_Point((a.x + b.x) * 0.5, (a.y + b.y) * 0.5, 0.0);
    return std::make_unique<VX_Ellipse>(d);
}
