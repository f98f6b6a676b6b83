#pragma once
// The arithmetic of the transform dialog, apart from any widget: anchor points on the
// selection box, the offsets the position and rotate pages offer, the scale factors and base
// point, the mirror lines, the lean pairs and the step rules of the spin buttons. Lengths in
// millimetres, angles in degrees unless a name says radians. Pure functions; any thread.

#include <VX_Point.h>
#include <VX_Rect.h>

#include <vector>

namespace TransformMath {

/// A point in a view plane: h along its horizontal axis, v along its vertical one.
struct PlanePoint
{
    double h = 0.0;
    double v = 0.0;
};

/// The view planes: 0 XY, 1 XZ, 2 YZ. H is X in XY and XZ, Y in YZ; V is Y in XY, Z otherwise.
inline constexpr int kPlaneXY = 0;
inline constexpr int kPlaneXZ = 1;
inline constexpr int kPlaneYZ = 2;
inline bool IsPlane(int plane)
{
    return plane == kPlaneXY || plane == kPlaneXZ || plane == kPlaneYZ;
}

/// Anchors of the grid: 0 top-left, 1 top, 2 top-right, 3 right, 4 bottom-right, 5 bottom,
/// 6 bottom-left, 7 left, 8 centre. Any index outside 0-7 counts as the centre.
inline constexpr int kAnchorBottomLeft = 6;
inline constexpr int kAnchorCentre = 8;

/// The box's range along H and V of the plane (XY for a plane outside 0-2).
void PlaneRange(const VX_Rect& box, int plane, double& hmin, double& hmax, double& vmin, double& vmax);
/// The anchor's point on the box in the plane.
PlanePoint AnchorPoint(const VX_Rect& box, int anchor, int plane);
/// The offset that puts the selection beside itself on the anchor's side: -w, 0 or +w along H
/// and +h, 0 or -h along V (w, h the box's extents in the plane).
PlanePoint PositionOffset(const VX_Rect& box, int anchor, int plane);
/// The anchor's offset from the box's centre: half the position offset.
PlanePoint RotateOffset(const VX_Rect& box, int anchor, int plane);
/// The plane point as a 3-D point; the third axis is 0.
VX_Point ToSpace(const PlanePoint& p, int plane);
/// H and V of a 3-D point in the plane.
PlanePoint ToPlane(const VX_Point& p, int plane);

/// Degrees to radians as the pages convert them.
double DegreesToRadians(double degrees);

/// What a scale page passes to ScaleSelection.
struct ScaleStep
{
    VX_Point base;
    double sx = 1.0, sy = 1.0, sz = 1.0;
};
/// Factors that make the box the typed size (mm) along the plane's two axes, about the
/// anchor point; the third axis keeps factor 1. Proportional: both take the smaller factor.
/// An axis whose extent is below 1e-9 mm keeps factor 1: no finite factor exists.
ScaleStep ScaleFor(const VX_Rect& box, int plane, int anchor, double sizeX, double sizeY, double sizeZ,
                   bool proportional);

/// One mirror line through two points.
struct MirrorLine
{
    VX_Point p1, p2;
};
/// The mirror page's anchor point, always in XY.
VX_Point MirrorAnchor(const VX_Rect& box, int anchor);
/// The lines to mirror about, in order: vertical (top to bottom) about the horizontal line
/// through the anchor, horizontal (left to right) about the vertical line; both make a half
/// turn about the anchor. A single line reaches 1 mm beyond the box unless onBox (the copy's
/// lines lie on the box).
std::vector<MirrorLine> MirrorLines(const VX_Rect& box, int anchor, bool vertical, bool horizontal,
                                    bool onBox);
/// The scale factor of a mirror ratio in percent.
double MirrorRatioFactor(int ratio);
/// The ratio after one step of its spin (+1 up, -1 down): a value below 0 becomes 1, 0 stays.
int StepMirrorRatio(int ratio, int step);

/// Lean angles are held within -75 ... 75 degrees.
inline constexpr double kLeanLimit = 75.0;
inline constexpr double kLeanStep = 5.0;
double ClampLean(double degrees);
/// The angle after one step of its spin (+1 up, -1 down), clamped.
double StepLean(double degrees, int step);
/// The shear factor of an angle: its tangent.
double LeanFactor(double degrees);
/// The angles of the two shears of a plane: axis 0 first, axis 1 second (XY: X, Y; XZ: X, Z;
/// YZ: Y, Z). False for a plane outside 0-2.
bool LeanPair(int plane, double leanX, double leanY, double leanZ, double& axis0, double& axis1);

} // namespace TransformMath
