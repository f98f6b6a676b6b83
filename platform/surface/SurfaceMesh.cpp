/*
 * Geometry shared by the surfaces: points on a cylinder or cone, their mesh and box, sampled
 * angles and the check of an axis. RevolvedPoint is the common ground: DrawRevolved and
 * AddRevolvedToBox both place their rims with it, so picture and box agree on what an angle means.
 * It expects a unit axis, which is what PlanAxis delivers.
 */
#include "SurfaceMesh.h"

#include "Entity.h"
#include "VX_Opengl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace SurfaceMesh {

// The level unit vector at right angles to the axis, where angle 0 lies: axis +Y gives +X. A
// vertical axis has no such single direction and gets +X.
CPoint3D AcrossAxis(const CPoint3D& axis)
{
    const double l = std::hypot(axis.x, axis.y);
    if (l <= 0.0)
        return {1.0, 0.0, 0.0};
    return {axis.y / l, -axis.x / l, 0.0};
}

std::vector<double> SampleAngles(double startDeg, double endDeg, double stepDeg)
{
    const double span = endDeg - startDeg;
    const double steps = std::ceil(std::abs(span) / stepDeg);
    // From 0 to 90 in steps of 5 this gives 18 steps and so 19 angles, both ends included. The cap
    // is applied before the cast, so a huge span cannot overflow the int.
    const int n = steps >= 1.0 ? static_cast<int>(std::min(steps, 720.0)) : 1; // NaN too
    std::vector<double> a;
    a.reserve(n + 1);
    for (int i = 0; i <= n; ++i)
        a.push_back(startDeg + span * i / n);
    return a;
}

std::vector<double> ExtremeAngles(double startDeg, double endDeg)
{
    std::vector<double> a{startDeg, endDeg};
    const double lo = std::min(startDeg, endDeg), hi = std::max(startDeg, endDeg);
    if (hi - lo > 720.0)
        return {0.0, 90.0, 180.0, 270.0};
    // Counted, so that angles too large for a step of 90 to change them still end.
    const double first = std::ceil(lo / 90.0);
    // A window of 720 degrees holds at most nine multiples of 90, so ten rounds suffice. From 30
    // to 200, first is 1 and the loop adds 90 and 180.
    for (int k = 0; k < 10 && (first + k) * 90.0 <= hi; ++k)
        a.push_back((first + k) * 90.0);
    return a;
}

CPoint3D RevolvedPoint(const CPoint3D& p, const CPoint3D& axis, double h, double r0, double r1, double aDeg,
                       double t)
{
    const CPoint3D w = AcrossAxis(axis);
    const CPoint3D v = VX_Point::Cross(w, axis);
    // The radius changes evenly along the axis: r0 10, r1 4 and h 20 give 8.5 at t 5. Without a
    // height it stays r0, which avoids dividing by zero.
    const double r = h > 0.0 ? r0 + (r1 - r0) * t / h : r0;
    const double a = aDeg * SurfaceAngles::DegToRad;
    return p + axis * t + (w * std::cos(a) + v * std::sin(a)) * r;
}

void AddQuad(std::vector<CPoint3D>& tri, const CPoint3D& p0, const CPoint3D& p1, const CPoint3D& p2,
             const CPoint3D& p3)
{
    // Two triangles sharing the diagonal p0 to p2, so the corners must be passed in order round
    // the quad.
    tri.insert(tri.end(), {p0, p1, p2, p0, p2, p3});
}

void DrawRevolved(VX_Opengl* gl, const CPoint3D& p, const CPoint3D& axis, double h, double r0, double r1,
                  double startDeg, double endDeg)
{
    const std::vector<double> angles = SampleAngles(startDeg, endDeg, 5.0);
    std::vector<CPoint3D> nearRim, farRim, tri;
    for (double a : angles) {
        nearRim.push_back(RevolvedPoint(p, axis, h, r0, r1, a, 0.0));
        farRim.push_back(RevolvedPoint(p, axis, h, r0, r1, a, h));
    }
    for (std::size_t i = 0; i + 1 < angles.size(); ++i)
        AddQuad(tri, nearRim[i], farRim[i], farRim[i + 1], nearRim[i + 1]);
    gl->DrawTriangles(tri);
    gl->DrawPolyline(nearRim, false);
    gl->DrawPolyline(farRim, false);
}

void AddRevolvedToBox(CBox3D& box, const CPoint3D& p, const CPoint3D& axis, double h, double r0, double r1,
                      double startDeg, double endDeg)
{
    // Each coordinate of a rim, W_k cos a + V_k sin a, peaks at atan2(V_k, W_k) and half a turn on.
    const CPoint3D w = AcrossAxis(axis);
    const CPoint3D v = VX_Point::Cross(w, axis);
    // The window's ends always count, since a narrow window may contain no peak. The two rims are
    // enough, because the lines joining them are straight.
    std::vector<double> angles{startDeg, endDeg};
    const double lo = std::min(startDeg, endDeg), hi = std::max(startDeg, endDeg);
    for (auto [wk, vk] : {std::pair{w.x, v.x}, std::pair{w.y, v.y}, std::pair{w.z, v.z}}) {
        const double peak = std::atan2(vk, wk) / SurfaceAngles::DegToRad;
        if (hi - lo > 720.0) {
            angles.insert(angles.end(), {peak, peak + 180.0});
            continue;
        }
        // The first peak inside the window: for z with axis +Y the peak is 90, so a window from 0
        // to 180 gives ceil(-0.5) = 0 and adds 90; the next, 270, lies outside.
        const double first = std::ceil((lo - peak) / 180.0);
        for (int k = 0; k < 6 && peak + (first + k) * 180.0 <= hi; ++k)
            angles.push_back(peak + (first + k) * 180.0);
    }
    for (double a : angles) {
        box.Add(RevolvedPoint(p, axis, h, r0, r1, a, 0.0));
        box.Add(RevolvedPoint(p, axis, h, r0, r1, a, h));
    }
}

bool PlanAxis(const CPoint3D& v, CPoint3D& unit)
{
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        return false;
    // Scaled by its largest component first, so that tiny and huge vectors keep their precision.
    const double m = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
    if (!(m > 0.0))
        return false;
    const CPoint3D w = v / m;
    const double l = w.GetLength();
    // A unit vector stays as it is, so that a saved axis reads back bit for bit.
    const CPoint3D u =
        std::abs(v.GetLength() - 1.0) <= 4 * std::numeric_limits<double>::epsilon() ? v : w / l;
    // Refuses directions that are vertical or nearly so, whose plan direction would be mostly
    // rounding. The output is written only after this test.
    if (std::hypot(u.x, u.y) < 1e-8)
        return false;
    unit = u;
    return true;
}

} // namespace SurfaceMesh

namespace SurfaceMesh {

// Turns p about c in plan by k quarter turns, using only sums and sign changes, so no sine or
// cosine brings in rounding. The double remainder also brings negative k into 0 to 3: -1 becomes
// 3. With c at (1, 0), point (3, 0) goes to (1, 2) for k 1 and to (1, -2) for k -1.
CPoint3D QuarterTurn(const CPoint3D& p, const CPoint3D& c, long long k)
{
    const double dx = p.x - c.x, dy = p.y - c.y;
    switch (((k % 4) + 4) % 4) {
    case 1:
        return {c.x - dy, c.y + dx, p.z};
    case 2:
        return {c.x - dx, c.y - dy, p.z};
    case 3:
        return {c.x + dy, c.y - dx, p.z};
    default:
        return p;
    }
}

} // namespace SurfaceMesh
