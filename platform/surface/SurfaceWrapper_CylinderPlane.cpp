// The closed forms of a cylinder lying on its side and of an inclined plane: a developed plan
// outline, flat points inside it mapped onto the surface, boundary steps where a path crosses it.

#include "SurfaceWrapper.h"

#include "Cylinder.h"
#include "InclinedPlane.h"
#include "SurfacePrimitives.h"

#include <cmath>

namespace {

constexpr double kQuarter = SurfaceAngles::QuarterTurn;
constexpr double kDeg = SurfaceAngles::DegToRad;
// Sampling step as a share of the radius. Measured across the axis it is an angle in radians,
// about 3.6 degrees or 100 steps to a full turn.
constexpr double kStepFactor = 0.06283185307;

// Lets the wrapping loops treat a segment that starts on the border as starting inside, so no
// border step is added there. The outline must be closed, or its last side is not tested.
bool OnOutlineEdge(const VX_Point& p, const std::vector<VX_Point>& outline)
{
    for (std::size_t i = 0; i + 1 < outline.size(); ++i)
        if (p.IsOnLine(outline[i], outline[i + 1]))
            return true;
    return false;
}

VX_Point Rounded(VX_Point p)
{
    p.RoundingUp(6);
    return p;
}

// The wrapping loops may add the same point twice, for instance at a crossing that is also a
// vertex; the repeats are removed here. The line is moved out, so the caller must not use it
// afterwards.
void Finish(VX_Polyline& line, VX_PolylineList& out)
{
    RemoveDuplicatePoints(&line);
    RemoveCollinearPoints(&line);
    out.push_back(std::move(line));
}

} // namespace

void CSurfaceWrapper::ClearOutline()
{
    // Only the outline goes. m_cylinderSign and m_slopeFactor keep their last values until a Build
    // method sets them.
    m_outline.clear();
    m_outline.shrink_to_fit();
}

void CSurfaceWrapper::BuildCylinderOutline(const CCylinder& cylinder, std::vector<VX_Point>& outline)
{
    const VX_Point A = cylinder.Position();
    const VX_Point D = cylinder.Axis().GetNormal();
    VX_Point W = D;
    W.Rotate(VX_Point(), -kQuarter, 0);
    // W points across the axis with the radius as its length, so W times an angle in radians is an
    // offset equal to the arc length.
    W = W * cylinder.Radius();

    const double start = cylinder.StartAngle(), end = cylinder.EndAngle();
    // Angles are turned to count from the top of the cylinder, where the offset is 0. A range of 0
    // to 180 degrees becomes +90 to -90, a strip reaching a quarter circumference to each side of
    // the axis.
    double a1 = kQuarter - start * kDeg;
    double a2 = kQuarter - end * kDeg;
    m_cylinderSign = 1.0;
    if (end > 180.0) {
        // A flat path can cover one side only. A range that starts at 180 or later is mirrored to
        // the lower side: 200 to 300 becomes offsets of 30 and -70 degrees. The limit just under
        // 180 lets a start with a rounding error count as 180.
        if (start > 179.99999999) {
            a1 = kQuarter - (360.0 - end) * kDeg;
            a2 = kQuarter - (360.0 - start) * kDeg;
            m_cylinderSign = -1.0;
        } else {
            // A range that begins on the upper side and runs past 180 is cut there: 90 to 270
            // wraps just 90 to 180.
            a2 = -kQuarter;
        }
    }
    const VX_Point along = D * cylinder.Height();
    outline.push_back(A + W * a1);
    outline.push_back(A + along + W * a1);
    outline.push_back(A + along + W * a2);
    outline.push_back(A + W * a2);
    outline.push_back(A + W * a1);
}

void CSurfaceWrapper::MapPointOnCylinder(const VX_Point& p, const CCylinder& cylinder, VX_Point& result) const
{
    const VX_Point A = cylinder.Position();
    const VX_Point B = A + cylinder.Axis().GetNormal() * cylinder.Height();
    // The foot on the axis fixes the position along the cylinder, which wrapping does not change;
    // only the distance from the axis is bent into an arc.
    const VX_Point F = VX_Point::PtPerpendicular(p, A, B);
    const double d = p.DistanceTo2D(F);
    const double r = cylinder.Radius();
    // The flat distance becomes an arc of the same length. With radius 10 and distance 5 the angle
    // is 0.5, so the point ends 4.794 from the axis and 8.776 above it. The radius must not be
    // zero; BeginSingleSurface refuses such a cylinder.
    const double theta = d / r;
    result = p;
    // A point on the axis keeps its place in plan and skips a division of zero by zero.
    if (d > 0.0) {
        const double f = r * std::sin(theta) / d;
        result.x = F.x + (p.x - F.x) * f;
        result.y = F.y + (p.y - F.y) * f;
    }
    result.z = A.z + m_cylinderSign * r * std::cos(theta);
}

