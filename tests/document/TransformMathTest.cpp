// The transform dialog's arithmetic: anchor points, offsets, scale steps, mirror lines, lean pairs and spin
// rules.
#include <document/editing/TransformMath.h>

#include <VX_Matrix.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace TransformMath;

namespace {

// x 10...30, y 5...15, z 0...2
const VX_Rect kBox(10, 30, 5, 15, 0, 2);

// Anchors 0 to 7 run clockwise from the top-left corner and 8 is the centre. The box has a
// different extent on each axis, so a mixed-up axis gives a wrong number.
TEST(TransformMath, AnchorPointsOfEveryAnchorInEveryPlane)
{
    // Per anchor 0-8: (column, row) as -1 low, 0 middle, +1 high.
    const int cells[9][2] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {0, 0}};
    // Expected ranges along the plane's own axes: h is x in XY and XZ but y in YZ, and v is y in
    // XY but z in the other two. Anchor 2 in XZ is therefore (30, 2).
    struct Plane
    {
        int plane;
        double hmin, hmax, vmin, vmax;
    };
    const Plane planes[] = {{kPlaneXY, 10, 30, 5, 15}, {kPlaneXZ, 10, 30, 0, 2}, {kPlaneYZ, 5, 15, 0, 2}};
    auto pick = [](int cell, double lo, double hi) { return cell < 0 ? lo : cell > 0 ? hi : (lo + hi) / 2; };
    for (const Plane& p : planes) {
        for (int anchor = 0; anchor < 9; ++anchor) {
            SCOPED_TRACE(testing::Message() << "plane " << p.plane << " anchor " << anchor);
            const PlanePoint a = AnchorPoint(kBox, anchor, p.plane);
            EXPECT_DOUBLE_EQ(a.h, pick(cells[anchor][0], p.hmin, p.hmax));
            EXPECT_DOUBLE_EQ(a.v, pick(cells[anchor][1], p.vmin, p.vmax));
        }
    }
    // Outside 0-7: the centre.
    for (int anchor : {-1, 9, 100}) {
        // An unknown anchor number is not an error: it gives the same point as anchor 8, here ((10
        // + 30) / 2, (5 + 15) / 2).
        const PlanePoint a = AnchorPoint(kBox, anchor, kPlaneXY);
        EXPECT_DOUBLE_EQ(a.h, 20);
        EXPECT_DOUBLE_EQ(a.v, 10);
    }
}

TEST(TransformMath, PositionAndRotateOffsets)
{
    // The position offset is the box's full extent, signed by the anchor's side, and 0 on a middle
    // axis. Anchor 0 in XY gives (-20, 10) for a box 20 wide and 10 high. Its half, (-10, 5), is
    // the way from the centre (20, 10) to the corner (10, 15).
    struct Case
    {
        int anchor, plane;
        double h, v; // position offset; the rotate offset is half of it
    };
    const Case cases[] = {
        {0, kPlaneXY, -20, 10}, {1, kPlaneXY, 0, 10},  {2, kPlaneXY, 20, 10},   {3, kPlaneXY, 20, 0},
        {4, kPlaneXY, 20, -10}, {5, kPlaneXY, 0, -10}, {6, kPlaneXY, -20, -10}, {7, kPlaneXY, -20, 0},
        {8, kPlaneXY, 0, 0},    {0, kPlaneXZ, -20, 2}, {4, kPlaneYZ, 10, -2},   {7, kPlaneYZ, -10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "plane " << c.plane << " anchor " << c.anchor);
        const PlanePoint p = PositionOffset(kBox, c.anchor, c.plane);
        EXPECT_DOUBLE_EQ(p.h, c.h);
        EXPECT_DOUBLE_EQ(p.v, c.v);
        const PlanePoint r = RotateOffset(kBox, c.anchor, c.plane);
        EXPECT_DOUBLE_EQ(r.h, c.h / 2);
        EXPECT_DOUBLE_EQ(r.v, c.v / 2);
    }
}

TEST(TransformMath, DegreesToRadiansUsesTheFixedConstants)
{
    // Compared bit for bit, so the order of the product matters: degrees times pi first, then the
    // rounded 1/180. Another grouping, or a division by 180, could differ in the last bit.
    EXPECT_EQ(DegreesToRadians(45), 45 * 3.141592653589793 * 0.005555555555555556);
    EXPECT_NEAR(DegreesToRadians(45), 0.7853981633974483, 1e-15);
}

