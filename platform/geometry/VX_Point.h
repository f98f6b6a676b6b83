#pragma once
// VX_Point: a point or vector in millimetres (x, y, z). A value type; every function is
// stateless and safe from any thread. Tolerances come from VX_Tolerance.h.
//
// View planes (the `mode`/`plane` arguments): 0 XY, 1 XZ, 2 YZ; the plane's horizontal axis is
// X, X, Y and its vertical axis Y, Z, Z.

#include "VX_Tolerance.h"

#include <cmath>

class VX_Point
{
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr VX_Point() = default;
    constexpr VX_Point(double px, double py, double pz = 0.0) : x(px), y(py), z(pz) {}

    constexpr VX_Point operator+(const VX_Point& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr VX_Point operator-(const VX_Point& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr VX_Point operator-() const { return {-x, -y, -z}; }
    constexpr VX_Point operator*(double f) const { return {x * f, y * f, z * f}; }
    constexpr VX_Point operator/(double f) const { return {x / f, y / f, z / f}; }
    constexpr VX_Point& operator+=(const VX_Point& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr VX_Point& operator-=(const VX_Point& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr VX_Point& operator*=(double f)
    {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    constexpr VX_Point& operator/=(double f)
    {
        x /= f;
        y /= f;
        z /= f;
        return *this;
    }
    /// Exact comparison; use IsSamePoint for coincidence within the tolerance.
    constexpr bool operator==(const VX_Point& o) const = default;

    /// Distance in space (height included).
    double DistanceTo(const VX_Point& o) const { return (*this - o).GetLength(); }
    /// Distance in plan (x and y only).
    double DistanceTo2D(const VX_Point& o) const { return std::hypot(x - o.x, y - o.y); }
    /// Length of the vector, its height component included.
    double GetLength() const { return std::sqrt(x * x + y * y + z * z); }
    /// Distance from the origin (the length of the position vector).
    double Magnitude() const { return GetLength(); }
    /// Makes the vector unit length; a zero vector stays zero.
    VX_Point& Normalize();
    /// The unit vector in this direction (zero for a zero vector).
    VX_Point GetNormal() const;
    /// Polar angle of (x, y) as a vector, radians in [0, 2pi); 0 for the zero vector.
    double Angle() const;
    /// Rotates about centre by angle (radians, counter-clockwise) in the view plane `mode`.
    void Rotate(const VX_Point& centre, double angle, int mode = 0);
    /// Rounds each coordinate to `decimals` places (half away from zero); decimals 0..15.
    void RoundingUp(int decimals);
    /// Coincidence: distance in space at most tol.
    bool IsSamePoint(const VX_Point& o, double tol = VX_Tolerance::Point) const;
    /// The point lies on the segment a b, within the tolerance (in space).
    bool IsOnLine(const VX_Point& a, const VX_Point& b, double tol = VX_Tolerance::Point) const;
    /// The point lies in the plan rectangle spanned by a and b, edges included.
    bool IsInWindow(const VX_Point& a, const VX_Point& b) const;

    static double Dot(const VX_Point& a, const VX_Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static VX_Point Cross(const VX_Point& a, const VX_Point& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    /// Foot of the perpendicular from p to the line a b (a itself when a and b coincide).
    static VX_Point PtPerpendicular(const VX_Point& p, const VX_Point& a, const VX_Point& b);
    /// Distance from p to the line a b (to a when a and b coincide); the foot when asked for.
    static double PtDistToLine(const VX_Point& p, const VX_Point& a, const VX_Point& b,
                               VX_Point* foot = nullptr);
    /// Distance from p to the segment a b; the nearest point and its parameter 0..1 when asked.
    static double PtDistToSegment(const VX_Point& p, const VX_Point& a, const VX_Point& b,
                                  VX_Point* nearest = nullptr, double* t = nullptr);
    /// Intersects, in plan, the line through point1 with direction dir1 and the line p3 p4.
    /// Returns 2 when they meet in one point (result then holds it, its height taken along
    /// p3 p4), 1 when they lie on one line, 0 when they are parallel or a line is degenerate
    /// (result untouched in both cases).
    static int LineIntersect(const VX_Point& dir1, const VX_Point& point1, const VX_Point& p3,
                             const VX_Point& p4, VX_Point& result);
};
