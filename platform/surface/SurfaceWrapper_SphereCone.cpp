// The closed forms of a sphere and of a cone, standing or lying: flat distances become arc
// lengths on the surface; paths leaving the wrapped region step down to their flat height.

#include "SurfaceWrapper.h"

#include "Cone.h"
#include "Sphere.h"
#include "SurfacePrimitives.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDeg = SurfaceAngles::DegToRad;
// Just under kHalfPi, so the wrapped disk ends before the quarter turn, beyond which the sine in
// MapPointOnSphere shrinks again and would fold the path back inward.
constexpr double kSphereLimit = 1.57079632675;
constexpr double kHalfPi = 1.5707963267948966;
// Radians of arc per step: 25 steps lead from the pole to the equator, as 25 * 0.0628 is about
// 1.571.
constexpr double kSphereStep = 0.06283185307;
constexpr double kConeStep = 0.02;
// A step landing this close to the end is dropped, since the mapped end point follows anyway and
// would nearly repeat it.
constexpr double kEndMargin = 1e-5;
constexpr double kCoincident = 1e-8;

// Moves the line's contents out, so the caller must not use it afterwards. Even an empty line is
// pushed, which keeps one output per source, in source order.
void Finish(VX_Polyline& line, VX_PolylineList& out)
{
    RemoveDuplicatePoints(&line);
    RemoveCollinearPoints(&line);
    out.push_back(std::move(line));
}

double SlantLength(const CCone& cone)
{
    const double dr = cone.BottomRadius() - cone.TopRadius();
    return std::sqrt(dr * dr + cone.Height() * cone.Height());
}

/// Appends map(a + V k) for the steps strictly before b's end margin, then map(b).
template <class Map>
void Subdivide(VX_Polyline& out, const VX_Point& a, const VX_Point& b, double step, Map map)
{
    const double d = a.DistanceTo2D(b);
    if (d > 0.0) {
        // The floor keeps a tiny surface from giving a near-zero step; the cap then lengthens the
        // step on long segments to bound the number of points.
        step = std::max(step, CSurfaceWrapper::MinStep);
        if (d / step > CSurfaceWrapper::MaxSamples)
            step = d / CSurfaceWrapper::MaxSamples;
        const VX_Point V = (b - a) * (step / d);
        VX_Point P = a;
        // The start point is not added, because the caller's line already ends there. With d = 10
        // and step = 4 this adds the points at 4 and 8, and the end at 10 follows.
        for (double run = step; run < d - kEndMargin; run += step) {
            P += V;
            out.AddPoint(map(P));
        }
    }
    out.AddPoint(map(b));
}

/// A lying cone's frame: its position, its axis turned onto +Y.
struct ConeFrame
{
    VX_Point origin;
    double turn = 0.0; ///< local to world, radians about the origin

    explicit ConeFrame(const CCone& cone) : origin(cone.Position())
    {
        const VX_Point& d = cone.Axis();
        // An axis along +X gives 0 - pi/2, the turn that carries +Y onto +X; ToLocal applies its
        // opposite.
        turn = std::atan2(d.y, d.x) - std::atan2(1.0, 0.0);
        if (std::abs(turn) < 1e-15)
            turn = 0.0;
    }
    VX_Point ToLocal(VX_Point p) const
    {
        if (turn != 0.0)
            p.Rotate(origin, -turn, 0);
        return p;
    }
    VX_Point ToWorld(VX_Point p) const
    {
        if (turn != 0.0)
            p.Rotate(origin, turn, 0);
        return p;
    }
};

/// The developed lying cone in its own frame.
struct LyingCone
{
    double H, S, S1;
    VX_Point apex;

