/*
 * Sorts the x and y of the two drag points into a rectangle entity, so the direction of the drag
 * does not matter.
 */
#include "VX_ActionDrawRectangle.h"

#include "ToolRequest.h"

#include <VX_Rectangle.h>

#include <algorithm>

VX_ActionDrawRectangle::VX_ActionDrawRectangle(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionDrawBox(doc, view, ToolId::DrawRectangle)
{
}

std::unique_ptr<VX_Entity> VX_ActionDrawRectangle::BuildShape(const VX_Point& a, const VX_Point& b) const
{
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    RectangleData d;
    // Upper left, lower left, upper right, lower right: column by column, not around the outline.
    d.m_corners = {VX_Point(x0, y1), VX_Point(x0, y0), VX_Point(x1, y1), VX_Point(x1, y0)};
    return std::make_unique<VX_Rectangle>(d);
}
