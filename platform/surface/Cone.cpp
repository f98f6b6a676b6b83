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

CCone::CCone()
{
    UpdateBox();
}

CCone::CCone(const CPoint3D& position, double topRadius, double bottomRadius, double height,
             double startAngle, double endAngle)
    : m_position(position), m_topRadius(topRadius), m_bottomRadius(bottomRadius), m_height(height),
      m_startAngle(startAngle), m_endAngle(endAngle)
{
    UpdateBox();
}

void CCone::Draw(VX_Opengl* gl) const
{
    if (m_vertical)
        DrawStanding(gl);
    else
        SurfaceMesh::DrawRevolved(gl, m_position, m_axis, m_height, m_bottomRadius, m_topRadius, m_startAngle,
                                  m_endAngle);
}

void CCone::DrawStanding(VX_Opengl* gl) const
{
    const double top = m_position.z + m_height;
    const CPoint3D centre(m_position.x, m_position.y, top);
    std::vector<CPoint3D> bottomRim, topRim, tri;
    const std::vector<double> angles = SurfaceMesh::SampleAngles(m_startAngle, m_endAngle, 5.0);
    for (double a : angles) {
        bottomRim.push_back(Polar(m_position, m_bottomRadius, a, m_position.z));
        topRim.push_back(Polar(m_position, m_topRadius, a, top));
    }
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        SurfaceMesh::AddQuad(tri, bottomRim[i], bottomRim[i + 1], topRim[i + 1], topRim[i]);
        tri.insert(tri.end(), {centre, topRim[i], topRim[i + 1]});
    }
    gl->DrawTriangles(tri);
    gl->DrawPolyline(bottomRim, false);
    gl->DrawPolyline(topRim, false);
}

void CCone::Move(double dx, double dy, double dz)
{
    m_position += CPoint3D(dx, dy, dz);
    UpdateBox();
}

bool CCone::Rotate(int axis, double angle)
{
    if (axis != 2 || !std::isfinite(angle))
        return false;
    if (!m_vertical) {
        CPoint3D d = m_axis;
        d.Rotate(CPoint3D(), angle, 0);
        return SetAxis(d);
    }
    const double span = m_endAngle - m_startAngle;
    if (span >= 359.99999999)
        return true;
    double start = std::fmod(m_startAngle + angle / SurfaceAngles::DegToRad, 360.0);
    if (start < 0.0)
        start += 360.0;
    if (start + span > 360.0 + 1e-9)
        return false;
    m_startAngle = start;
    m_endAngle = start + span;
    UpdateBox();
    return true;
}

void CCone::UpdateBox()
{
    m_box = CBox3D();
    if (!m_vertical) {
        SurfaceMesh::AddRevolvedToBox(m_box, m_position, m_axis, m_height, m_bottomRadius, m_topRadius,
                                      m_startAngle, m_endAngle);
        return;
    }
    const double top = m_position.z + m_height;
    m_box.Add(CPoint3D(m_position.x, m_position.y, top));
    for (double a : SurfaceMesh::ExtremeAngles(m_startAngle, m_endAngle)) {
        m_box.Add(Polar(m_position, m_bottomRadius, a, m_position.z));
        m_box.Add(Polar(m_position, m_topRadius, a, top));
    }
}

void CCone::SetBVertical(int on)
{
    m_vertical = on != 0;
    UpdateBox();
}

void CCone::SetPosition(const CPoint3D& p)
{
    m_position = p;
    UpdateBox();
}

bool CCone::SetAxis(const CPoint3D& direction)
{
    if (!SurfaceMesh::PlanAxis(direction, m_axis))
        return false;
    UpdateBox();
    return true;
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

void CCone::SetHeight(double h)
{
    m_height = h;
    UpdateBox();
}

void CCone::SetStartAngle(double degrees)
{
    m_startAngle = degrees;
    UpdateBox();
}

void CCone::SetEndAngle(double degrees)
{
    m_endAngle = degrees;
    UpdateBox();
}