    explicit LyingCone(const CCone& cone)
    {
        const double r1 = cone.TopRadius(), r2 = cone.BottomRadius();
        // Height of the full cone up to its apex, by similar triangles; needs r1 below r2. With r1
        // = 1.5, r2 = 3 and a height of 2, H = 4, S = 5 and S1 = 2.5.
        H = cone.Height() / (1.0 - r1 / r2);
        S = std::sqrt(r2 * r2 + H * H);
        S1 = r1 / r2 * S;
        const VX_Point& p = cone.Position();
        // Unrolled flat, the base rim is an arc of radius S about this point and passes through
        // the cone's position; the top rim is the arc of radius S1.
        apex = VX_Point(p.x, p.y + S, p.z);
    }
};

/// One step of the cone walk from prev to cur, with the n crossings X between them ordered from
/// prev: every piece between crossings is wrapped; where the path leaves or enters the region it
/// steps between its flat height and the surface.
template <class Map, class Wrap>
void WalkConeStep(VX_Polyline& line, const VX_Point& prev, const VX_Point& cur, bool prevInside, bool inside,
                  const std::vector<VX_Point>& X, int n, Map map, Wrap wrap)
{
    if (n == 0) {
        if (inside && prevInside)
            wrap(prev, cur);
        else
            line.AddPoint(cur);
        return;
    }
    // Keeps the mapped XY but takes the height from the flat path, so the step to or from the
    // surface is purely vertical. With prev.z = 5, cur.z = 0, a length of 10 and a crossing 4 from
    // prev, the height is 5 - 4 * 5 / 10 = 3.
    auto flatAt = [&](const VX_Point& at) {
        VX_Point f = map(at);
        const double length = prev.DistanceTo2D(cur);
        f.z = prev.z + (length > 0.0 ? prev.DistanceTo2D(at) * (cur.z - prev.z) / length : 0.0);
        return f;
    };
    // A crossing that coincides with prev leaves no piece to wrap before it.
    if (!prev.IsSamePoint(X[0])) {
        if (prevInside) {
            wrap(prev, X[0]);
        } else {
            line.AddPoint(flatAt(X[0]));
            line.AddPoint(map(X[0]));
        }
    }
    // A piece between two crossings may still lie outside a lying cone's region; WrapSegmentOnCone
    // decides that by its midpoint.
    for (int k = 0; k + 1 < n; ++k)
        wrap(X[k], X[k + 1]);
    if (!cur.IsSamePoint(X[n - 1])) {
        if (inside) {
            wrap(X[n - 1], cur);
        } else {
            // The surface point of this crossing already ends the line, so only the vertical step
            // and the flat target remain.
            line.AddPoint(flatAt(X[n - 1]));
            line.AddPoint(cur);
        }
    }
}

} // namespace

// Reads the flat distance from the centre as arc length from the pole, which is the top, or the
// bottom when the sphere is wrapped inside; p.z is ignored. With r = 10 and d = 5.236, theta is 30
// degrees, so the point lands 5 from the axis and 8.66 above or below the centre.
VX_Point CSurfaceWrapper::MapPointOnSphere(const VX_Point& p, const CSphere& sphere)
{
    const VX_Point& C = sphere.Centre();
    const double r = sphere.Radius();
    const double s = sphere.IsInside() ? -1.0 : 1.0;
    const double d = p.DistanceTo2D(C);
    // At the pole the direction is undefined and rho / d below would divide by zero.
    if (d < kCoincident)
        return VX_Point(C.x, C.y, C.z + s * r);
    const double theta = d / r;
    const double rho = r * std::sin(theta);
    return VX_Point(C.x + (p.x - C.x) * rho / d, C.y + (p.y - C.y) * rho / d, C.z + s * r * std::cos(theta));
}

void CSurfaceWrapper::WrapSegmentOnSphere(VX_Polyline& out, const VX_Point& a, const VX_Point& b,
                                          const CSphere& sphere)
{
    Subdivide(out, a, b, sphere.Radius() * kSphereStep,
              [&](const VX_Point& p) { return MapPointOnSphere(p, sphere); });
}

