// The point operations keep the contract the wrapping code relies on: angles in [0, 2pi),
// coincidence and on-line tests at 1e-8, perpendicular feet and line intersection results.
#include "VX_Point.h"
#include "VX_Matrix.h"
#include "VX_Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

// Checks VX_Point and VX_Matrix at the inputs where an answer flips or a division by zero
// threatens: the wrap of the turn, both sides of a tolerance, lines and vectors without length, a
// flattened matrix. The tests share no state. Where a result comes back through an output
// argument, it is checked along with the return value.
TEST(VX_Point, AngleStaysInHalfOpenTurn)
{
    constexpr double pi = std::numbers::pi;
    struct Case
    {
        VX_Point v;
        double angle;
    };
    // The last case is the hard one: its raw angle is about -1e-300, and adding 2pi to that rounds
    // to exactly 2pi, which the half-open range excludes, so 0 is expected.
    for (Case c : {Case{{1, 0}, 0.0}, Case{{0, 1}, pi / 2}, Case{{-1, 0}, pi}, Case{{0, -1}, 1.5 * pi},
                   Case{{0, 0}, 0.0}, Case{{1, -1e-300}, 0.0}}) {
        double a = c.v.Angle();
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, 2 * pi);
        EXPECT_NEAR(a, c.angle, 1e-15);
    }
}

TEST(VX_Point, ToleranceTestsAtTheirEdges)
{
    const double tol = VX_Tolerance::Point;
    VX_Point a(0, 0), b(10, 0);
    EXPECT_TRUE(VX_Point(0, 0, tol * 0.99).IsSamePoint(a));
    EXPECT_FALSE(VX_Point(0, 0, tol * 1.01).IsSamePoint(a)); // height counts
    EXPECT_TRUE(VX_Point(5, tol * 0.99).IsOnLine(a, b));
    EXPECT_FALSE(VX_Point(5, tol * 1.01).IsOnLine(a, b));
    EXPECT_FALSE(VX_Point(10 + tol * 2, 0).IsOnLine(a, b)); // beyond the end
    // The corners come in mixed order and span x 0 to 3 and y 4 to 9; the point is itself a corner
    // of that window, so the border counts as inside.
    EXPECT_TRUE(VX_Point(3, 4).IsInWindow(VX_Point(3, 9), VX_Point(0, 4)));
    EXPECT_FALSE(VX_Point(3.0000001, 4).IsInWindow(VX_Point(3, 9), VX_Point(0, 4)));
}

TEST(VX_Point, PerpendicularAndDistanceToLine)
{
    VX_Point foot;
    // The foot (3, 0) lies beyond (1, 0), so the distance is to the endless line; to the segment
    // it would be about 4.47.
    EXPECT_DOUBLE_EQ(VX_Point::PtDistToLine(VX_Point(3, 4), VX_Point(-1, 0), VX_Point(1, 0), &foot), 4.0);
    EXPECT_EQ(foot, VX_Point(3, 0));
    EXPECT_EQ(VX_Point::PtPerpendicular(VX_Point(3, 4), VX_Point(2, 2), VX_Point(2, 2)), VX_Point(2, 2));
}

TEST(VX_Point, LineIntersectResults)
{
    VX_Point r(7, 7, 7);
    // Crossing: 2, the height taken along p3 p4.
    EXPECT_EQ(
        VX_Point::LineIntersect(VX_Point(1, 1), VX_Point(0, 0), VX_Point(0, 4, 0), VX_Point(4, 0, 8), r), 2);
    // x + y = 4 meets y = x at (2, 2), past the end (1, 1) of the first pair and halfway along the
    // second, hence z = 4.
    EXPECT_NEAR(r.x, 2.0, 1e-15);
    EXPECT_NEAR(r.y, 2.0, 1e-15);
    EXPECT_NEAR(r.z, 4.0, 1e-15);
    // Parallel: 0 and untouched; on one line: 1 and untouched.
    VX_Point keep(7, 7, 7);
    r = keep;
    EXPECT_EQ(VX_Point::LineIntersect(VX_Point(1, 0), VX_Point(0, 0), VX_Point(0, 1), VX_Point(5, 1), r), 0);
    EXPECT_EQ(r, keep);
    EXPECT_EQ(VX_Point::LineIntersect(VX_Point(1, 0), VX_Point(0, 0), VX_Point(2, 0), VX_Point(5, 0), r), 1);
    EXPECT_EQ(r, keep);
    EXPECT_EQ(VX_Point::LineIntersect(VX_Point(0, 0), VX_Point(0, 0), VX_Point(2, 0), VX_Point(5, 1), r), 0);
}

TEST(VX_Point, RoundingAndRotation)
{
    VX_Point p(1.23456789, -2.5, 0.000049);
    // Despite the name this expects the nearest value at four decimals: a ceiling would turn
    // 0.000049 into 0.0001, not 0.
    p.RoundingUp(4);
    EXPECT_DOUBLE_EQ(p.x, 1.2346);
    EXPECT_DOUBLE_EQ(p.y, -2.5);
    EXPECT_DOUBLE_EQ(p.z, 0.0);
    VX_Point q(2, 0, 5);
    q.Rotate(VX_Point(1, 0, 5), std::numbers::pi / 2, 1); // XZ: x towards z
    EXPECT_NEAR(q.x, 1.0, 1e-15);
    EXPECT_NEAR(q.z, 6.0, 1e-15);
    EXPECT_EQ(VX_Point(0, 0, 0).GetNormal(), VX_Point());
    EXPECT_DOUBLE_EQ(VX_Point(3, 0, 4).GetNormal().GetLength(), 1.0);
}

TEST(VX_Matrix, InverseUndoesAndSingularIsRefused)
{
    VX_Matrix m = VX_Matrix::Rotation(VX_Point(1, 2, 3), 0.3, 2) * VX_Matrix::Scaling(VX_Point(), 2, 3, 4) *
                  VX_Matrix::Lean(0, VX_Point(1, 1), 0.5, 0);
    VX_Matrix inv;
    ASSERT_TRUE(m.Inverse(inv));
    VX_Point p(4, -5, 6);
    EXPECT_TRUE(inv.Apply(m.Apply(p)).IsSamePoint(p, 1e-12));
    EXPECT_FALSE(VX_Matrix::Scaling(VX_Point(), 1, 0, 1).Inverse(inv));
}
