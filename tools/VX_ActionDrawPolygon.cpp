/*
 * Fits a five-edged polygon to the dragged box; only the start angle depends on the drag
 * direction.
 */
#include "VX_ActionDrawPolygon.h"

#include "ToolRequest.h"

#include <VX_Polygon.h>

#include <cmath>
#include <numbers>

VX_ActionDrawPolygon::VX_ActionDrawPolygon(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionDrawBox(doc, view, ToolId::DrawPolygon)
{
}

std::unique_ptr<VX_Entity> VX_ActionDrawPolygon::BuildShape(const VX_Point& a, const VX_Point& b) const
{
    PolygonData d;
    d.m_reserved = 0;
    d.m_edgeCount = kEdgeCount;
    // A press above the release starts at 90 degrees, otherwise at 270; equal heights also give
    // 270.
    d.m_startAngle = a.y > b.y ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
    d.m_halfWidth = std::fabs(a.x - b.x) * 0.5;
    d.m_halfHeight = std::fabs(a.y - b.y) * 0.5;
    d.m_centre = VX_Point((a.x + b.x) * 0.5, (a.y + b.y) * 0.5, 0.0);
    return std::make_unique<VX_Polygon>(d);
}
