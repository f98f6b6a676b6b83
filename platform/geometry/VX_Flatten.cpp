/*
 * Turns a cubic into a polyline: its control points bound the second derivative, the bound gives a
 * step count, and the curve is sampled at equal parameter steps.
 */
#include "VX_Flatten.h"

#include "VX_Tolerance.h"

#include <algorithm>
#include <cmath>

int VX_FlattenCount(double secondDerivBound, double range, double chord)
{
    // Written as negations so that NaN also lands here and gives one step.
    if (!(secondDerivBound > 0.0) || !(range > 0.0) || !std::isfinite(secondDerivBound) ||
        !std::isfinite(range))
        return 1;
    chord = std::max(chord, VX_Tolerance::MinChord);
    // Solves (range/n)^2 / 8 * bound <= chord for n. With bound 32, range 1 and chord 0.25 the
    // root is sqrt(32 / 2) = 4 steps.
    double n = std::ceil(range * std::sqrt(secondDerivBound / (8.0 * chord)));
    if (!(n >= 1.0))
        return 1;
    return static_cast<int>(std::min(n, static_cast<double>(VX_Tolerance::MaxFlattenPoints)));
}

VX_Point VX_CubicPoint(const VX_Point& p0, const VX_Point& c1, const VX_Point& c2, const VX_Point& p3,
                       double t)
{
    double u = 1.0 - t;
    double b0 = u * u * u, b1 = 3.0 * u * u * t, b2 = 3.0 * u * t * t, b3 = t * t * t;
    return p0 * b0 + c1 * b1 + c2 * b2 + p3 * b3;
}

void VX_FlattenCubic(const VX_Point& p0, const VX_Point& c1, const VX_Point& c2, const VX_Point& p3,
                     double chord, std::vector<VX_Point>& out, bool withFirst)
{
    // |B''(t)| <= 6 max(|p0 - 2 c1 + c2|, |c1 - 2 c2 + p3|)
    double m = 6.0 * std::max((p0 - c1 * 2.0 + c2).GetLength(), (c1 - c2 * 2.0 + p3).GetLength());
    int n = VX_FlattenCount(m, 1.0, chord);
    if (withFirst)
        out.push_back(p0);
    for (int i = 1; i < n; ++i)
        out.push_back(VX_CubicPoint(p0, c1, c2, p3, static_cast<double>(i) / n));
    // The end point is copied, not computed, so a curve that starts at p3 joins without a rounding
    // gap.
    out.push_back(p3);
}
