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

constexpr double kBelowAxis = 179.99999999;
/// Radii closer than this make the standing cone its flat top.
constexpr double kSameRadii = 1e-9;

} // namespace

void CSurfaceWrapper::ConeHeightAt(const VX_Point& s, const CCone& cone, VX_Point& d)
{
    const VX_Point C = cone.Position();
    const double R = cone.BottomRadius(), r = cone.TopRadius(), h = cone.Height();
    d = s;
    if (cone.IsVertical()) {
        const double rho = s.DistanceTo2D(C);
        double z = C.z + h;
        if (rho > r && std::abs(R - r) >= kSameRadii)
            z = C.z + h * std::abs(rho - R) / (R - r);
        d.z = std::max(s.z, z);
        return;
    }
    if (!(h > 0.0))
        return;
    const VX_Point P1 = C + cone.Axis().GetNormal() * h;
    const VX_Point F = VX_Point::PtPerpendicular(s, C, P1);
    const double Rt = R + (r - R) * F.DistanceTo2D(C) / h;
    const double root = SurfaceProject::RimRoot(Rt, s.DistanceTo2D(F));
    const double sign = cone.StartAngle() > kBelowAxis ? -1.0 : 1.0;
    if (root >= 0.0)
        d.z = std::max(s.z, C.z + sign * root);
}

// Until its projection lands, a cone keeps the segment flat.
void CSurfaceWrapper::ProjectSegmentOnCone(const VX_Point& a, const VX_Point& b, const CSurfaceRegion&, int,
                                           std::vector<VX_Point>& chain)
{
    chain.push_back(a);
    chain.push_back(b);
}
