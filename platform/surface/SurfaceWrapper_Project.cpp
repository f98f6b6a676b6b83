// Projection of one segment over one surface region, for several surfaces: the dispatcher by
// surface kind, and the cylinder and the sphere, sampled a hundredth of their circumference apart.

#include "SurfaceWrapper.h"

#include "Cylinder.h"
#include "Sphere.h"
#include "SurfacePrimitives.h"
#include "SurfaceProjectCases.h"

#include <algorithm>
#include <cmath>

namespace {

// Times the radius this is the sampling step: a radius of 10 gives about 0.628, and a hundred of
// those make up the circumference of 62.83.
constexpr double kStepFactor = 0.06283185307;
// Degrees, compared with "greater than": set a hair under 180 so that a start angle of exactly
// 180, or one a rounding error below it, still selects the lower half.
constexpr double kBelowAxis = 179.99999999;
// How far outside the rim a point may lie in plan and still count as on it, so that rounding in a
// computed crossing does not drop the point off the surface.
constexpr double kRimMargin = 1e-6;

/// Samples from x (or one step on) while they stay half a step short of y, then y, each raised.
template <class Raise>
void Sample(const VX_Point& x, const VX_Point& y, double step, bool includeStart, Raise raise,
            std::vector<VX_Point>& chain)
{
    // The spacing is measured in plan, but each sample is interpolated in height too, so raise
    // receives the segment's own height at that place and can keep the higher of the two.
    const double d = x.DistanceTo2D(y);
    step = std::max(step, CSurfaceWrapper::MinStep);
    // A long run over a small radius gets a wider step instead of more points: the step becomes
    // the length divided by MaxSamples.
    if (d / step > CSurfaceWrapper::MaxSamples)
        step = d / CSurfaceWrapper::MaxSamples;
    // Without plan length there is nothing to divide by, and only y is added. Stopping half a step
    // short avoids a sliver before y: with d = 1 and step = 0.3 the samples fall at 0, 0.3 and
    // 0.6, then y, since 0.9 is past the limit of 0.85. A run no longer than half a step yields y
    // alone, even when the start was asked for.
    if (d > 0.0)
        for (double t = includeStart ? 0.0 : step; t < d - 0.5 * step; t += step)
            chain.push_back(raise(x + (y - x) * (t / d)));
    chain.push_back(raise(y));
}

} // namespace

// Height of the line from A to B at the plan position of X; the z of X is not read. The distance
// from A carries no sign, so X has to lie on the B side of A. With A.z = 2, B.z = 6, a plan length
// of 8 and X at 2 from A, the result is 3.
double SurfaceProject::FlatHeight(const VX_Point& A, const VX_Point& B, const VX_Point& X)
{
    const double L = A.DistanceTo2D(B);
    // A segment that is vertical or a single point in plan has no slope to follow, so it takes A's
    // height; the negated test also catches a length that is not a number.
    if (!(L > 0.0))
        return A.z;
    return A.z + A.DistanceTo2D(X) * (B.z - A.z) / L;
}

// Half height of a circle of radius r at distance rho from its centre: r = 5 and rho = 3 give 4. A
// result of -1 means beyond the rim, and callers test for a root of at least 0 before using it.
// Within the margin outside the rim the difference of squares is negative, and the clamp turns it
// into 0.
double SurfaceProject::RimRoot(double r, double rho)
{
    if (rho > r + kRimMargin)
        return -1.0;
    return std::sqrt(std::max(0.0, r * r - rho * rho));
}

// Appends to chain and never clears it, so the results of successive calls line up in call order.
// A region without a surface, or with a kind not handled in the switch, adds nothing.
void CSurfaceWrapper::ProjectSegmentOnRegion(const VX_Point& a, const VX_Point& b,
                                             const CSurfaceRegion& region, int continuation,
                                             std::vector<VX_Point>& chain)
{
    const CEntity* surface = region.GetSurface();
    if (!surface)
        return;
    // The handlers cast the surface without checking it again, so each label must stay paired with
    // the handler for that class.
    switch (surface->GetType()) {
    case eEntityType::Cylinder:
        ProjectSegmentOnCylinder(a, b, region, continuation, chain);
        break;
    case eEntityType::Sphere:
        ProjectSegmentOnSphere(a, b, region, continuation, chain);
        break;
    case eEntityType::Cone:
        ProjectSegmentOnCone(a, b, region, continuation, chain);
        break;
    case eEntityType::InclinedPlane:
        ProjectSegmentOnInclinedPlane(a, b, region, continuation, chain);
        break;
    case eEntityType::LadderPlane:
        ProjectSegmentOnLadderPlane(a, b, region, continuation, chain);
        break;
    case eEntityType::STLModel:
        ProjectSegmentOnMesh(a, b, region, continuation, chain);
        break;
    }
}

