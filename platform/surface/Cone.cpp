/*
 * Draws, turns and bounds a cone sector in two forms chosen by m_vertical. Lying, it hands its
 * axis, radii and angles to the revolved-surface helpers; standing, it builds the rims itself as
 * polar points about the position. The box is kept beside the shape, so the constructor and the
 * setters that change the shape end in UpdateBox.
 */
#include "Cone.h"

#include "SurfaceMesh.h"
#include "VX_Opengl.h"

#include <cmath>

namespace {

CPoint3D Polar(const CPoint3D& c, double rho, double aDeg, double z)
{
    const double a = aDeg * SurfaceAngles::DegToRad;
    return {c.x + rho * std::cos(a), c.y + rho * std::sin(a), z};
}

} // namespace

CCone::CCone() : CCone(CPoint3D(), 10.0, 20.0, 100.0, 0.0, 180.0) {}

CCone::CCone(const CPoint3D& position, double topRadius, double bottomRadius, double height,
             double startAngle, double endAngle)
    : CRevolvedSurface(position, height, startAngle, endAngle), m_topRadius(topRadius),
      m_bottomRadius(bottomRadius)
{
    // The radii are set only after the base constructor has run, so the box can first be computed
    // here.
    UpdateBox();
}

void CCone::Draw(VX_Opengl* gl) const
{
    if (m_vertical)
        DrawStanding(gl);
    else
        SurfaceMesh::DrawRevolved(gl, Position(), Axis(), Height(), m_bottomRadius, m_topRadius, StartAngle(),
                                  EndAngle());
}

void CCone::DrawStanding(VX_Opengl* gl) const
{
    const double top = Position().z + Height();
    const CPoint3D centre(Position().x, Position().y, top);
    std::vector<CPoint3D> bottomRim, topRim, tri;
    const std::vector<double> angles = SurfaceMesh::SampleAngles(StartAngle(), EndAngle(), 5.0);
    for (double a : angles) {
        bottomRim.push_back(Polar(Position(), m_bottomRadius, a, Position().z));
        topRim.push_back(Polar(Position(), m_topRadius, a, top));
    }
    // Each pair of neighbouring angles gives one wall quad and one triangle of the flat top.
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        SurfaceMesh::AddQuad(tri, bottomRim[i], bottomRim[i + 1], topRim[i + 1], topRim[i]);
        tri.insert(tri.end(), {centre, topRim[i], topRim[i + 1]});
    }
    gl->DrawTriangles(tri);
    gl->DrawPolyline(bottomRim, false);
    gl->DrawPolyline(topRim, false);
}

bool CCone::Rotate(int axis, double angle)
{
    if (axis != 2 || !std::isfinite(angle))
        return false;
    if (!m_vertical)
        return TurnAxis(angle);
    const double span = EndAngle() - StartAngle();
    // A full circle looks the same after a turn, so the angles stay as they are.
    if (span >= 359.99999999)
        return true;
    // fmod keeps the sign, so a start of -30 becomes 330 below.
    double start = std::fmod(StartAngle() + angle / SurfaceAngles::DegToRad, 360.0);
    if (start < 0.0)
        start += 360.0;
    // A window of 0 to 180 turned by -90 degrees would run from 270 to 450 and is refused.
    if (start + span > 360.0 + 1e-9)
        return false;
    SetWindow(start, start + span);
    return true;
}

void CCone::UpdateBox()
{
    m_box = CBox3D();
    if (!m_vertical) {
        SurfaceMesh::AddRevolvedToBox(m_box, Position(), Axis(), Height(), m_bottomRadius, m_topRadius,
                                      StartAngle(), EndAngle());
        return;
    }
    const double top = Position().z + Height();
    // The flat top reaches the axis, which the rim points of a narrow sector may miss.
    m_box.Add(CPoint3D(Position().x, Position().y, top));
    for (double a : SurfaceMesh::ExtremeAngles(StartAngle(), EndAngle())) {
        m_box.Add(Polar(Position(), m_bottomRadius, a, Position().z));
        m_box.Add(Polar(Position(), m_topRadius, a, top));
    }
}

void CCone::SetBVertical(int on)
{
    m_vertical = on != 0;
    UpdateBox();
}

void CCone::SetTopRadius(double r)
{
    m_topRadius = r;
    UpdateBox();
}

void CCone::SetBottomRadius(double r)
{
    m_bottomRadius = r;
    UpdateBox();
}
