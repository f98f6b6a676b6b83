/*
 * Handles a tilted rectangle stored as two opposite corners and the axis its height follows.
 * Drawing derives the other two corners through GetCorners, while moves and turns change only the
 * stored pair and then refresh the box.
 */
#include "InclinedPlane.h"

#include "SurfaceMesh.h"
#include "VX_Opengl.h"

#include <algorithm>

CInclinedPlane::CInclinedPlane()
{
    UpdateBox();
}

CInclinedPlane::CInclinedPlane(const CPoint3D& corner0, const CPoint3D& corner1, unsigned axis)
    : m_corner0(corner0), m_corner1(corner1), m_axis(axis)
{
    UpdateBox();
}

void CInclinedPlane::GetCorners(CPoint3D out[4]) const
{
    const CPoint3D& a = m_corner0;
    const CPoint3D& b = m_corner1;
    // The corners go round the outline, so they serve both the quad and the closed line. Here the
    // height follows x; any axis value other than 1 lets it follow y.
    if (m_axis == 1) {
        out[0] = {a.x, a.y, a.z}, out[1] = {a.x, b.y, a.z}, out[2] = {b.x, b.y, b.z},
        out[3] = {b.x, a.y, b.z};
    } else {
        out[0] = {a.x, a.y, a.z}, out[1] = {b.x, a.y, a.z}, out[2] = {b.x, b.y, b.z},
        out[3] = {a.x, b.y, b.z};
    }
}

void CInclinedPlane::Draw(VX_Opengl* gl) const
{
    CPoint3D c[4];
    GetCorners(c);
    std::vector<CPoint3D> tri;
    SurfaceMesh::AddQuad(tri, c[0], c[1], c[2], c[3]);
    gl->DrawTriangles(tri);
    gl->DrawPolyline(std::span<const CPoint3D>(c, 4), true);
}

void CInclinedPlane::Move(double dx, double dy, double dz)
{
    const CPoint3D d(dx, dy, dz);
    m_corner0 += d;
    m_corner1 += d;
    UpdateBox();
}

bool CInclinedPlane::Rotate(int axis, double angle)
{
    long long turns = 0;
    if (axis != 2 || !SurfaceAngles::QuarterTurns(angle, turns))
        return false;
    // Taken before either corner changes, since the position depends on both.
    const CPoint3D c = GetPosition();
    m_corner0 = SurfaceMesh::QuarterTurn(m_corner0, c, turns);
    m_corner1 = SurfaceMesh::QuarterTurn(m_corner1, c, turns);
    // An odd count swaps X and Y, so the slope direction swaps too. The test is against 0 because
    // -1 % 2 is -1.
    if (turns % 2 != 0)
        m_axis = m_axis == 1 ? 0 : 1;
    UpdateBox();
    return true;
}

void CInclinedPlane::GetPosition(CPoint3D& p) const
{
    p = {(m_corner0.x + m_corner1.x) * 0.5, (m_corner0.y + m_corner1.y) * 0.5,
         std::min(m_corner0.z, m_corner1.z)};
}

void CInclinedPlane::UpdateBox()
{
    m_box = CBox3D();
    // Two corners suffice: the derived ones reuse their coordinates.
    m_box.Add(m_corner0);
    m_box.Add(m_corner1);
}

void CInclinedPlane::SetCorners(const CPoint3D& corner0, const CPoint3D& corner1)
{
    m_corner0 = corner0;
    m_corner1 = corner1;
    UpdateBox();
}

void CInclinedPlane::SetAxis(unsigned axis)
{
    m_axis = axis;
    UpdateBox();
}
