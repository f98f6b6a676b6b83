/*
 * Draws a sphere as a grid of latitude rings and longitude sectors with its equator, and keeps its
 * box in step with centre and radius. Both constructors and each change of either value call
 * UpdateBox. The inside flag affects neither the drawing nor the box here.
 */
#include "Sphere.h"

#include "SurfaceMesh.h"
#include "VX_Opengl.h"

#include <cmath>

CSphere::CSphere()
{
    UpdateBox();
}

CSphere::CSphere(const CPoint3D& centre, double radius) : m_centre(centre), m_radius(radius)
{
    UpdateBox();
}

void CSphere::Draw(VX_Opengl* gl) const
{
    constexpr int rings = 18, sectors = 36;
    auto at = [&](int ring, int sector) {
        // Ring 0 is the south pole at -90 degrees, ring 9 the equator, ring 18 the north pole.
        // Sector 36 comes back to sector 0 and closes the grid.
        const double lat = (-90.0 + 180.0 * ring / rings) * SurfaceAngles::DegToRad;
        const double lon = (360.0 * sector / sectors) * SurfaceAngles::DegToRad;
        return m_centre +
               CPoint3D(std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)) *
                   m_radius;
    };
    std::vector<CPoint3D> tri;
    tri.reserve(rings * sectors * 6);
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < sectors; ++j)
            SurfaceMesh::AddQuad(tri, at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
    gl->DrawTriangles(tri);
    std::vector<CPoint3D> equator;
    for (int j = 0; j < sectors; ++j)
        equator.push_back(at(rings / 2, j));
    gl->DrawPolyline(equator, true);
}

void CSphere::Move(double dx, double dy, double dz)
{
    m_centre += CPoint3D(dx, dy, dz);
    UpdateBox();
}

bool CSphere::Rotate(int axis, double angle)
{
    long long turns = 0;
    // The number of turns is not needed, only whether the angle is accepted.
    return axis == 2 && SurfaceAngles::QuarterTurns(angle, turns);
}

void CSphere::UpdateBox()
{
    m_box = CBox3D();
    m_box.Add(m_centre - CPoint3D(m_radius, m_radius, m_radius));
    m_box.Add(m_centre + CPoint3D(m_radius, m_radius, m_radius));
}

void CSphere::SetCentre(const CPoint3D& c)
{
    m_centre = c;
    UpdateBox();
}

void CSphere::SetRadius(double r)
{
    m_radius = r;
    UpdateBox();
}
