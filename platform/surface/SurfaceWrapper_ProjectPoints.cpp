// A dot over several surfaces rises to the highest surface under it: each surface's routine
// raises it to its own height there, never lowers it.

#include "SurfaceWrapper.h"

#include "Cone.h"
#include "Cylinder.h"
#include "InclinedPlane.h"
#include "LadderPlane.h"
#include "STLModel.h"
#include "Sphere.h"
#include "SurfacePrimitives.h"
#include "SurfaceProjectCases.h"

#include <algorithm>

namespace {

// Widens each step's rectangle slightly, so that a dot on the edge shared by two steps counts as
// over both and takes the higher.
constexpr double kStepMargin = 1e-8;

// Only ever moves q up, which lets callers apply surfaces in sequence and end with the highest; a
// z that is not a number fails the test and changes nothing.
void RaiseTo(VX_Point& q, double z)
{
    if (z >= q.z)
        q.z = z;
}

// An empty box is refused before its corners are read.
bool InPlanBox(const VX_Point& q, const CBox3D& box)
{
    return !box.IsEmpty() && q.IsInWindow(box.m_min, box.m_max);
}

} // namespace

// Works in two passes: every region is tested against the dot at its incoming height, and only
// then is p changed in place. Each surface in the second pass starts from the height left by the
// one before.
void CSurfaceWrapper::ProjectPoint(VX_Point& p)
{
    std::vector<CSurfaceRegion*> over;
    // The dot is passed as a segment whose two ends coincide.
    for (const auto& region : m_regions)
        if (region->IsSegmentOver(p, p))
            over.push_back(region.get());
    for (CSurfaceRegion* region : over) {
        const CEntity& surface = *region->GetSurface();
        const auto& outline = region->GetOutline();
        switch (surface.GetType()) {
        case eEntityType::Cylinder:
            ProjectPointOnCylinder(static_cast<const CCylinder&>(surface), p, outline);
            break;
        case eEntityType::Cone:
            ProjectPointOnCone(static_cast<const CCone&>(surface), p);
            break;
        case eEntityType::InclinedPlane:
            ProjectPointOnInclinedPlane(static_cast<const CInclinedPlane&>(surface), p, outline);
            break;
        case eEntityType::LadderPlane:
            ProjectPointOnLadderPlane(static_cast<const CLadderPlane&>(surface), p);
            break;
        case eEntityType::Sphere:
            // Quick rejection by the plan rectangle; the corners of that rectangle lie outside the
            // circle, so the routine still tests the distance.
            if (InPlanBox(p, surface.GetBox()))
                ProjectPointOnSphere(static_cast<const CSphere&>(surface), p);
            break;
        case eEntityType::STLModel: {
            const auto& under = region->GetTrianglesUnderSegment();
            // Built from the triangles listed for the dot and not from the whole model; with no
            // triangles it stays empty and the mesh routine is not called.
            CBox3D box;
            for (const CTriChip* t : under)
                for (const VX_Point& v : t->m_v)
                    box.Add(v);
            if (InPlanBox(p, box))
                ProjectPointOnMesh(under, p);
            break;
        }
        }
    }
}

void CSurfaceWrapper::ProjectPointOnCylinder(const CCylinder& cylinder, VX_Point& q,
                                             const CSurfaceRegion::Outline& outline)
{
    // Both angles have to be in the lower half: 180 to 360 gives -1, while 0 to 360 gives 1. The
    // member is set before the outline test, so it changes even when the dot is not over the
    // cylinder.
    m_cylinderSign = cylinder.EndAngle() > 180.0 && cylinder.StartAngle() > 179.99999999 ? -1.0 : 1.0;
    if (!IsPointInConvexPolygon(q, outline))
        return;
    const VX_Point P0 = cylinder.Position();
    const VX_Point P1 = P0 + cylinder.Axis().GetNormal() * cylinder.Height();
    const double root =
        SurfaceProject::RimRoot(cylinder.Radius(), q.DistanceTo2D(VX_Point::PtPerpendicular(q, P0, P1)));
    // A dot inside the outline but beyond the rim gets a root of -1 and keeps its height.
    if (root >= 0.0)
        RaiseTo(q, P0.z + m_cylinderSign * root);
}

void CSurfaceWrapper::ProjectPointOnSphere(const CSphere& sphere, VX_Point& q)
{
    const VX_Point& C = sphere.Centre();
    const double d = q.DistanceTo2D(C);
    // This test comes first, so the root below cannot be the -1 that means beyond the rim, and it
    // is used unchecked.
    if (d > sphere.Radius())
        return;
    const double root = SurfaceProject::RimRoot(sphere.Radius(), d);
    RaiseTo(q, sphere.IsInside() ? C.z - root : C.z + root);
}