void CSurfaceWrapper::WrapPolylinesOnSphere(const VX_PolylineList& in, const CSphere& sphere,
                                            VX_PolylineList& out)
{
    const VX_Point& C = sphere.Centre();
    const double r = sphere.Radius();
    const double s = sphere.IsInside() ? -1.0 : 1.0;
    const double limit = r * kSphereLimit;
    // A crossing of the limit circle, on the equator.
    auto edge = [&](const VX_Point& X) {
        const double d0 = X.DistanceTo2D(C);
        if (d0 < kCoincident)
            return VX_Point(C.x, C.y, C.z + s * r);
        // Places the crossing at the full radius r, with a height that falls linearly to the
        // centre's level at a quarter turn; at the limit circle almost nothing of it is left.
        return VX_Point(C.x + (X.x - C.x) * r / d0, C.y + (X.y - C.y) * r / d0,
                        C.z + s * r * (1.0 - d0 / (r * kHalfPi)));
    };
    // The sphere's flat level is z = 0: the path first reaches the crossing's XY there, then moves
    // vertically onto the surface.
    auto enter = [](VX_Polyline& line, VX_Point q) {
        if (std::abs(q.z) > 0.0) {
            VX_Point flat = q;
            flat.z = 0.0;
            line.AddPoint(flat);
        }
        line.AddPoint(q);
    };
    // Works from the last point of the line, so the piece up to the exit must be wrapped before
    // this is called.
    auto leave = [](VX_Polyline& line) {
        if (!line.IsEmpty() && std::abs(line.Back().z) > 0.0) {
            VX_Point flat = line.Back();
            flat.z = 0.0;
            line.AddPoint(flat);
        }
    };
    VX_Point X[2];
    for (const VX_Polyline& source : in) {
        VX_Polyline line;
        bool first = true, prevInside = false;
        VX_Point prev;
        for (const VX_Point& cur : source.Points()) {
            const bool inside = IsPointWithinDistance(cur, C, limit);
            if (first) {
                line.AddPoint(inside ? MapPointOnSphere(cur, sphere) : cur);
                first = false;
            } else if (inside && prevInside) {
                WrapSegmentOnSphere(line, prev, cur, sphere);
            } else if (inside) {
                // Within the inside test's margin the search may find no crossing: enter here.
                const VX_Point at = IntersectSegmentWithCircle(prev, cur, C, limit, X) > 0 ? X[0] : cur;
                enter(line, edge(at));
                WrapSegmentOnSphere(line, at, cur, sphere);
            } else if (prevInside) {
                // Without a crossing the path leaves at prev itself, and the zero-length wrap just
                // repeats its mapped point, which Finish can remove.
                const VX_Point at = IntersectSegmentWithCircle(prev, cur, C, limit, X) > 0 ? X[0] : prev;
                WrapSegmentOnSphere(line, prev, at, sphere);
                leave(line);
                line.AddPoint(cur);
            } else {
                // Both ends lie outside, yet the segment may cut through the disk. A single
                // touching point wraps nothing.
                if (IntersectSegmentWithCircle(prev, cur, C, limit, X) == 2) {
                    enter(line, edge(X[0]));
                    WrapSegmentOnSphere(line, X[0], X[1], sphere);
                    leave(line);
                }
                line.AddPoint(cur);
            }
            // Keeps the flat point, not the mapped one: the next crossing search and subdivision
            // measure in the flat plane.
            prev = cur;
            prevInside = inside;
        }
        Finish(line, out);
    }
}

void CSurfaceWrapper::MapPointOnVerticalCone(const VX_Point& p, const CCone& cone, VX_Point& result) const
{
    const VX_Point& C = cone.Position();
    const double r1 = cone.TopRadius(), r2 = cone.BottomRadius(), h = cone.Height();
    const double d = p.DistanceTo2D(C);
    result = p;
    // Within the top radius the point stays on the flat top, with XY unchanged. This also covers d
    // = 0 before the division by d.
    if (d < r1 + kCoincident) {
        result.z = C.z + h;
        return;
    }
    // Distance beyond the top rim is measured along the slope. With r1 = 2, r2 = 5, h = 4 the
    // slant is 5, so d = 4.5 gives t = 0.5, radius 3.5 and height 2 above the base; d = 7 reaches
    // the bottom rim.
    const double t = (d - r1) / SlantLength(cone);
    const double f = (r1 + (r2 - r1) * t) / d;
    result.x = C.x + (p.x - C.x) * f;
    result.y = C.y + (p.y - C.y) * f;
    result.z = C.z + (1.0 - t) * h;
}