// Being over the cylinder is decided by the region's outline, while the height comes from the
// cylinder itself. Only a continuation of 0 asks for the start point. m_crossings is a shared
// member buffer, so its contents do not outlast the next projection.
void CSurfaceWrapper::ProjectSegmentOnCylinder(const VX_Point& a, const VX_Point& b,
                                               const CSurfaceRegion& region, int continuation,
                                               std::vector<VX_Point>& chain)
{
    const auto& cylinder = static_cast<const CCylinder&>(*region.GetSurface());
    const auto& outline = region.GetOutline();
    SurfaceProject::ProjectByCases(
        a, b, continuation == 0, false, [&](const VX_Point& p) { return IsPointInConvexPolygon(p, outline); },
        [&](const VX_Point& p, const VX_Point& q, std::vector<VX_Point>& out) {
            return CountSegmentPolygonCrossings(p, q, outline, out);
        },
        [&](const VX_Point& x, const VX_Point& y, bool start) {
            SampleSegmentOnCylinder(x, y, cylinder, chain, start);
        },
        [](const VX_Point&) {}, m_crossings, chain);
}

// Here the footprint is the circle around the centre, so the region's outline is not read. Unlike
// the cylinder, whose last callable does nothing, this one adds the point it is given to the chain
// unchanged.
void CSurfaceWrapper::ProjectSegmentOnSphere(const VX_Point& a, const VX_Point& b,
                                             const CSurfaceRegion& region, int continuation,
                                             std::vector<VX_Point>& chain)
{
    const auto& sphere = static_cast<const CSphere&>(*region.GetSurface());
    SurfaceProject::ProjectByCases(
        a, b, continuation == 0, true,
        [&](const VX_Point& p) { return IsPointWithinDistance(p, sphere.Centre(), sphere.Radius()); },
        [&](const VX_Point& p, const VX_Point& q, std::vector<VX_Point>& out) {
            // A straight line meets a circle at most twice, so two slots are enough.
            VX_Point found[2];
            const int n = IntersectSegmentWithCircle(p, q, sphere.Centre(), sphere.Radius(), found);
            // Replaces whatever the buffer held, so crossings left from an earlier segment cannot
            // be taken for new ones.
            out.assign(found, found + n);
            return n;
        },
        [&](const VX_Point& x, const VX_Point& y, bool start) {
            SampleSegmentOnSphere(x, y, sphere, chain, start);
        },
        [&](const VX_Point& p) { chain.push_back(p); }, m_crossings, chain);
}

void CSurfaceWrapper::SampleSegmentOnCylinder(const VX_Point& x, const VX_Point& y, const CCylinder& cylinder,
                                              std::vector<VX_Point>& chain, bool includeStart) const
{
    Sample(
        x, y, cylinder.Radius() * kStepFactor, includeStart,
        [&](const VX_Point& s) {
            VX_Point d;
            CylinderHeightAt(s, cylinder, d);
            return d;
        },
        chain);
}

void CSurfaceWrapper::SampleSegmentOnSphere(const VX_Point& x, const VX_Point& y, const CSphere& sphere,
                                            std::vector<VX_Point>& chain, bool includeStart) const
{
    auto raise = [&](const VX_Point& s) {
        VX_Point d;
        SphereHeightAt(s, sphere, d);
        return d;
    };
    // The sphere's run always starts with its raised start, however short the run.
    if (includeStart)
        chain.push_back(raise(x));
    // The start has already been added above when it was wanted; passing true here would add it
    // twice.
    Sample(x, y, sphere.Radius() * kStepFactor, false, raise, chain);
}

// Finds the foot of s on the axis in plan and goes up or down from the axis by the half height
// there. The height of P0 serves for the whole axis, which therefore has to be level. With radius
// 5, axis at 0 and s at 3 from it, the surface is at 4: a point at 1 rises to 4, one at 6 stays.
// Beyond the rim d is simply s.
void CSurfaceWrapper::CylinderHeightAt(const VX_Point& s, const CCylinder& cylinder, VX_Point& d)
{
    const VX_Point P0 = cylinder.Position();
    const VX_Point P1 = P0 + cylinder.Axis().GetNormal() * cylinder.Height();
    const VX_Point F = VX_Point::PtPerpendicular(s, P0, P1);
    const double root = SurfaceProject::RimRoot(cylinder.Radius(), s.DistanceTo2D(F));
    const double sign = cylinder.StartAngle() > kBelowAxis ? -1.0 : 1.0;
    d = s;
    if (root >= 0.0)
        d.z = std::max(s.z, P0.z + sign * root);
}

// Same rule as for the cylinder, with the centre in place of the axis foot. IsInside picks the
// lower half, so for radius 5 and a centre at 10, a point 3 away in plan meets the surface at 6
// instead of 14.
void CSurfaceWrapper::SphereHeightAt(const VX_Point& s, const CSphere& sphere, VX_Point& d)
{
    const VX_Point& C = sphere.Centre();
    const double root = SurfaceProject::RimRoot(sphere.Radius(), s.DistanceTo2D(C));
    const double sign = sphere.IsInside() ? -1.0 : 1.0;
    d = s;
    if (root >= 0.0)
        d.z = std::max(s.z, C.z + sign * root);
}