void CSurfaceWrapper::WrapSegmentOnCylinder(VX_Polyline& out, const VX_Point& a, const VX_Point& b,
                                            const CCylinder& cylinder, double step, bool includeStart) const
{
    const double L = a.DistanceTo2D(b);
    VX_Point mapped;
    if (L > 0.0) {
        // These limits bound the loop. A length of 1000 at the smallest step of 0.0001 would take
        // ten million samples, so the step grows to 0.001.
        step = std::max(step, MinStep);
        if (L / step > MaxSamples)
            step = L / MaxSamples;
        const VX_Point U = (b - a) / L;
        // Without includeStart the first sample lies one step on, because the caller already has
        // the start in the line.
        for (double t = includeStart ? 0.0 : step; t < L; t += step) {
            MapPointOnCylinder(a + U * t, cylinder, mapped);
            out.AddPoint(mapped);
        }
    }
    // The end is mapped from b itself, so rounding summed up in t cannot shift it; a segment of no
    // length in plan adds just this point.
    MapPointOnCylinder(b, cylinder, mapped);
    out.AddPoint(mapped);
}

void CSurfaceWrapper::WrapPolylinesOnCylinder(const VX_PolylineList& in, const CCylinder& cylinder,
                                              VX_PolylineList& out)
{
    const double step = cylinder.Radius() * kStepFactor;
    std::vector<VX_Point>& X = m_crossings;
    // Adds the wrapped place of a crossing at height 0. Next to the same place on the surface it
    // makes the vertical step between the flat path and the cylinder.
    auto boundary = [&](VX_Polyline& line, const VX_Point& at) {
        VX_Point q;
        MapPointOnCylinder(at, cylinder, q);
        q.z = 0.0;
        line.AddPoint(q);
    };
    for (const VX_Polyline& source : in) {
        VX_Polyline line;
        bool first = true, prevInside = false;
        VX_Point prev;
        for (const VX_Point& raw : source.Points()) {
            const VX_Point cur = Rounded(raw);
            const bool inside = IsPointInConvexPolygon(cur, m_outline);
            if (first) {
                VX_Point q = cur;
                if (inside)
                    MapPointOnCylinder(cur, cylinder, q);
                line.AddPoint(q);
                first = false;
            } else {
                // X is scratch refilled for each segment. The cases below rely on its crossings
                // running from prev towards cur.
                const int n = CountSegmentPolygonCrossings(prev, cur, m_outline, X);
                // The outline is convex, so a segment with both ends inside stays inside and needs
                // sampling only.
                if (inside && (prevInside || OnOutlineEdge(prev, m_outline))) {
                    WrapSegmentOnCylinder(line, prev, cur, cylinder, step, false);
                } else if (inside) {
                    // With no crossing there is no place for a step, so the point is added flat.
                    if (n == 0) {
                        line.AddPoint(cur);
                    } else {
                        boundary(line, X[0]);
                        WrapSegmentOnCylinder(line, X[0], cur, cylinder, step, true);
                    }
                } else if (prevInside) {
                    if (n > 0) {
                        // prev is already in the line and is added again here; Finish removes the
                        // repeat.
                        WrapSegmentOnCylinder(line, prev, X[0], cylinder, step, true);
                        boundary(line, X[0]);
                    }
                    line.AddPoint(cur);
                } else {
                    // Both ends are outside, but the segment may still pass over the cylinder. One
                    // crossing is only a touch and leaves the segment flat.
                    if (n >= 2) {
                        boundary(line, X[0]);
                        WrapSegmentOnCylinder(line, X[0], X[1], cylinder, step, true);
                        boundary(line, X[1]);
                    }
                    line.AddPoint(cur);
                }
            }
            prev = cur;
            prevInside = inside;
        }
        Finish(line, out);
    }
}

