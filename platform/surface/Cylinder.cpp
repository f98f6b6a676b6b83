/*
 * Treats a lying cylinder as a cone with two equal radii, passing m_radius twice to the helpers
 * that draw and bound it.
 */
#include "Cylinder.h"

#include "SurfaceMesh.h"
#include "VX_Opengl.h"

CCylinder::CCylinder() : CCylinder(CPoint3D(), 10.0, 100.0, 0.0, 180.0) {}

CCylinder::CCylinder(const CPoint3D& position, double radius, double height, double startAngle,
                     double endAngle)
    : CRevolvedSurface(position, height, startAngle, endAngle), m_radius(radius)
{
    UpdateBox();
}

void CCylinder::Draw(VX_Opengl* gl) const
{
    SurfaceMesh::DrawRevolved(gl, Position(), Axis(), Height(), m_radius, m_radius, StartAngle(), EndAngle());
}

bool CCylinder::Rotate(int axis, double angle)
{
    return axis == 2 && TurnAxis(angle);
}

void CCylinder::UpdateBox()
{
    // Adding points only grows a box, so it starts empty; otherwise a smaller radius would keep
    // the old extent.
    m_box = CBox3D();
    SurfaceMesh::AddRevolvedToBox(m_box, Position(), Axis(), Height(), m_radius, m_radius, StartAngle(),
                                  EndAngle());
}

void CCylinder::SetRadius(double r)
{
    m_radius = r;
    UpdateBox();
}
