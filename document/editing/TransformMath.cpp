/*
 * Turns a selection box, an anchor index and a view plane into the points, offsets, factors and
 * lines that a transform needs. PlaneRange reduces the box to two ranges and AnchorCell turns the
 * index into a column and a row sign; the two are combined in the plane, and ToSpace carries the
 * result back to three axes where one is needed. Nothing is stored between calls, so their order
 * is free. An unknown plane is worked as XY, except in LeanPair, which refuses it.
 */
#include "TransformMath.h"

#include <algorithm>
#include <cmath>

namespace TransformMath {

namespace {

/// Column of the anchor: -1 left, 0 middle, +1 right; row: +1 top, 0 middle, -1 bottom.
void AnchorCell(int anchor, int& column, int& row)
{
    // Both tables run clockwise from the top left: index 2 gives column 1, row 1 (top right),
    // index 5 gives column 0, row -1 (bottom). Row 1 means the larger coordinate, not the first
    // line on a screen.
    static constexpr int kColumns[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
    static constexpr int kRows[8] = {1, 1, 1, 0, -1, -1, -1, 0};
    // Keeps the index inside the tables; the centre anchor 8 also takes this way.
    if (anchor < 0 || anchor > 7) {
        column = row = 0;
        return;
    }
    column = kColumns[anchor];
    row = kRows[anchor];
}

// The sign of the cell picks the end of the range and 0 its middle: 10 to 30 gives 10, 20 or 30.
double Pick(int cell, double low, double high)
{
    return cell < 0 ? low : cell > 0 ? high : (low + high) * 0.5;
}

constexpr double kMinExtent = 1e-9;

// Typed size over present extent: 50 over 20 gives 2.5. A level line has no height, and the
// division would have no finite result there.
double Factor(double size, double extent)
{
    return std::fabs(extent) < kMinExtent ? 1.0 : size / extent;
}

} // namespace

void PlaneRange(const VX_Rect& box, int plane, double& hmin, double& hmax, double& vmin, double& vmax)
{
    hmin = plane == kPlaneYZ ? box.ymin : box.xmin;
    hmax = plane == kPlaneYZ ? box.ymax : box.xmax;
    vmin = plane == kPlaneXZ || plane == kPlaneYZ ? box.zmin : box.ymin;
    vmax = plane == kPlaneXZ || plane == kPlaneYZ ? box.zmax : box.ymax;
}

PlanePoint AnchorPoint(const VX_Rect& box, int anchor, int plane)
{
    double hmin, hmax, vmin, vmax;
    PlaneRange(box, plane, hmin, hmax, vmin, vmax);
    int column, row;
    AnchorCell(anchor, column, row);
    return {Pick(column, hmin, hmax), Pick(row, vmin, vmax)};
}

PlanePoint PositionOffset(const VX_Rect& box, int anchor, int plane)
{
    double hmin, hmax, vmin, vmax;
    PlaneRange(box, plane, hmin, hmax, vmin, vmax);
    int column, row;
    AnchorCell(anchor, column, row);
    // The signs multiply the full extents: a box 40 wide and 10 high gives (40, 10) for anchor 2
    // and (-40, 0) for anchor 7.
    return {column * (hmax - hmin), row * (vmax - vmin)};
}

PlanePoint RotateOffset(const VX_Rect& box, int anchor, int plane)
{
    const PlanePoint p = PositionOffset(box, anchor, plane);
    // From the centre to an edge is half the extent, so the same box gives (20, 5) for anchor 2.
    return {p.h * 0.5, p.v * 0.5};
}

VX_Point ToSpace(const PlanePoint& p, int plane)
{
    switch (plane) {
    case kPlaneXZ:
        return {p.h, 0.0, p.v};
    case kPlaneYZ:
        return {0.0, p.h, p.v};
    default:
        return {p.h, p.v, 0.0};
    }
}

PlanePoint ToPlane(const VX_Point& p, int plane)
{
    switch (plane) {
    case kPlaneXZ:
        return {p.x, p.z};
    case kPlaneYZ:
        return {p.y, p.z};
    default:
        return {p.x, p.y};
    }
}

double DegreesToRadians(double degrees)
{
    return degrees * 3.141592653589793 * 0.005555555555555556;
}

ScaleStep ScaleFor(const VX_Rect& box, int plane, int anchor, double sizeX, double sizeY, double sizeZ,
                   bool proportional)
{
    const double fx = Factor(sizeX, box.xmax - box.xmin);
    const double fy = Factor(sizeY, box.ymax - box.ymin);
    const double fz = Factor(sizeZ, box.zmax - box.zmin);
    // The factors start at 1, so the axis that the switch leaves alone is not scaled, whatever
    // size was passed for it.
    ScaleStep s;
    s.base = ToSpace(AnchorPoint(box, anchor, plane), plane);
    switch (plane) {
    case kPlaneXZ:
        s.sx = fx;
        s.sz = fz;
        if (proportional)
            s.sx = s.sz = std::min(fx, fz);
        break;
    case kPlaneYZ:
        s.sy = fy;
        s.sz = fz;
        if (proportional)
            s.sy = s.sz = std::min(fy, fz);
        break;
    default:
        s.sx = fx;
        s.sy = fy;
        // The smaller factor keeps the result within both typed sizes: a box of 20 by 10 typed as
        // 40 by 15 has factors 2 and 1.5, takes 1.5 twice and becomes 30 by 15.
        if (proportional)
            s.sx = s.sy = std::min(fx, fy);
        break;
    }
    return s;
}

VX_Point MirrorAnchor(const VX_Rect& box, int anchor)
{
    return ToSpace(AnchorPoint(box, anchor, kPlaneXY), kPlaneXY);
}

std::vector<MirrorLine> MirrorLines(const VX_Rect& box, int anchor, bool vertical, bool horizontal,
                                    bool onBox)
{
    const VX_Point a = MirrorAnchor(box, anchor);
    const MirrorLine across{{box.xmin, a.y}, {box.xmax, a.y}};  // horizontal line: flips top to bottom
    const MirrorLine upright{{a.x, box.ymax}, {a.x, box.ymin}}; // vertical line: flips left to right
    if (vertical && horizontal) {
        // Either order gives the same half turn about the anchor.
        if (anchor == 0 || anchor == 5)
            return {across, upright};
        return {upright, across};
    }
    const double reach = onBox ? 0.0 : 1.0;
    if (vertical)
        return {{{box.xmin - reach, a.y}, {box.xmax + reach, a.y}}};
    if (horizontal)
        return {{{a.x, box.ymax + reach}, {a.x, box.ymin - reach}}};
    return {};
}

double MirrorRatioFactor(int ratio)
{
    return ratio / 100.0;
}

int StepMirrorRatio(int ratio, int step)
{
    // Just the sign of the step counts: a step of 5 still adds 1.
    ratio += step > 0 ? 1 : step < 0 ? -1 : 0;
    return ratio < 0 ? 1 : ratio;
}

double ClampLean(double degrees)
{
    return degrees < -kLeanLimit ? -kLeanLimit : degrees > kLeanLimit ? kLeanLimit : degrees;
}

double StepLean(double degrees, int step)
{
    // The clamp comes after the step: 73 stepped up gives 78, held at 75, and the next step down
    // gives 70.
    return ClampLean(degrees + (step > 0 ? kLeanStep : step < 0 ? -kLeanStep : 0.0));
}

double LeanFactor(double degrees)
{
    // No clamp here: the caller limits the angle first. At 75 degrees the factor is about 3.73,
    // and it grows without bound towards 90.
    return std::tan(DegreesToRadians(degrees));
}

// The two outputs stay untouched when the result is false.
bool LeanPair(int plane, double leanX, double leanY, double leanZ, double& axis0, double& axis1)
{
    switch (plane) {
    case kPlaneXY:
        axis0 = leanX;
        axis1 = leanY;
        return true;
    case kPlaneXZ:
        axis0 = leanX;
        axis1 = leanZ;
        return true;
    case kPlaneYZ:
        axis0 = leanY;
        axis1 = leanZ;
        return true;
    default:
        return false;
    }
}

} // namespace TransformMath