void CSurfaceWrapper::BuildInclinedPlaneOutline(const CInclinedPlane& plane, std::vector<VX_Point>& outline)
{
    const VX_Point c0 = plane.Corner0(), c1 = plane.Corner1();
    const double dx = c1.x - c0.x, dy = c1.y - c0.y, dz = c1.z - c0.z;
    // Leaves the outline empty, which BeginSingleSurface reports as a failure. It also keeps Ls
    // above zero in the divisions below.
    if (dx <= 0.0 || dy <= 0.0)
        return;
    double xEnd = c1.x, yEnd = c1.y;
    // The side that climbs is unrolled to its true length. With dy 4 and dz 3, Ls is 5 and the
    // slope factor 0.8, so the outline is 5 long in y. For an axis other than 0 or 1 the outline
    // is the plain rectangle.
    if (plane.Axis() == 0) {
        const double Ls = std::sqrt(dy * dy + dz * dz);
        m_slopeFactor = dy / Ls;
        xEnd = c0.x + dx;
        yEnd = c0.y + Ls;
    } else if (plane.Axis() == 1) {
        const double Ls = std::sqrt(dx * dx + dz * dz);
        m_slopeFactor = dx / Ls;
        xEnd = c0.x + Ls;
        yEnd = c0.y + dy;
    }
    // The corners are rounded like the path points tested against them, so a point on the border
    // compares with equal digits.
    for (const VX_Point& p : {VX_Point(c0.x, c0.y), VX_Point(c0.x, yEnd), VX_Point(xEnd, yEnd),
                              VX_Point(xEnd, c0.y), VX_Point(c0.x, c0.y)})
        outline.push_back(Rounded(p));
}

void CSurfaceWrapper::MapPointOnInclinedPlane(const VX_Point& p, const CInclinedPlane& plane,
                                              VX_Point& result) const
{
    const VX_Point c0 = plane.Corner0(), c1 = plane.Corner1();
    const double dx = c1.x - c0.x, dy = c1.y - c0.y, dz = c1.z - c0.z;
    result = p;
    if (plane.Axis() == 0) {
        // Turns flat length into plan length, from which the height follows. On a plane with dy 4
        // and dz 3, a flat 2.5 from the corner becomes 2 in plan and 1.5 in height. The point's
        // own height is replaced; with an axis other than 0 or 1 it is returned as it came.
        const double along = (p.y - c0.y) * m_slopeFactor;
        result.y = c0.y + along;
        result.z = c0.z + (dy != 0.0 ? along * dz / dy : 0.0);
    } else if (plane.Axis() == 1) {
        const double along = (p.x - c0.x) * m_slopeFactor;
        result.x = c0.x + along;
        result.z = c0.z + (dx != 0.0 ? along * dz / dx : 0.0);
    }
}

void CSurfaceWrapper::WrapPolylinesOnInclinedPlane(const VX_PolylineList& in, const CInclinedPlane& plane,
                                                   VX_PolylineList& out)
{
    std::vector<VX_Point>& X = m_crossings;
    auto mapped = [&](const VX_Point& p) {
        VX_Point q;
        MapPointOnInclinedPlane(p, plane, q);
        return q;
    };
    // The step to height 0 at a crossing, in the order of travel; none where the plane is at 0.
    auto enter = [&](VX_Polyline& line, const VX_Point& at) {
        VX_Point q = mapped(at);
        if (q.z != 0.0) {
            VX_Point flat = q;
            flat.z = 0.0;
            line.AddPoint(flat);
        }
        line.AddPoint(q);
    };
    // The reverse of enter: the point on the plane comes first, then the drop to height 0.
    // Swapping the two would make the path double back.
    auto leave = [&](VX_Polyline& line, const VX_Point& at) {
        VX_Point q = mapped(at);
        line.AddPoint(q);
        if (q.z != 0.0) {
            q.z = 0.0;
            line.AddPoint(q);
        }
    };
    for (const VX_Polyline& source : in) {
        VX_Polyline line;
        bool first = true, prevInside = false;
        VX_Point prev;
        for (const VX_Point& raw : source.Points()) {
            const VX_Point cur = Rounded(raw);
            const bool inside = IsPointInConvexPolygon(cur, m_outline);
            if (first) {
                line.AddPoint(inside ? mapped(cur) : cur);
                first = false;
            } else {
                const int n = CountSegmentPolygonCrossings(prev, cur, m_outline, X);
                if (inside && (prevInside || OnOutlineEdge(prev, m_outline))) {
                    // The mapping keeps straight lines straight, so mapping the end is enough and
                    // no samples are needed as on the cylinder.
                    line.AddPoint(mapped(cur));
                } else if (inside) {
                    if (n == 0) {
                        line.AddPoint(cur);
                    } else {
                        enter(line, X[0]);
                        line.AddPoint(mapped(cur));
                    }
                } else if (prevInside) {
                    // prev was mapped when it was added, so only the way down at the crossing and
                    // the flat end remain.
                    if (n > 0)
                        leave(line, X[0]);
                    line.AddPoint(cur);
                } else {
                    // A segment crossing the whole plane climbs at the first crossing and drops at
                    // the second, with a straight run between them.
                    if (n >= 2) {
                        enter(line, X[0]);
                        leave(line, X[1]);
                    }
                    line.AddPoint(cur);
                }
            }
            // The rounded point is kept, so the next segment is tested from the very position that
            // decided prevInside.
            prev = cur;
            prevInside = inside;
        }
        Finish(line, out);
    }
}
