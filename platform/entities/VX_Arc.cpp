/*
 * Makes circular arcs out of the ellipse base: ArcData sets both semi-axes to the radius and the
 * kind to 2, which the default constructor sets too, and the base does the geometry.
 */
#include "VX_Arc.h"

namespace {
EllipseData ArcData(const VX_Point& centre, double radius, double start, double end)
{
    EllipseData d;
    d.m_kind = 2;
    d.m_a = d.m_b = radius;
    d.m_start = start;
    d.m_end = end;
    d.m_centre = centre;
    return d;
}
} // namespace

VX_Arc::VX_Arc()
{
    m_kind = 2;
}

VX_Arc::VX_Arc(const VX_Point& centre, double radius, double start, double end)
    : VX_Ellipse(ArcData(centre, radius, start, end))
{
}

std::unique_ptr<VX_Entity> VX_Arc::Clone() const
{
    return std::make_unique<VX_Arc>(*this);
}

int VX_Arc::GetType() const
{
    return EntityType::Arc;
}