// Expects p in the cone's local frame, and m_coneSign already set by LyingConeWindow to choose the
// upper or lower half.
void CSurfaceWrapper::MapPointOnLyingCone(const VX_Point& p, const CCone& cone, VX_Point& result) const
{
    const LyingCone lc(cone);
    const VX_Point& A = lc.apex;
    const double d = p.DistanceTo2D(A);
    result = p;
    if (d < kCoincident) {
        result.x = A.x;
        result.y = cone.Position().y + lc.H;
        result.z = A.z;
        return;
    }
    const double rho = d * cone.BottomRadius() / lc.S;
    // The flat angle from the cone's axis grows by S / r2, which keeps arc length: with r2 = 3 and
    // S = 5, a flat angle of 0.3 becomes 0.5 around the cone. The clamp guards asin against a
    // ratio rounded past 1.
    const double psi = std::asin(std::clamp((p.x - A.x) / d, -1.0, 1.0)) * d / rho;
    result.x = A.x + rho * std::sin(psi);
    result.y = (A.y - lc.S) + (lc.S - d) * lc.H / lc.S;
    result.z = A.z + m_coneSign * rho * std::cos(psi);
}

// Adds the points after a, up to and including b's; coincident ends add nothing. The radii and
// angles matter only to a lying cone, where rOut must be the full slant S because the apex is
// rebuilt from it.
void CSurfaceWrapper::WrapSegmentOnCone(VX_Polyline& out, const VX_Point& a, const VX_Point& b,
                                        const CCone& cone, double rIn, double rOut, double a1, double a2)
{
    if (a.DistanceTo2D(b) < kCoincident)
        return;
    const double step = kConeStep * (SlantLength(cone) + cone.TopRadius());
    VX_Point q;
    if (cone.IsVertical()) {
        Subdivide(out, a, b, step, [&](const VX_Point& p) {
            MapPointOnVerticalCone(p, cone, q);
            return q;
        });
        return;
    }
    auto map = [&](const VX_Point& p) {
        MapPointOnLyingCone(p, cone, q);
        return q;
    };
    // A chord can cut across the inner arc, outside the region; its midpoint reveals this, and
    // such a piece goes straight to b's mapped point.
    const VX_Point M = (a + b) * 0.5;
    const VX_Point& P = cone.Position();
    if (IsPointInSector(M, VX_Point(P.x, P.y + rOut, P.z), rIn, rOut, a1, a2))
        Subdivide(out, a, b, step, map);
    else
        out.AddPoint(map(b));
}

// Turns the cone's angle range in degrees into the flat sector about the apex, centred on the
// direction from apex to base. With r2 = 3 and S = 5, half a turn unrolls to 108 degrees, so 0 to
// 180 becomes 216 to 324. Angles run backwards, hence the end gives aLo.
void CSurfaceWrapper::LyingConeWindow(const CCone& cone, double& aLo, double& aHi)
{
    const LyingCone lc(cone);
    const double r2 = cone.BottomRadius();
    const double beta = r2 * 3.141592653589793 / lc.S;
    const double c = 0.5 * beta + 4.71238898038469;
    const double start = cone.StartAngle(), end = cone.EndAngle();
    // One call covers one half of the cone: a range starting in the first half is cut at 180, a
    // later one is shifted down by 180 and mirrored to the lower side through m_coneSign.
    if (start < 180.00000001) {
        const double e = std::min(end, 180.0);
        aLo = c - e * r2 * kDeg / lc.S;
        aHi = c - start * r2 * kDeg / lc.S;
        m_coneSign = 1.0;
    } else {
        aLo = c - (end - 180.0) * r2 * kDeg / lc.S;
        aHi = c - (start - 180.0) * r2 * kDeg / lc.S;
        m_coneSign = -1.0;
    }
}

