/*
 * Keeps the placement and angle window that the revolved surfaces share. Each change ends in
 * UpdateBox, so the box follows at once. An axis enters only through PlanAxis, which leaves the
 * stored one alone when it refuses.
 */
#include "RevolvedSurface.h"

#include "SurfaceMesh.h"

void CRevolvedSurface::Move(double dx, double dy, double dz)
{
    m_position += CPoint3D(dx, dy, dz);
    UpdateBox();
}

void CRevolvedSurface::SetPosition(const CPoint3D& p)
{
    m_position = p;
    UpdateBox();
}

bool CRevolvedSurface::SetAxis(const CPoint3D& direction)
{
    if (!SurfaceMesh::PlanAxis(direction, m_axis))
        return false;
    UpdateBox();
    return true;
}

void CRevolvedSurface::SetHeight(double h)
{
    m_height = h;
    UpdateBox();
}

void CRevolvedSurface::SetStartAngle(double degrees)
{
    m_startAngle = degrees;
    UpdateBox();
}

void CRevolvedSurface::SetEndAngle(double degrees)
{
    m_endAngle = degrees;
    UpdateBox();
}

bool CRevolvedSurface::TurnAxis(double angle)
{
    // Turned as a copy about the origin, since a direction has no place; SetAxis then checks and
    // normalises it.
    CPoint3D d = m_axis;
    d.Rotate(CPoint3D(), angle, 0);
    return SetAxis(d);
}

void CRevolvedSurface::SetWindow(double startAngle, double endAngle)
{
    m_startAngle = startAngle;
    m_endAngle = endAngle;
    UpdateBox();
}