TEST(TransformMath, ScaleFactorsAndBasePoints)
{
    // The sizes are the wanted extents, and a factor is the wanted extent over the present one: 40
    // / 20 = 2. The axis outside the plane keeps factor 1 and base coordinate 0, not the box's
    // edge. A size of 99 there would show up if it were used.
    struct Case
    {
        const char* name;
        int plane, anchor;
        double sizeX, sizeY, sizeZ;
        bool proportional;
        VX_Point base;
        double sx, sy, sz;
    };
    // Proportional scaling uses the smaller of the plane's two factors for both axes, so the
    // result fits within the typed sizes. A width of 40 and height of 10 give 2 and 1, hence 1; in
    // the last case 30 / 10 = 3 and 4 / 2 = 2 give 2.
    const Case cases[] = {
        {"XY centre", kPlaneXY, 8, 40, 10, 99, false, {20, 10, 0}, 2, 1, 1},
        {"XY proportional keeps", kPlaneXY, 8, 40, 10, 99, true, {20, 10, 0}, 1, 1, 1},
        {"XY proportional shrinks", kPlaneXY, 8, 10, 10, 99, true, {20, 10, 0}, 0.5, 0.5, 1},
        {"XY bottom-left", kPlaneXY, 6, 40, 20, 0, false, {10, 5, 0}, 2, 2, 1},
        {"XZ top", kPlaneXZ, 1, 40, 99, 4, false, {20, 0, 2}, 2, 1, 2},
        {"XZ bottom-right", kPlaneXZ, 4, 40, 99, 4, false, {30, 0, 0}, 2, 1, 2},
        {"XZ centre proportional", kPlaneXZ, 8, 40, 99, 1, true, {20, 0, 1}, 0.5, 1, 0.5},
        {"YZ left", kPlaneYZ, 7, 99, 5, 4, false, {0, 5, 1}, 1, 0.5, 2},
        {"YZ proportional", kPlaneYZ, 7, 99, 30, 4, true, {0, 5, 1}, 1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScaleStep s = ScaleFor(kBox, c.plane, c.anchor, c.sizeX, c.sizeY, c.sizeZ, c.proportional);
        EXPECT_DOUBLE_EQ(s.base.x, c.base.x);
        EXPECT_DOUBLE_EQ(s.base.y, c.base.y);
        EXPECT_DOUBLE_EQ(s.base.z, c.base.z);
        EXPECT_DOUBLE_EQ(s.sx, c.sx);
        EXPECT_DOUBLE_EQ(s.sy, c.sy);
        EXPECT_DOUBLE_EQ(s.sz, c.sz);
    }
}

TEST(TransformMath, ZeroExtentAxisStaysUnscaled)
{
    // The y extent is 0, so the wanted height of 10 would mean a division by zero. Such an axis
    // keeps factor 1, while x still scales by 40 / 20.
    const VX_Rect line(10, 30, 5, 5); // a horizontal line, flat in z too
    const ScaleStep s = ScaleFor(line, kPlaneXY, 8, 40, 10, 0, false);
    EXPECT_DOUBLE_EQ(s.sx, 2);
    EXPECT_DOUBLE_EQ(s.sy, 1);
    EXPECT_TRUE(std::isfinite(s.sy));
    // A typed 0 and a negative size pass through for ScaleSelection to handle.
    EXPECT_DOUBLE_EQ(ScaleFor(kBox, kPlaneXY, 8, 0, -10, 0, false).sx, 0);
    // The sign is kept: -10 / 10 = -1.
    EXPECT_DOUBLE_EQ(ScaleFor(kBox, kPlaneXY, 8, 0, -10, 0, false).sy, -1);
}

::testing::AssertionResult SamePoint(const VX_Point& a, const VX_Point& b)
{
    // Exact comparison, z included. The failure text prints x and y only, so two pairs that look
    // equal there may differ in z.
    if (a.x == b.x && a.y == b.y && a.z == b.z)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

TEST(TransformMath, MirrorLinesPerAnchor)
{
    // Vertical only: a horizontal line through the anchor's y, 1 mm beyond the box, or on it.
    const double ys[9] = {15, 15, 15, 10, 5, 5, 5, 10, 10};
    // For the horizontal mirror the line is vertical and passes through the anchor's x, listed in
    // the same anchor order as the y values above.
    const double xs[9] = {10, 20, 30, 30, 30, 20, 10, 10, 20};
    for (int anchor = 0; anchor < 9; ++anchor) {
        SCOPED_TRACE(anchor);
        auto v = MirrorLines(kBox, anchor, true, false, false);
        ASSERT_EQ(v.size(), 1u);
        // The ends are 10 - 1 and 30 + 1, running left to right. The last argument of MirrorLines
        // drops that margin and puts the ends on the box's edges.
        EXPECT_TRUE(SamePoint(v[0].p1, {9, ys[anchor]}));
        EXPECT_TRUE(SamePoint(v[0].p2, {31, ys[anchor]}));
        v = MirrorLines(kBox, anchor, true, false, true);
        EXPECT_TRUE(SamePoint(v[0].p1, {10, ys[anchor]}));
        EXPECT_TRUE(SamePoint(v[0].p2, {30, ys[anchor]}));
        auto h = MirrorLines(kBox, anchor, false, true, false);
        ASSERT_EQ(h.size(), 1u);
        // The vertical line runs from the top down, from 15 + 1 to 5 - 1. The direction is checked
        // as well, since the ends are compared one by one.
        EXPECT_TRUE(SamePoint(h[0].p1, {xs[anchor], 16}));
        EXPECT_TRUE(SamePoint(h[0].p2, {xs[anchor], 4}));
        h = MirrorLines(kBox, anchor, false, true, true);
        EXPECT_TRUE(SamePoint(h[0].p1, {xs[anchor], 15}));
        EXPECT_TRUE(SamePoint(h[0].p2, {xs[anchor], 5}));
    }
    EXPECT_TRUE(MirrorLines(kBox, 8, false, false, false).empty());
}

TEST(TransformMath, BothMirrorsAreAHalfTurnAboutTheAnchor)
{
    for (int anchor = 0; anchor < 9; ++anchor) {
        SCOPED_TRACE(anchor);
        for (bool onBox : {false, true}) {
            const auto lines = MirrorLines(kBox, anchor, true, true, onBox);
            ASSERT_EQ(lines.size(), 2u);
            VX_Matrix m = VX_Matrix::Mirror(lines[0].p1, lines[0].p2);
            // The two lines are perpendicular and cross at the anchor, so the order of this
            // product does not change the result, nor does the length of the lines.
            m = VX_Matrix::Mirror(lines[1].p1, lines[1].p2) * m;
            const VX_Point a = MirrorAnchor(kBox, anchor);
            // The probe lies off both lines by unequal amounts, so a single mirror or a wrong
            // centre is noticed. For anchor 8 the point (23, 11) must land on (17, 9).
            const VX_Point q = m.Apply(VX_Point(a.x + 3, a.y + 1));
            EXPECT_NEAR(q.x, a.x - 3, 1e-12);
            EXPECT_NEAR(q.y, a.y - 1, 1e-12);
        }
    }
}

TEST(TransformMath, FlatBoxMirroredOnItsEdgeIsIdentity)
{
    const VX_Rect flat(10, 30, 5, 5);
    const auto lines = MirrorLines(flat, 8, false, true, true); // the copy's line on a zero-height box
    ASSERT_EQ(lines.size(), 1u);
    // Running from the top edge to the bottom edge of a box without height, the line shrinks to
    // the one point (20, 5) and has no direction.
    EXPECT_TRUE(SamePoint(lines[0].p1, lines[0].p2));
    // A mirror about such a point must leave everything in place. A true vertical line at x = 20
    // would have sent 12 to 28.
    const VX_Point q = VX_Matrix::Mirror(lines[0].p1, lines[0].p2).Apply(VX_Point(12, 5));
    EXPECT_DOUBLE_EQ(q.x, 12);
    EXPECT_DOUBLE_EQ(q.y, 5);
}

TEST(TransformMath, MirrorRatioFactorAndSpin)
{
    EXPECT_EQ(MirrorRatioFactor(100), 1.0);
    EXPECT_EQ(MirrorRatioFactor(50), 0.5);
    EXPECT_EQ(MirrorRatioFactor(200), 2.0);
    struct Case
    {
        int ratio, step, result;
    };
    // Stepping from 1 down may reach 0, but from 0 or below a step in either direction gives 1: -5
    // with step 1 becomes 1, not -4.
    const Case cases[] = {{100, 1, 101}, {100, -1, 99}, {1, -1, 0}, {0, -1, 1}, {0, 1, 1}, {-5, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(StepMirrorRatio(c.ratio, c.step), c.result) << c.ratio << " step " << c.step;
}

TEST(TransformMath, LeanClampStepAndPairs)
{
    EXPECT_EQ(ClampLean(80), 75);
    EXPECT_EQ(ClampLean(-80), -75);
    EXPECT_EQ(ClampLean(-12.5), -12.5);
    // One step is 5 degrees and the sum is clamped afterwards: 73 + 5 = 78 becomes 75, and -72 - 5
    // = -77 becomes -75.
    EXPECT_EQ(StepLean(73, 1), 75);
    EXPECT_EQ(StepLean(-72, -1), -75);
    EXPECT_EQ(StepLean(10, 1), 15);
    EXPECT_NEAR(LeanFactor(45), 1.0, 1e-15);
    EXPECT_EQ(LeanFactor(0), 0.0);

    struct Case
    {
        int plane;
        double axis0, axis1; // with lean X 1, Y 2, Z 3
    };
    // The three leans differ, so the results show which two were picked and in which order.
    for (const Case& c : {Case{kPlaneXY, 1, 2}, Case{kPlaneXZ, 1, 3}, Case{kPlaneYZ, 2, 3}}) {
        double a0 = 0, a1 = 0;
        ASSERT_TRUE(LeanPair(c.plane, 1, 2, 3, a0, a1));
        EXPECT_EQ(a0, c.axis0);
        EXPECT_EQ(a1, c.axis1);
    }
    double a0 = 0, a1 = 0;
    // A plane number other than the three is refused through the return value.
    EXPECT_FALSE(LeanPair(3, 1, 2, 3, a0, a1));
}

} // namespace
