#pragma once
// Flattening of curves into polylines, within a chord tolerance. The counts come from the
// bound |chord error| <= h^2/8 * max|c''| of a curve sampled at parameter steps h, so the
// tolerance holds exactly and the result depends only on the curve (not on the view).

#include "VX_Point.h"

#include <vector>

/// Number of equal parameter steps over `range` for a curve whose second derivative is at
/// most `secondDerivBound`, so that every chord stays within `chord`. At least 1, at most
/// VX_Tolerance::MaxFlattenPoints.
int VX_FlattenCount(double secondDerivBound, double range, double chord);

/// Appends the cubic p0 c1 c2 p3 flattened; p0 itself only when withFirst.
void VX_FlattenCubic(const VX_Point& p0, const VX_Point& c1, const VX_Point& c2, const VX_Point& p3,
                     double chord, std::vector<VX_Point>& out, bool withFirst);

/// Point of the cubic at t.
VX_Point VX_CubicPoint(const VX_Point& p0, const VX_Point& c1, const VX_Point& c2, const VX_Point& p3,
                       double t);
