// Projection of a segment over a cone: a lying cone by the shared cases over its outline, a
// standing cone cut where the segment crosses its sector's border, each piece raised or kept
// flat by where its middle lies.

#include "SurfaceWrapper.h"

#include "Cone.h"
#include "SurfacePrimitives.h"
#include "SurfaceProjectCases.h"

#include <algorithm>
#include <cmath>

namespace {

// Same value as the constant used for the cylinder; changing only one would make lying cones and
// cylinders switch to their lower half at different start angles.
constexpr double kBelowAxis = 179.99999999;
// Half the cylinder's factor because it multiplies the sum of both radii: with both at 10 the step
// is about 0.628, as for a cylinder of radius 10.
constexpr double kStepFactor = 0.031415926535;
/// Radii closer than this make the standing cone its flat top.
constexpr double kSameRadii = 1e-9;

} // namespace

// Sets d to s raised to the cone, never lowered. For a standing cone neither the outer radius nor
// the sector is tested here, so callers must first make sure that s is over it.
void CSurfaceWrapper::ConeHeightAt(const VX_Point& s, const CCone& cone, VX_Point& d)
{
    const VX_Point C = cone.Position();
    const double R = cone.BottomRadius(), r = cone.TopRadius(), h = cone.Height();
    d = s;
    if (cone.IsVertical()) {
        const double rho = s.DistanceTo2D(C);
        // The flat top is the default and covers everything up to r. Outside it the height falls
        // evenly to the base: with R = 10, r = 4 and h = 12, a distance of 7 gives 12 * 3 / 6 = 6.
        // Nearly equal radii keep the top height, which avoids dividing by almost zero.
        double z = C.z + h;
        if (rho > r && std::abs(R - r) >= kSameRadii)
            z = C.z + h * std::abs(rho - R) / (R - r);
        d.z = std::max(s.z, z);
        return;
    }
    // The radius below is interpolated by dividing by h; a lying cone without length leaves the
    // point as it came.
    if (!(h > 0.0))
        return;
    const VX_Point P1 = C + cone.Axis().GetNormal() * h;
    const VX_Point F = VX_Point::PtPerpendicular(s, C, P1);
    // Radius of the cone at the foot of s: R at C, r at P1. With R = 10 and r = 4, a quarter of
    // the way along gives 8.5.
    const double Rt = R + (r - R) * F.DistanceTo2D(C) / h;
    const double root = SurfaceProject::RimRoot(Rt, s.DistanceTo2D(F));
    const double sign = cone.StartAngle() > kBelowAxis ? -1.0 : 1.0;
    if (root >= 0.0)
        d.z = std::max(s.z, C.z + sign * root);
}

// x and y bound the piece to be added, while p and q are the ends of the whole segment and matter
// only for the flat pieces of a standing cone.
void CSurfaceWrapper::SampleSegmentOnCone(const VX_Point& x, const VX_Point& y, const CCone& cone,
                                          std::vector<VX_Point>& chain, bool includeStart, const VX_Point& p,
                                          const VX_Point& q) const
{
    const double R = cone.BottomRadius(), r = cone.TopRadius();
    if (cone.IsVertical()) {
        // The ends of a piece may lie on the sector's border, where rounding could put them on
        // either side; the middle of a piece cut at the border is clear of it.
        const VX_Point mid = x + (y - x) * 0.5;
        if (!IsPointInDiskSector(mid, cone.Position(), R, cone.StartAngle() * SurfaceAngles::DegToRad,
                                 cone.EndAngle() * SurfaceAngles::DegToRad)) {
            // A flat piece adds both its ends whatever includeStart says.
            chain.push_back(SurfaceProject::Flat(p, q, x));
            chain.push_back(SurfaceProject::Flat(p, q, y));
            return;
        }
    }
    const double d = x.DistanceTo2D(y);
    double step = std::max((R + r) * kStepFactor, MinStep);
    if (d / step > MaxSamples)
        step = d / MaxSamples;
    VX_Point raised;
    // The last sample stays more than half a step short of y, so no sliver is left before the end;
    // a piece without plan length skips the loop and adds only its raised y.
    if (d > 0.0)
        for (double t = includeStart ? 0.0 : step; t < d - 0.5 * step; t += step) {
            ConeHeightAt(x + (y - x) * (t / d), cone, raised);
            chain.push_back(raised);
        }
    ConeHeightAt(y, cone, raised);
    chain.push_back(raised);
}

