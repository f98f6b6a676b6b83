/*
 * Manages a list of level rectangles, each held as an origin, a length along X and a width along
 * Y. Moves, turns and edits of the list rewrite the steps and then refresh the box, from which the
 * ladder's position is read. A step changed directly through GetPlane therefore needs Modified()
 * before the position is used again.
 */
#include "LadderPlane.h"

#include "SurfaceMesh.h"
#include "VX_Opengl.h"

#include <algorithm>

CLadderPlane::CLadderPlane()
{
    UpdateBox();
}

void CLadderPlane::Draw(VX_Opengl* gl) const
{
    std::vector<CPoint3D> tri;
    std::vector<std::array<CPoint3D, 4>> outlines;
    for (const auto& s : m_planes) {
        const CPoint3D o = s->m_origin;
        const std::array<CPoint3D, 4> c{o, o + CPoint3D(s->m_length, 0.0, 0.0),
                                        o + CPoint3D(s->m_length, s->m_width, 0.0),
                                        o + CPoint3D(0.0, s->m_width, 0.0)};
        SurfaceMesh::AddQuad(tri, c[0], c[1], c[2], c[3]);
        outlines.push_back(c);
    }
    gl->DrawTriangles(tri);
    for (const auto& c : outlines)
        gl->DrawPolyline(c, true);
}

void CLadderPlane::Move(double dx, double dy, double dz)
{
    for (auto& s : m_planes)
        s->m_origin += CPoint3D(dx, dy, dz);
    UpdateBox();
}

bool CLadderPlane::Rotate(int axis, double angle)
{
    long long turns = 0;
    if (axis != 2 || !SurfaceAngles::QuarterTurns(angle, turns))
        return false;
    // One copy of the centre serves all steps, so they turn together and keep their arrangement.
    const CPoint3D c = GetPosition();
    for (auto& s : m_planes) {
        const CPoint3D a = SurfaceMesh::QuarterTurn(s->m_origin, c, turns);
        const CPoint3D b =
            SurfaceMesh::QuarterTurn(s->m_origin + CPoint3D(s->m_length, s->m_width, 0.0), c, turns);
        // A turn can swap which corner is lowest, so the origin is taken anew. A 10 x 4 step at
        // (0, 0) turned a quarter about (5, 2) gets origin (3, -3), length 4 and width 10. The
        // origin must be written before the two sizes, which subtract it.
        s->m_origin = {std::min(a.x, b.x), std::min(a.y, b.y), a.z};
        s->m_length = std::max(a.x, b.x) - s->m_origin.x;
        s->m_width = std::max(a.y, b.y) - s->m_origin.y;
    }
    UpdateBox();
    return true;
}

void CLadderPlane::GetPosition(CPoint3D& p) const
{
    // An empty box has the largest double as its minimum Z, which would be no usable position.
    if (m_planes.empty()) {
        p = CPoint3D();
        return;
    }
    p = {(m_box.m_min.x + m_box.m_max.x) * 0.5, (m_box.m_min.y + m_box.m_max.y) * 0.5, m_box.m_min.z};
}

void CLadderPlane::UpdateBox()
{
    m_box = CBox3D();
    for (const auto& s : m_planes) {
        m_box.Add(s->m_origin);
        m_box.Add(s->m_origin + CPoint3D(s->m_length, s->m_width, 0.0));
    }
}

COnePlane* CLadderPlane::GetPlane(int i)
{
    return i >= 0 && i < GetPlaneArraySize() ? m_planes[i].get() : nullptr;
}

const COnePlane* CLadderPlane::GetPlane(int i) const
{
    return i >= 0 && i < GetPlaneArraySize() ? m_planes[i].get() : nullptr;
}

void CLadderPlane::AddPlane(std::unique_ptr<COnePlane> plane)
{
    if (!plane)
        return;
    // The vector holds pointers, so steps already handed out by GetPlane stay where they are when
    // it grows.
    m_planes.push_back(std::move(plane));
    UpdateBox();
}

bool CLadderPlane::ModifyPlane(int i, const COnePlane& plane)
{
    COnePlane* s = GetPlane(i);
    if (!s)
        return false;
    *s = plane;
    UpdateBox();
    return true;
}

bool CLadderPlane::DeletePlane(int i)
{
    if (!GetPlane(i))
        return false;
    // Later steps move down one index, and pointers to the deleted step become invalid.
    m_planes.erase(m_planes.begin() + i);
    UpdateBox();
    return true;
}