void CSurfaceWrapper::ProjectPointOnCone(const CCone& cone, VX_Point& q)
{
    const VX_Point P = cone.Position();
    const double R = cone.BottomRadius(), r = cone.TopRadius(), h = cone.Height();
    if (cone.IsVertical()) {
        // ConeHeightAt does not limit the distance itself: past the base radius its formula would
        // give a height climbing again, so the dot has to be turned away here.
        if (q.DistanceTo2D(P) > R)
            return;
        // Over the flat top as over the slant: the segments over it rise the same way.
        VX_Point d;
        ConeHeightAt(q, cone, d);
        // A plain assignment is enough, because ConeHeightAt already returns the higher of the dot
        // and the cone.
        q.z = d.z;
        return;
    }
    if (!(h > 0.0))
        return;
    // The whole lying cone's footprint, both sides of the axis whatever its angles.
    const VX_Point N = cone.Axis().GetNormal();
    const VX_Point T = P + N * h;
    VX_Point across = N;
    // A quarter turn of the axis direction points across the cone in plan; scaled by each radius
    // it gives the half widths of the two ends.
    across.Rotate(VX_Point(), -SurfaceAngles::QuarterTurn, 0);
    const VX_Point u1 = across * r, u2 = across * R;
    // The corners go round in order, wide end at P and narrow end at T, with the first repeated to
    // close the outline. Swapping two of them would make the outline cross itself and break the
    // convex test.
    std::vector<VX_Point> footprint{P + u2, T + u1, T - u1, P - u2, P + u2};
    for (VX_Point& p : footprint)
        p.RoundingUp(6);
    if (!IsPointInConvexPolygon(q, footprint))
        return;
    const VX_Point F = VX_Point::PtPerpendicular(q, P, T);
    // Runs from 0 at P to 1 at T, so with R = 10 and r = 4 a value of 0.25 gives a radius of 8.5,
    // as in ConeHeightAt.
    const double t = F.DistanceTo2D(P) / h;
    const double rho = (1.0 - t) * R + t * r;
    const double root = SurfaceProject::RimRoot(rho, q.DistanceTo2D(F));
    // The root is added whatever the angles, so a dot takes the upper side of a lying cone.
    if (root >= 0.0)
        RaiseTo(q, P.z + root);
}

// The outline test has to come first, as the plane's formula carries on past its corners and would
// raise dots beside it.
void CSurfaceWrapper::ProjectPointOnInclinedPlane(const CInclinedPlane& plane, VX_Point& q,
                                                  const CSurfaceRegion::Outline& outline)
{
    if (!IsPointInConvexPolygon(q, outline))
        return;
    // A plane whose corners run backwards raises dots as it raises segments.
    VX_Point d;
    InclinedPlaneHeightAt(q, plane, d);
    q.z = d.z;
}

// Uses each step's own rectangle, not the region's outlines. Every step is visited without
// stopping at the first hit, so where steps overlap the highest wins.
void CSurfaceWrapper::ProjectPointOnLadderPlane(const CLadderPlane& ladder, VX_Point& q)
{
    for (int i = 0; i < ladder.GetPlaneArraySize(); ++i) {
        const COnePlane* s = ladder.GetPlane(i);
        if (!s)
            continue;
        const double xa = s->m_origin.x, xb = xa + s->m_length, ya = s->m_origin.y, yb = ya + s->m_width;
        // Length and width may be negative: an origin at 5 with a length of -2 covers 3 to 5, so
        // the limits are sorted before the comparison.
        const double x0 = std::min(xa, xb), x1 = std::max(xa, xb), y0 = std::min(ya, yb),
                     y1 = std::max(ya, yb);
        if (q.x >= x0 - kStepMargin && q.x <= x1 + kStepMargin && q.y >= y0 - kStepMargin &&
            q.y <= y1 + kStepMargin)
            RaiseTo(q, s->m_origin.z);
    }
}

// Goes through all the triangles, since several can lie over the same place; q carries its height
// from one to the next, and null entries are skipped.
void CSurfaceWrapper::ProjectPointOnMesh(const std::vector<const CTriChip*>& triangles, VX_Point& q)
{
    for (const CTriChip* t : triangles)
        if (t && IsPointInTriangle(q, *t))
            TriangleHeightAt(&t->m_v[0], &t->m_v[1], &t->m_v[2], &q);
}
