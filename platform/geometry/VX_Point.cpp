/*
 * Direction, rotation, rounding, distance and intersection of points. The distance tests rest on
 * projecting a point onto a line: PtPerpendicular leaves the foot free to lie beyond the two
 * points, while PtDistToSegment holds it between them. Angle, IsInWindow and the crossing test in
 * LineIntersect look at x and y only.
 */
#include "VX_Point.h"

#include <algorithm>
#include <numbers>

VX_Point& VX_Point::Normalize()
{
    double len = GetLength();
    // A zero vector has no direction and stays as it is, so callers cannot count on unit length.
    if (len > 0.0)
        *this /= len;
    return *this;
}

VX_Point VX_Point::GetNormal() const
{
    VX_Point n = *this;
    return n.Normalize();
}

double VX_Point::Angle() const
{
    if (x == 0.0 && y == 0.0)
        return 0.0;
    double a = std::atan2(y, x);
    // Moves atan2's negative half up by a full turn: (0,-1) gives -pi/2 and becomes 3pi/2.
    if (a < 0.0)
        a += 2.0 * std::numbers::pi;
    // -tiny + 2pi rounds to 2pi, which lies outside [0, 2pi)
    if (a >= 2.0 * std::numbers::pi)
        a = 0.0;
    return a;
}

void VX_Point::Rotate(const VX_Point& centre, double angle, int mode)
{
    double c = std::cos(angle), s = std::sin(angle);
    double* h;
    double* v;
    double ch, cv;
    switch (mode) {
    case 1:
        h = &x, v = &z, ch = centre.x, cv = centre.z;
        break;
    case 2:
        h = &y, v = &z, ch = centre.y, cv = centre.z;
        break;
    default:
        h = &x, v = &y, ch = centre.x, cv = centre.y;
        break;
    }
    // Both offsets are taken before either coordinate is written, since the second result needs
    // the old value of the first.
    double dh = *h - ch, dv = *v - cv;
    *h = ch + dh * c - dv * s;
    *v = cv + dh * s + dv * c;
}

// Rounds to nearest, halves away from zero, in spite of the name: 1.234 at 2 decimals becomes
// 123.4, then 123, then 1.23.
void VX_Point::RoundingUp(int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 15)
        decimals = 15;
    double f = std::pow(10.0, decimals);
    auto r = [f](double v) {
        double s = v * f;
        // If scaling overflows, or the value was not finite, the coordinate is kept unrounded.
        if (!std::isfinite(s))
            return v;
        return std::round(s) / f;
    };
    x = r(x);
    y = r(y);
    z = r(z);
}

bool VX_Point::IsSamePoint(const VX_Point& o, double tol) const
{
    return DistanceTo(o) <= tol;
}

bool VX_Point::IsOnLine(const VX_Point& a, const VX_Point& b, double tol) const
{
    // Measures to the segment, so a point in line with a and b but past an end fails once it is
    // further than tol from that end.
    return PtDistToSegment(*this, a, b) <= tol;
}

bool VX_Point::IsInWindow(const VX_Point& a, const VX_Point& b) const
{
    return x >= std::min(a.x, b.x) && x <= std::max(a.x, b.x) && y >= std::min(a.y, b.y) &&
           y <= std::max(a.y, b.y);
}

VX_Point VX_Point::PtPerpendicular(const VX_Point& p, const VX_Point& a, const VX_Point& b)
{
    VX_Point d = b - a;
    double len2 = Dot(d, d);
    if (len2 <= 0.0)
        return a;
    return a + d * (Dot(p - a, d) / len2);
}

double VX_Point::PtDistToLine(const VX_Point& p, const VX_Point& a, const VX_Point& b, VX_Point* foot)
{
    VX_Point f = PtPerpendicular(p, a, b);
    if (foot)
        *foot = f;
    return p.DistanceTo(f);
}

double VX_Point::PtDistToSegment(const VX_Point& p, const VX_Point& a, const VX_Point& b, VX_Point* nearest,
                                 double* t)
{
    VX_Point d = b - a;
    double len2 = Dot(d, d);
    double u = 0.0;
    // With a = (0,0), b = (10,0) and p = (15,3) the ratio is 150 / 100 = 1.5, held to 1, so b is
    // nearest. Coinciding ends leave u at 0 and give a.
    if (len2 > 0.0)
        u = std::clamp(Dot(p - a, d) / len2, 0.0, 1.0);
    VX_Point n = a + d * u;
    if (nearest)
        *nearest = n;
    if (t)
        *t = u;
    return p.DistanceTo(n);
}

// Returns 2 for a crossing, 1 when both lie on one line, and 0 when they are parallel or either
// has no length in plan; `result` is written only for 2. Both are taken as endless lines, so the
// crossing may lie outside p3 to p4.
int VX_Point::LineIntersect(const VX_Point& dir1, const VX_Point& point1, const VX_Point& p3,
                            const VX_Point& p4, VX_Point& result)
{
    VX_Point d2 = p4 - p3;
    double den = dir1.x * d2.y - dir1.y * d2.x;
    double len1 = std::hypot(dir1.x, dir1.y), len2 = std::hypot(d2.x, d2.y);
    if (len1 <= 0.0 || len2 <= 0.0)
        return 0;
    // den is the product of the lengths and the sine of the angle between the lines, so the limit
    // applies to the angle whatever the lengths.
    if (std::abs(den) <= VX_Tolerance::Point * len1 * len2) {
        VX_Point w = p3 - point1;
        double off = std::abs(dir1.x * w.y - dir1.y * w.x) / len1;
        return off <= VX_Tolerance::Point ? 1 : 0;
    }
    // Crossing both sides with dir1 removes s. For dir1 = (1,0) through the origin, p3 = (4,-2)
    // and p4 = (4,2), den is 4 and u = 2 / 4 = 0.5, which gives (4,0).
    VX_Point w = p3 - point1;
    // point1 + dir1 * s = p3 + d2 * u
    double u = -(dir1.x * w.y - dir1.y * w.x) / den;
    result = p3 + d2 * u;
    return 2;
}
