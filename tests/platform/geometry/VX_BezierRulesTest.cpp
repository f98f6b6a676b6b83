// Cubic values and the node rules: split, nearest point and box as sampled; how nodes and handles follow.
#include "VX_BezierRules.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace VX_BezierRules;

namespace {

using N = VX_BezierNode;
// The tests check the cubic helpers against independent sampling and the node edits against
// coordinates worked out by hand. The value tests share this one curve, whose y turns twice
// between its ends, so its box reaches beyond both end points. In the edit tests a node's kind
// describes the piece that arrives at it, and its state says how its two handles depend on each
// other. Neighbours are passed as pointers, null where there is none, and may be changed too.
const VX_Point P0(0, 0), C1(3, 9), C2(12, -6), P3(15, 2);

// Compares z as well, so an edit in the plane that disturbs z also fails.
void ExpectNear(const VX_Point& a, const VX_Point& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST(VX_BezierRules, SplitAndDerivativeKeepTheCurve)
{
    for (double t : {0.2, 0.5, 0.85}) {
        VX_Point l[4], r[4];
        SplitCubic(P0, C1, C2, P3, t, l, r);
        for (int k = 0; k <= 20; ++k) {
            const double u = k / 20.0;
            // A parameter u on the left part is u * t on the whole curve, and on the right part t
            // + u * (1 - t). For t = 0.2 and u = 0.5 these are 0.1 and 0.6.
            ExpectNear(CubicPoint(l[0], l[1], l[2], l[3], u), CubicPoint(P0, C1, C2, P3, u * t));
            ExpectNear(CubicPoint(r[0], r[1], r[2], r[3], u), CubicPoint(P0, C1, C2, P3, t + u * (1 - t)));
        }
        const double h = 1e-6;
        // A central difference over a step this small carries rounding noise, so the comparison is
        // looser than the default 1e-9.
        const VX_Point numeric =
            (CubicPoint(P0, C1, C2, P3, t + h) - CubicPoint(P0, C1, C2, P3, t - h)) / (2 * h);
        ExpectNear(CubicDerivative(P0, C1, C2, P3, t), numeric, 1e-5);
    }
}

TEST(VX_BezierRules, NearestPointAndBoxAgreeWithDenseSampling)
{
    VX_Rect sampled;
    for (int k = 0; k <= 100000; ++k)
        sampled.UnionVX_Rect(CubicPoint(P0, C1, C2, P3, k / 100000.0));
    const VX_Rect box = CubicBox(P0, C1, C2, P3);
    // Samples can miss a turning point by up to half a step, but near it the curve is flat, so the
    // error stays below 1e-8.
    EXPECT_NEAR(box.xmin, sampled.xmin, 1e-8);
    EXPECT_NEAR(box.xmax, sampled.xmax, 1e-8);
    EXPECT_NEAR(box.ymin, sampled.ymin, 1e-8);
    EXPECT_NEAR(box.ymax, sampled.ymax, 1e-8);
    for (const VX_Point p : {VX_Point(5, 5), VX_Point(7, -1), VX_Point(16, 3), VX_Point(-2, 1)}) {
        double best = 1e9, bestT = 0;
        for (int k = 0; k <= 100000; ++k) {
            const double d = CubicPoint(P0, C1, C2, P3, k / 100000.0).DistanceTo2D(p);
            if (d < best)
                best = d, bestT = k / 100000.0;
        }
        // Starts outside 0 to 1, so a call that leaves it unset fails the check on t.
        double t = -1;
        VX_Point q;
        EXPECT_NEAR(NearestOnCubic(P0, C1, C2, P3, p, t, q), best, 1e-7);
        // The walk knows the parameter only to its step of 1e-5, so t is held less tightly than
        // the distance.
        EXPECT_NEAR(t, bestT, 1e-4);
        ExpectNear(q, CubicPoint(P0, C1, C2, P3, t));
    }
}

TEST(VX_BezierRules, BlendAndCurveDragMoveThePointByTheDisplacement)
{
    const struct
    {
        double t, b;
    } blends[] = {{0.1, 0.0}, {1.0 / 6.0, 0.0}, {0.5, 0.5}, {5.0 / 6.0, 1.0}, {0.9, 1.0}};
    // The blend is 0 up to 1/6, one half in the middle and 1 from 5/6 on.
    for (const auto& c : blends)
        EXPECT_NEAR(CurveDragBlend(c.t), c.b, 1e-12) << c.t;
    // The 0.4 is (6 * 0.3 - 1) / 2, which gives a blend of 0.032.
    EXPECT_NEAR(CurveDragBlend(0.3), 0.5 * std::pow(0.4, 3), 1e-12);
    for (double t : {0.3, 0.7}) {
        N a(P0, P0, C1, N::Cusp, N::Straight), b(P3, C2, P3, N::Cusp, N::Cubic);
        VX_Point marked = CubicPoint(P0, C1, C2, P3, t);
        const VX_Point w = marked + VX_Point(1.5, -2);
        // The marked point is updated to the target, and the curve at the same t must pass through
        // it.
        DragCurve(a, nullptr, b, nullptr, t, marked, w);
        ExpectNear(marked, w);
        ExpectNear(CubicPoint(a.m_anchor, a.m_out, b.m_in, b.m_anchor, t), w);
    }
    // At t = 0.5 both handles take D * 4/3.
    N a(P0, P0, C1, N::Cusp, N::Straight), b(P3, C2, P3, N::Cusp, N::Cubic);
    VX_Point marked = CubicPoint(P0, C1, C2, P3, 0.5);
    DragCurve(a, nullptr, b, nullptr, 0.5, marked, marked + VX_Point(3, 0));
    // At the middle each handle weighs 3/8, together 3/4, so both must move by 4 to carry the
    // point by 3.
    ExpectNear(a.m_out, C1 + VX_Point(4, 0));
    ExpectNear(b.m_in, C2 + VX_Point(4, 0));
}

TEST(VX_BezierRules, NodeMoveRule)
{
    const VX_Point d(0, 2);
    // Cusp: everything moves.
    {
        N n({10, 0}, {8, 1}, {12, 1}, N::Cusp, N::Cubic),
            next({20, 0}, {20, 0}, {20, 0}, N::Smooth, N::Straight);
        MoveNode(n, nullptr, &next, d);
        ExpectNear(n.m_in, {8, 3});
        ExpectNear(n.m_out, {12, 3});
        // The neighbour's handle lies on its anchor; with no length there is nothing to turn.
        ExpectNear(next.m_out, {20, 0});
    }
    // Smooth before a straight piece: the incoming handle keeps its length on the line's
    // extension, the smooth neighbour turns its free handle, the outgoing handle stays.
    {
        N n({10, 0}, {7, 0}, {12, 0}, N::Smooth, N::Cubic),
            next({20, 0}, {20, 0}, {25, 0}, N::Smooth, N::Straight);
        MoveNode(n, nullptr, &next, VX_Point(0, 10));
        // Points from the neighbour to the moved node. The incoming handle keeps its length of 3
        // along it, and the neighbour's free handle its length of 5 the opposite way.
        const VX_Point dir = (VX_Point(10, 10) - VX_Point(20, 0)).GetNormal();
        ExpectNear(n.m_anchor, {10, 10});
        ExpectNear(n.m_in, VX_Point(10, 10) + dir * 3.0);
        ExpectNear(n.m_out, {12, 0});
        ExpectNear(next.m_out, VX_Point(20, 0) - dir * 5.0);
    }
    // Smooth after a straight piece, cusp neighbour: only the outgoing handle turns.
    {
        N prev({0, 0}, {-2, 0}, {0, 0}, N::Cusp, N::Straight),
            n({10, 0}, {9, 0}, {14, 0}, N::Smooth, N::Straight);
        MoveNode(n, &prev, nullptr, VX_Point(0, 10));
        // Here the line arrives from the origin, so the outgoing handle continues in its direction
        // at its old length of 4.
        const VX_Point dir = VX_Point(10, 10).GetNormal();
        ExpectNear(n.m_out, VX_Point(10, 10) + dir * 4.0);
        ExpectNear(n.m_in, {9, 0});
        ExpectNear(prev.m_in, {-2, 0});
    }
    // Landing on the straight neighbour: the handle just moves by d.
    {
        N n({10, 0}, {7, 0}, {12, 0}, N::Smooth, N::Cubic),
            next({20, 0}, {20, 0}, {25, 0}, N::Smooth, N::Straight);
        // The node lands on its neighbour at (20, 0), so the line between them has no direction to
        // follow.
        MoveNode(n, nullptr, &next, VX_Point(10, 0));
        ExpectNear(n.m_in, {17, 0});
        ExpectNear(next.m_out, {25, 0});
    }
}

TEST(VX_BezierRules, HandleRulesByStateAndBesideAStraightNeighbour)
{
    const struct
    {
        int state;
        VX_Point out;
    } cases[] = {
        {N::Cusp, {12, 0}},       // stays
        {N::Smooth, {10, -2}},    // opposite, own length
        {N::Symmetric, {10, -4}}, // mirror
    };
    for (const auto& c : cases) {
        N n({10, 0}, {8, 0}, {12, 0}, c.state, N::Cubic);
        // The incoming handle goes to 4 straight above the anchor. The outgoing one, 2 long, is
        // then expected below it at length 2 when smooth and at 4 when symmetric.
        DragInHandle(n, nullptr, VX_Point(10, 4));
        ExpectNear(n.m_in, {10, 4});
        ExpectNear(n.m_out, c.out);
    }
    // The outgoing handle of a smooth node after a straight piece stays on its extension.
    N prev({0, 0}), n({10, 0}, {8, 0}, {12, 0}, N::Smooth, N::Straight);
    // The line runs along x, so the drag is projected onto it: the handle reaches x = 15 and the
    // offset of 3 is dropped.
    DragOutHandle(n, &prev, VX_Point(15, 3));
    ExpectNear(n.m_out, {15, 0});
    ExpectNear(n.m_in, {8, 0});
}

TEST(VX_BezierRules, ToLineAndNodeStates)
{
    N prev({0, 0}, {-1, 1}, {3, 3}, N::Smooth, N::Straight), n({10, 0}, {7, 3}, {12, 2}, N::Smooth, N::Cubic);
    EXPECT_TRUE(ToLine(n, &prev));
    EXPECT_EQ(n.m_kind, N::Straight);
    // The handle offset (2, 2) has length sqrt(8), which is kept while it turns onto the line's
    // extension; the previous node's (-1, 1) keeps sqrt(2) likewise.
    ExpectNear(n.m_out, VX_Point(10 + std::sqrt(8.0), 0));
    ExpectNear(prev.m_in, VX_Point(-std::sqrt(2.0), 0));
    // The piece is already a line, so a second call reports that nothing changed.
    EXPECT_FALSE(ToLine(n, &prev));
    // Beside a straight piece the curved side lines up with it; else the mean direction.
    N straightIn({10, 0}, {10, 0}, {12, 2}, N::Cusp, N::Straight),
        cubicNext({20, 0}, {18, 1}, {20, 0}, N::Cusp, N::Cubic);
    EXPECT_TRUE(SetNodeState(straightIn, N::Smooth, &prev, &cubicNext));
    ExpectNear(straightIn.m_out, VX_Point(10 + std::sqrt(8.0), 0));
    N free({0, 0}, {-2, 0}, {0, 2}, N::Cusp, N::Cubic);
    EXPECT_TRUE(SetNodeState(free, N::Symmetric, nullptr, nullptr));
    // The curve arrives heading along x and leaves along y, so the mean direction is the diagonal;
    // both handles were 2 long and stay so.
    ExpectNear(free.m_out, VX_Point(1, 1).GetNormal() * 2.0);
    ExpectNear(free.m_in, -(VX_Point(1, 1).GetNormal() * 2.0));
}
