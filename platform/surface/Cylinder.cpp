#include "Cylinder.h"

#include "SurfaceMesh.h"
#include "VX_Opengl.h"

CCylinder::CCylinder()
{
    UpdateBox();
}

CCylinder::CCylinder(const CPoint3D& position, double radius, double height, double startAngle,
                     double endAngle)
    : m_position(position), m_radius(radius), m_height(height), m_startAngle(startAngle), m_endAngle(endAngle)
{
    UpdateBox();
}

void CCylinder::Draw(VX_Opengl* gl) const
{
    SurfaceMesh::DrawRevolved(gl, m_position, m_axis, m_height, m_radius, m_radius, m_startAngle, m_endAngle);
}

void CCylinder::Move(double dx, double dy, double dz)
{
    m_position += CPoint3D(dx, dy, dz);
    UpdateBox();
}

bool CCylinder::Rotate(int axis, double angle)
{
    if (axis != 2)
        return false;
    CPoint3D d = m_axis;
    d.Rotate(CPoint3D(), angle, 0);
    return SetAxis(d);
}

void CCylinder::UpdateBox()
{
    m_box = CBox3D();
    SurfaceMesh::AddRevolvedToBox(m_box, m_position, m_axis, m_height, m_radius, m_radius, m_startAngle,
                                  m_endAngle);
}

void CCylinder::SetPosition(const CPoint3D& p)
{
    m_position = p;
    UpdateBox();
}

bool CCylinder::SetAxis(const CPoint3D& direction)
{
    if (!SurfaceMesh::PlanAxis(direction, m_axis))
        return false;
    UpdateBox();
    return true;
}

void CCylinder::SetRadius(double r)
{
    m_radius = r;
    UpdateBox();
}

void CCylinder::SetHeight(double h)
{
    m_height = h;
    UpdateBox();
}

void CCylinder::SetStartAngle(double degrees)
{
    m_startAngle = degrees;
    UpdateBox();
}

void CCylinder::SetEndAngle(double degrees)
{
    m_endAngle = degrees;
    UpdateBox();
}