void CSurfaceWrapper::WrapPolylinesOnCone(const VX_PolylineList& in, const CCone& cone, VX_PolylineList& out)
{
    if (!cone.IsVertical()) {
        WrapPolylinesOnLyingCone(in, cone, out);
        return;
    }
    const VX_Point& C = cone.Position();
    // R is the flat radius that reaches the bottom rim: the top disk's radius plus the slope's
    // length.
    const double r1 = cone.TopRadius(), R = SlantLength(cone) + r1;
    const double a1 = cone.StartAngle() * kDeg, a2 = cone.EndAngle() * kDeg;
    // The member buffer is reused for each step's crossings, so they hold only until the next
    // search.
    std::vector<VX_Point>& X = m_crossings;
    auto walkOne = [&](const VX_Polyline& source, VX_Polyline& line) {
        bool first = true, prevInside = false;
        VX_Point prev;
        VX_Point q;
        auto map = [&](const VX_Point& p) {
            MapPointOnVerticalCone(p, cone, q);
            return q;
        };
        auto wrap = [&](const VX_Point& a, const VX_Point& b) {
            WrapSegmentOnCone(line, a, b, cone, r1, cone.BottomRadius(), a1, a2);
        };
        for (const VX_Point& cur : source.Points()) {
            const bool inside = IsPointInDiskSector(cur, C, R, a1, a2);
            if (first) {
                line.AddPoint(inside ? map(cur) : cur);
                first = false;
            } else {
                // Crossings of the top rim r1 count too, which puts a vertex where the flat top
                // breaks into the slope.
                const int n = IntersectSegmentWithDiskSector(prev, cur, C, r1, R, a1, a2, X);
                WalkConeStep(line, prev, cur, prevInside, inside, X, n, map, wrap);
            }
            prev = cur;
            prevInside = inside;
        }
    };
    for (const VX_Polyline& source : in) {
        VX_Polyline line;
        walkOne(source, line);
        Finish(line, out);
    }
}

void CSurfaceWrapper::WrapPolylinesOnLyingCone(const VX_PolylineList& in, const CCone& cone,
                                               VX_PolylineList& out)
{
    double aLo = 0.0, aHi = 0.0;
    // Must run before any mapping, since it also sets m_coneSign.
    LyingConeWindow(cone, aLo, aHi);
    const LyingCone lc(cone);
    const ConeFrame frame(cone);
    std::vector<VX_Point>& X = m_crossings;
    for (const VX_Polyline& source : in) {
        VX_Polyline line;
        bool first = true, prevInside = false;
        VX_Point prev, q;
        auto map = [&](const VX_Point& p) {
            MapPointOnLyingCone(p, cone, q);
            return q;
        };
        auto wrap = [&](const VX_Point& a, const VX_Point& b) {
            WrapSegmentOnCone(line, a, b, cone, lc.S1, lc.S, aLo, aHi);
        };
        for (const VX_Point& world : source.Points()) {
            const VX_Point cur = frame.ToLocal(world);
            const bool inside = IsPointInSector(cur, lc.apex, lc.S1, lc.S, aLo, aHi);
            if (first) {
                line.AddPoint(inside ? map(cur) : cur);
                first = false;
            } else {
                const int n = IntersectSegmentWithAnnularSector(prev, cur, lc.apex, lc.S1, lc.S, aLo, aHi, X);
                WalkConeStep(line, prev, cur, prevInside, inside, X, n, map, wrap);
            }
            prev = cur;
            prevInside = inside;
        }
        // The whole line, flat points included, was built in the local frame, so it is turned back
        // once, after the walk.
        if (frame.turn != 0.0)
            for (VX_Point& p : line.Points())
                p = frame.ToWorld(p);
        Finish(line, out);
    }
}
