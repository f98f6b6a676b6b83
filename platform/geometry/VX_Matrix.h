#pragma once
// VX_Matrix: an affine map of space, p' = L p + t, with L a 3x3 matrix (row-major) and t a
// translation. Every transform of the objects (move, rotate, mirror, scale, lean) is one of
// these, applied through VX_Entity::TransByMatrix. A value type.

#include "VX_Point.h"

#include <array>

class VX_Matrix
{
public:
    /// m[r][c] for c < 3 is the linear part, m[r][3] the translation.
    std::array<std::array<double, 4>, 3> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};

    VX_Matrix() = default;

    static VX_Matrix Identity() { return {}; }
    static VX_Matrix Translation(double dx, double dy, double dz);
    /// Rotation about centre by angle (radians, counter-clockwise) in view plane `plane`.
    static VX_Matrix Rotation(const VX_Point& centre, double angle, int plane);
    /// Reflection of the plan about the line through p1 and p2 (z unchanged); identity when
    /// the two points coincide in plan.
    static VX_Matrix Mirror(const VX_Point& p1, const VX_Point& p2);
    /// Scale about base by sx, sy, sz.
    static VX_Matrix Scaling(const VX_Point& base, double sx, double sy, double sz);
    /// Shear in view plane `plane` about base: axis 0 moves the horizontal coordinate by
    /// factor times the vertical offset from base, axis 1 moves the vertical coordinate by
    /// factor times the horizontal offset. Identity for any other axis or plane.
    static VX_Matrix Lean(int axis, const VX_Point& base, double factor, int plane);

    VX_Point Apply(const VX_Point& p) const
    {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    /// The linear part only (for directions).
    VX_Point ApplyVector(const VX_Point& v) const
    {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    /// This map after `first`: (this * first)(p) = this(first(p)).
    VX_Matrix operator*(const VX_Matrix& first) const;
    double Determinant() const;
    /// Inverse map; false (and identity) when the linear part is singular.
    bool Inverse(VX_Matrix& out) const;
    /// Every entry finite.
    bool IsFinite() const;
    /// Largest stretch of a vector of the local XY plane (a bound for chord tolerances).
    double MaxPlanStretch() const;
};