void CSurfaceWrapper::ProjectSegmentOnCone(const VX_Point& a, const VX_Point& b, const CSurfaceRegion& region,
                                           int continuation, std::vector<VX_Point>& chain)
{
    const auto& cone = static_cast<const CCone&>(*region.GetSurface());
    if (!cone.IsVertical()) {
        const auto& outline = region.GetOutline();
        SurfaceProject::ProjectByCases(
            a, b, continuation == 0, false,
            [&](const VX_Point& p) { return IsPointInConvexPolygon(p, outline); },
            [&](const VX_Point& p, const VX_Point& q, std::vector<VX_Point>& out) {
                return CountSegmentPolygonCrossings(p, q, outline, out);
            },
            [&](const VX_Point& x, const VX_Point& y, bool start) {
                // A lying cone does not use a and b in the sampler; they are passed because the
                // signature needs them.
                SampleSegmentOnCone(x, y, cone, chain, start, a, b);
            },
            [](const VX_Point&) {}, m_crossings, chain);
        return;
    }
    // Standing: cut at every crossing of the sector's border; each piece is raised or kept
    // flat by where its middle lies.
    const VX_Point C = cone.Position();
    // The sector tests take radians, whereas the check for the lower half of a lying cone compares
    // the angles in degrees.
    const double a1 = cone.StartAngle() * SurfaceAngles::DegToRad,
                 a2 = cone.EndAngle() * SurfaceAngles::DegToRad;
    const bool aIn = IsPointInDiskSector(a, C, cone.BottomRadius(), a1, a2);
    const bool bIn = IsPointInDiskSector(b, C, cone.BottomRadius(), a1, a2);
    std::vector<VX_Point>& e = m_crossings;
    const int n = IntersectSegmentWithDiskSector(a, b, C, cone.TopRadius(), cone.BottomRadius(), a1, a2, e);
    // Every crossing, the radial ones too, ends a piece at the segment's own height.
    for (int i = 0; i < n; ++i)
        e[i].z = SurfaceProject::FlatHeight(a, b, e[i]);
    // Without a crossing the segment is raised only if both ends are inside; if rounding puts just
    // one of them inside, it keeps its own height.
    if (n == 0) {
        if (aIn && bIn) {
            VX_Point raised;
            ConeHeightAt(a, cone, raised);
            chain.push_back(raised);
            ConeHeightAt(b, cone, raised);
            chain.push_back(raised);
        } else {
            chain.push_back(a);
            chain.push_back(b);
        }
        return;
    }
    // Only the first n entries are used, copied out of the shared buffer so that the pieces no
    // longer depend on it.
    const std::vector<VX_Point> cuts(e.begin(), e.begin() + n);
    // Only the first run is asked for its start, as later pieces begin where the one before ended.
    // After a flat lead-in it is still true, so the raised cut can follow the flat one and form a
    // vertical step.
    bool includeStart = true;
    auto run = [&](const VX_Point& x, const VX_Point& y) {
        SampleSegmentOnCone(x, y, cone, chain, includeStart, a, b);
        includeStart = false;
    };
    // When a lies on the first cut there is no lead-in, and adding one would give a piece without
    // length. With a and b both outside and two cuts, the chain is a, first cut, the run between
    // the cuts, last cut, b.
    if (!a.IsSamePoint(cuts.front())) {
        if (aIn) {
            run(a, cuts.front());
        } else {
            chain.push_back(a);
            chain.push_back(cuts.front());
        }
    }
    // n cuts bound n - 1 inner pieces, so a single cut gives none and only the lead-in and the
    // tail remain.
    for (int i = 0; i + 1 < n; ++i)
        run(cuts[i], cuts[i + 1]);
    // Mirror of the lead-in: a segment ending on the last cut has no tail.
    if (!b.IsSamePoint(cuts.back())) {
        if (bIn) {
            run(cuts.back(), b);
        } else {
            chain.push_back(cuts.back());
            chain.push_back(b);
        }
    }
}
