/*
 * Grows, moves and tests axis-aligned boxes whose empty state is stored as inverted ranges. Unions
 * build a box up from that state, while moving, inflating and the window tests first call
 * IsValidVX_Rect, so an empty box is left alone or matches nothing.
 */
#include "VX_Rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

VX_Rect VX_Rect::FromCorners(const VX_Point& a, const VX_Point& b)
{
    return {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y),
            std::max(a.y, b.y), std::min(a.z, b.z), std::max(a.z, b.z)};
}

void VX_Rect::InitVX_Rect()
{
    // These limits are finite, so it is the min <= max test in IsValidVX_Rect that recognises an
    // empty box.
    constexpr double big = std::numeric_limits<double>::max();
    xmin = ymin = zmin = big;
    xmax = ymax = zmax = -big;
}

bool VX_Rect::IsValidVX_Rect() const
{
    return std::isfinite(xmin) && std::isfinite(xmax) && std::isfinite(ymin) && std::isfinite(ymax) &&
           std::isfinite(zmin) && std::isfinite(zmax) && xmin <= xmax && ymin <= ymax && zmin <= zmax;
}

void VX_Rect::UnionVX_Rect(const VX_Rect& o)
{
    if (!o.IsValidVX_Rect())
        return;
    xmin = std::min(xmin, o.xmin);
    xmax = std::max(xmax, o.xmax);
    ymin = std::min(ymin, o.ymin);
    ymax = std::max(ymax, o.ymax);
    zmin = std::min(zmin, o.zmin);
    zmax = std::max(zmax, o.zmax);
}

void VX_Rect::UnionVX_Rect(const VX_Point& p)
{
    // The stored value comes first on purpose: std::min and std::max then keep it when the
    // coordinate is NaN. An infinite coordinate does get in and makes the box invalid.
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
    zmin = std::min(zmin, p.z);
    zmax = std::max(zmax, p.z);
}

void VX_Rect::MoveVX_Rect(double dx, double dy, double dz)
{
    if (!IsValidVX_Rect())
        return;
    xmin += dx;
    xmax += dx;
    ymin += dy;
    ymax += dy;
    zmin += dz;
    zmax += dz;
}

void VX_Rect::Inflate(double d, bool withZ)
{
    if (!IsValidVX_Rect())
        return;
    // A negative d shrinks the box and can invert it: 0..10 with d = -6 becomes 6..4, which then
    // counts as empty.
    xmin -= d;
    xmax += d;
    ymin -= d;
    ymax += d;
    if (withZ) {
        zmin -= d;
        zmax += d;
    }
}

void VX_Rect::GetPlaneRange(int mode, double& hmin, double& hmax, double& vmin, double& vmax) const
{
    switch (mode) {
    case 1:
        hmin = xmin, hmax = xmax, vmin = zmin, vmax = zmax;
        break;
    case 2:
        hmin = ymin, hmax = ymax, vmin = zmin, vmax = zmax;
        break;
    // Any mode other than 1 or 2 is treated as XY.
    default:
        hmin = xmin, hmax = xmax, vmin = ymin, vmax = ymax;
        break;
    }
}

bool VX_Rect::Contains(const VX_Point& p) const
{
    return p.x >= xmin && p.x <= xmax && p.y >= ymin && p.y <= ymax;
}

bool VX_Rect::IsInVX_Rect(const VX_Rect& w, int mode) const
{
    if (!IsValidVX_Rect())
        return false;
    double h0, h1, v0, v1;
    GetPlaneRange(mode, h0, h1, v0, v1);
    return h0 >= w.xmin && h1 <= w.xmax && v0 >= w.ymin && v1 <= w.ymax;
}

bool VX_Rect::IsVX_RectInteract(const VX_Rect& w, int mode) const
{
    if (!IsValidVX_Rect())
        return false;
    double h0, h1, v0, v1;
    GetPlaneRange(mode, h0, h1, v0, v1);
    return h0 <= w.xmax && h1 >= w.xmin && v0 <= w.ymax && v1 >= w.ymin;
}
