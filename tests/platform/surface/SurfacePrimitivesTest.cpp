// The plan and space primitives of the wrapping: their tolerances, what counts as touching, the
// order of crossings, triangle heights and the two single-pass clean-ups.

#include <SurfacePrimitives.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr double kPi = std::numbers::pi;

void ExpectNear(const VX_Point& a, const VX_Point& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

/// Winding number of the closed outline about p (p not on an edge).
int Winding(const VX_Point& p, const std::vector<VX_Point>& outline)
{
    // The outline must repeat its first point at the end. Each edge includes its lower end but not
    // its upper one, so a corner at the height of p is counted once. A rising edge with p on its
    // left adds one, a falling edge with p on its right takes one away.
    int w = 0;
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        const VX_Point& a = outline[i];
        const VX_Point& b = outline[i + 1];
        const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        if (a.y <= p.y && b.y > p.y && side > 0)
            ++w;
        else if (a.y > p.y && b.y <= p.y && side < 0)
            --w;
    }
    return w;
}

// Heights are dropped, because the random triangles carry heights 1 to 3 and the distance is
// wanted in plan.
double EdgeDistance(const VX_Point& p, const std::vector<VX_Point>& outline)
{
    double d = 1e300;
    for (std::size_t i = 0; i + 1 < outline.size(); ++i)
        d = std::min(d, VX_Point::PtDistToSegment(VX_Point(p.x, p.y), VX_Point(outline[i].x, outline[i].y),
                                                  VX_Point(outline[i + 1].x, outline[i + 1].y)));
    return d;
}

} // namespace

TEST(SpacePrimitives, LineIntersectionsWriteOnlyTheirPlaneAndRefuseParallels)
{
    const VX_Point p1(0, 0, 0), p2(1, 1, 0), p3(0, 1, 0), p4(1, 2, 0);
    // Recognisable values, so that a write to any coordinate shows. The parallel lines must leave
    // all three, the crossing ones only the 9.
    VX_Point r(7, 8, 9);
    EXPECT_FALSE(LineIntersectXY(&p1, &p2, &p3, &p4, &r));
    EXPECT_EQ(r, VX_Point(7, 8, 9));

    // The lines y = x and x + y = 2 meet at (1, 1).
    const VX_Point q3(0, 2, 0), q4(2, 0, 0);
    EXPECT_TRUE(LineIntersectXY(&p1, &p2, &q3, &q4, &r));
    EXPECT_EQ(r, VX_Point(1, 1, 9));

    // Lines crossing at (1, 2, 3), and two lines parallel in every projection.
    ExpectNear(LineIntersect3D({0, 0, 0}, {2, 4, 6}, {1, 0, 3}, {1, 4, 3}), {1, 2, 3});
    // Both directions are (1, 1, 1), so no projection has a crossing, and the answer is the zero
    // point.
    EXPECT_EQ(LineIntersect3D({0, 0, 0}, {1, 1, 1}, {0, 1, 0}, {1, 2, 1}), VX_Point(0, 0, 0));
}

TEST(SpacePrimitives, SegmentsMeetTouchAndCross)
{
    struct Case
    {
        const char* m_name;
        VX_Point a1, a2, b1, b2;
        // Touching or overlapping counts as intersecting, but only segments that pass through each
        // other cross.
        bool m_intersect, m_cross;
    };
    // The skew pair has the same plan as the proper cross but lies one unit apart in height, so a
    // test made in plan alone would fail here.
    const Case cases[] = {
        {"collinear overlap", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, true, false},
        {"collinear apart", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, false, false},
        {"touch at an end", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, true, false},
        {"proper cross", {0, 0, 1}, {2, 2, 1}, {0, 2, 1}, {2, 0, 1}, true, true},
        {"skew", {0, 0, 0}, {2, 2, 0}, {0, 2, 1}, {2, 0, 1}, false, false},
        {"apart in a plane", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 2, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        EXPECT_EQ(DoSegmentsIntersect3D(c.a1, c.a2, c.b1, c.b2), c.m_intersect);
        EXPECT_EQ(DoSegmentsCross3D(c.a1, c.a2, c.b1, c.b2), c.m_cross);
    }
}

TEST(SpacePrimitives, CollinearityToleranceIsAbsolute)
{
    EXPECT_TRUE(ArePointsCollinear({0, 0, 0}, {0.5, 1e-9, 0}, {1, 0, 0}));
    // This is the triple above enlarged 1000 times, with the same slope of 2e-9. A relative
    // tolerance would treat both alike; here the offset itself decides, so long segments are
    // judged more strictly.
    EXPECT_FALSE(ArePointsCollinear({0, 0, 0}, {500, 1e-6, 0}, {1000, 0, 0}));
    EXPECT_TRUE(IsPointOnSegment3D({1, 1, 1}, {0, 0, 0}, {2, 2, 2}));
    // On the line but beyond the end: being collinear is not enough.
    EXPECT_FALSE(IsPointOnSegment3D({3, 3, 3}, {0, 0, 0}, {2, 2, 2}));
}

TEST(PlanPrimitives, SegmentAgainstCircle)
{
    const VX_Point c(0, 0, 0);
    // Must have room for two points; the return value says how many were written.
    VX_Point out[2];
    // From inside to outside: one crossing, in out[0].
    ASSERT_EQ(IntersectSegmentWithCircle({0, 0}, {20, 0}, c, 10, out), 1);
    ExpectNear(out[0], {10, 0});
    // Through: two, nearer the start first.
    ASSERT_EQ(IntersectSegmentWithCircle({20, 3}, {-20, 3}, c, 5, out), 2);
    // At y = 3 a circle of radius 5 is crossed at x = 4 and -4. The segment starts at x = 20, so 4
    // comes first.
    ExpectNear(out[0], {4, 3});
    ExpectNear(out[1], {-4, 3});
    // Inside, and beyond.
    EXPECT_EQ(IntersectSegmentWithCircle({-1, 0}, {1, 0}, c, 10, out), 0);
    EXPECT_EQ(IntersectSegmentWithCircle({-1, 11}, {1, 11}, c, 10, out), 0);
    // A tangent line gives its foot, on the segment or not.
    ASSERT_EQ(IntersectSegmentWithCircle({3, 10}, {5, 10}, c, 10, out), 1);
    // The segment covers x 3 to 5 while the foot is at x = 0, so a caller that needs the point on
    // the segment has to check that itself.
    ExpectNear(out[0], {0, 10});
}

TEST(PlanPrimitives, SectorsTheirApexAndAnEmptyAngleWindow)
{
    // The angles here are in radians, unlike the degrees that the surfaces take.
    const VX_Point apex(1, 1, 0);
    EXPECT_TRUE(IsPointInSector(apex, apex, 0, 10, 0, kPi));
    // The apex has no angle, so only the inner radius decides: with 0 it belongs to the sector,
    // with 1 it lies in the hole.
    EXPECT_FALSE(IsPointInSector(apex, apex, 1, 10, 0, kPi));
    EXPECT_TRUE(IsPointInSector({1, 11}, apex, 1, 10, 0, kPi)); // on the outer arc, at 90 degrees
    EXPECT_FALSE(IsPointInSector({1, 11.001}, apex, 1, 10, 0, kPi));
    EXPECT_FALSE(IsPointInSector({1, 1.5}, apex, 1, 10, 0, kPi)); // inside the inner radius
    EXPECT_FALSE(IsPointInSector({1, -4}, apex, 1, 10, 0, kPi));  // 270 degrees
    // a1 above a2: nothing but the apex.
    for (double a = 0; a < 2 * kPi; a += 0.1)
        EXPECT_FALSE(IsPointInDiskSector(apex + VX_Point(std::cos(a), std::sin(a)) * 5, apex, 10, 2, 1.9));
    // The apex is accepted even though the window from 2 down to 1.9 holds no angle.
    EXPECT_TRUE(IsPointInDiskSector(apex, apex, 10, 2, 1.9));
}

TEST(PlanPrimitives, SegmentIntersectionTouchesCount)
{
    EXPECT_TRUE(DoSegmentsIntersect({0, 0}, {2, 0}, {2, 0}, {3, 5}));    // end on end
    EXPECT_TRUE(DoSegmentsIntersect({0, 0}, {2, 0}, {1, 0}, {5, 0}));    // collinear overlap
    EXPECT_TRUE(DoSegmentsIntersect({0, 0}, {2, 2}, {0, 2}, {2, 0}));    // cross
    EXPECT_FALSE(DoSegmentsIntersect({0, 0}, {1, 0}, {2, 0}, {3, 0}));   // collinear apart
    // The second segment ends at (2, 1.5), half a unit below the end of the first. The bounding
    // boxes touch, so comparing boxes alone would not be enough.
    EXPECT_FALSE(DoSegmentsIntersect({0, 0}, {2, 2}, {3, 0}, {2, 1.5})); // beside
}

TEST(PlanPrimitives, SegmentPolygonCrossingsAreDistinctAndSortedFromA)
{
    // The outline is closed by repeating its first corner, as in the other cases.
    const std::vector<VX_Point> rect{{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}};
    struct Case
    {
        const char* m_name;
        std::vector<VX_Point> m_outline;
        VX_Point A, B;
        std::vector<VX_Point> m_expected;
    };
    // For a segment along an edge the result holds the ends of the shared stretch, which may be
    // the segment's own end, as (6, 0). A corner belongs to two edges but is listed once. The
    // height comes from the edge: halfway between 0 and 10 it is 5, though the segment lies at 0.
    const Case cases[] = {
        {"along an edge, from outside", rect, {-2, 0}, {6, 0}, {{0, 0}, {6, 0}}},
        {"along an edge past both corners", rect, {12, 0}, {-2, 0}, {{10, 0}, {0, 0}}},
        {"through two sides", rect, {-5, 2}, {15, 2}, {{0, 2}, {10, 2}}},
        {"through a corner", rect, {-1, -1}, {1, 1}, {{0, 0}}},
        {"inside", rect, {1, 1}, {2, 2}, {}},
        {"the edge's height", {{0, 0, 0}, {10, 0, 10}, {10, 5, 10}, {0, 0, 0}}, {5, -1}, {5, 1}, {{5, 0, 5}}},
        // A triangle standing on edge, seen from above a line: every edge lies along the segment.
        {"plan-degenerate triangle",
         {{0, 0, 0}, {1, 1, 5}, {2, 2, 0}, {0, 0, 0}},
         {-1, -1},
         {3, 3},
         {{0, 0, 0}, {1, 1, 5}, {2, 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        // Starts with a stray point to show that the call empties the list before filling it.
        std::vector<VX_Point> out{{99, 99}};
        ASSERT_EQ(CountSegmentPolygonCrossings(c.A, c.B, c.m_outline, out), int(c.m_expected.size()));
        ASSERT_EQ(out.size(), c.m_expected.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            ExpectNear(out[i], c.m_expected[i]);
    }
}

TEST(PlanPrimitives, PolygonAndTriangleTestsAgreeWithTheWindingNumber)
{
    const std::vector<VX_Point> pentagon{{0, 0}, {10, -2}, {14, 6}, {6, 12}, {-3, 7}, {0, 0}};
    // The fixed seed repeats the same points on each run with a given library, so a failure can be
    // reproduced.
    std::mt19937 rng(36);
    std::uniform_real_distribution<double> coord(-6, 16);
    for (int i = 0; i < 4000; ++i) {
        const VX_Point p(coord(rng), coord(rng));
        // The winding number is not defined on an edge, and rounding decides very close to one, so
        // those points are left out.
        if (EdgeDistance(p, pentagon) < 1e-6)
            continue;
        EXPECT_EQ(IsPointInConvexPolygon(p, pentagon), Winding(p, pentagon) != 0) << p.x << " " << p.y;
    }
    // Random corners come in clockwise and counterclockwise order, so the triangle test may not
    // depend on the direction. Winding gives -1 or 1 inside, hence the comparison with 0.
    for (int t = 0; t < 50; ++t) {
        CTriChip tri{{VX_Point(coord(rng), coord(rng), 1), VX_Point(coord(rng), coord(rng), 2),
                      VX_Point(coord(rng), coord(rng), 3)}};
        const std::vector<VX_Point> outline{tri.m_v[0], tri.m_v[1], tri.m_v[2], tri.m_v[0]};
        for (int i = 0; i < 100; ++i) {
            const VX_Point p(coord(rng), coord(rng));
            if (EdgeDistance(p, outline) < 1e-6)
                continue;
            EXPECT_EQ(IsPointInTriangle(p, tri), Winding(p, outline) != 0);
        }
    }
    // On an edge and on a corner.
    EXPECT_TRUE(IsPointInConvexPolygon({5, -1}, pentagon));
    EXPECT_TRUE(IsPointInConvexPolygon({14, 6}, pentagon));
    EXPECT_TRUE(IsPointInTriangle({1, 0}, CTriChip{{VX_Point(0, 0), VX_Point(2, 0), VX_Point(0, 2)}}));
}

TEST(PlanPrimitives, TriangleHeightIsTheBarycentricHeightAndAVertexItsOwn)
{
    std::mt19937 rng(3601);
    std::uniform_real_distribution<double> coord(-50, 50), unit(0, 1), height(0, 20);
    // Counts the triangles that were really tested; without the check at the end, a skip that is
    // too eager could leave the test empty.
    int checked = 0;
    for (int t = 0; t < 300; ++t) {
        const VX_Point a(coord(rng), coord(rng), height(rng)), b(coord(rng), coord(rng), height(rng)),
            c(coord(rng), coord(rng), height(rng));
        // CrossProductZ gives twice the area. Slivers are skipped because dividing by a tiny area
        // magnifies the rounding beyond the tolerance.
        const double area = std::abs(CrossProductZ(b, c, a));
        if (area < 1.0)
            continue;
        double u = unit(rng), v = unit(rng);
        // Folds the far half of the unit square back into the triangle: 0.8 and 0.7 become 0.2 and
        // 0.3, so no sample is thrown away.
        if (u + v > 1)
            u = 1 - u, v = 1 - v;
        const VX_Point at = a + (b - a) * u + (c - a) * v;
        // The query passes the place in x and y and gets the height back in z. It starts at 0, not
        // above the triangle, which matters as the case with z = 5 shows.
        VX_Point q(at.x, at.y, 0);
        ASSERT_TRUE(TriangleHeightAt(&a, &b, &c, &q));
        EXPECT_NEAR(q.z, at.z, 1e-7);
        for (const VX_Point& corner : {a, b, c}) {
            VX_Point onVertex(corner.x, corner.y, 0);
            ASSERT_TRUE(TriangleHeightAt(&a, &b, &c, &onVertex));
            EXPECT_NEAR(onVertex.z, corner.z, 1e-9);
        }
        ++checked;
    }
    EXPECT_GT(checked, 200);

    const VX_Point a(0, 0, 1), b(10, 0, 2), c(0, 10, 3);
    // The plane has height 1 + 0.1 + 0.2 = 1.3 here. A point already above it is refused and keeps
    // its own z.
    VX_Point above(1, 1, 5);
    EXPECT_FALSE(TriangleHeightAt(&a, &b, &c, &above));
    EXPECT_EQ(above.z, 5);
    // Two corners a millionth apart leave no usable area, so the height is refused instead of
    // divided out.
    const VX_Point nearA(0.000001, 0, 1);
    VX_Point q(1, 1, 0);
    EXPECT_FALSE(TriangleHeightAt(&a, &nearA, &c, &q));
    EXPECT_FALSE(TriangleHeightAt(&a, &b, nullptr, &q));
    EXPECT_EQ(q.z, 0);
}

TEST(PlanPrimitives, SectorCrossingsOfAStandingConesPlan)
{
    const VX_Point C(0, 0, 0);
    std::vector<VX_Point> out;
    // Through the middle of the top: outer, inner, inner, outer, ordered from A.
    ASSERT_EQ(IntersectSegmentWithDiskSector({-30, 0}, {30, 0}, C, 10, 20, 0, 2 * kPi, out), 4);
    const double xs[] = {-20, -10, 10, 20};
    for (int i = 0; i < 4; ++i)
        ExpectNear(out[i], {xs[i], 0});
    // The segment runs the other way, so sorting from A must now put the larger x first.
    ASSERT_EQ(IntersectSegmentWithDiskSector({30, 0.5}, {-30, 0.5}, C, 10, 20, 0, 2 * kPi, out), 4);
    EXPECT_GT(out[0].x, out[1].x);

    // A quarter window: the segment crosses the radial edge at 0 degrees, none at 90.
    ASSERT_EQ(IntersectSegmentWithDiskSector({5, -5}, {5, 5}, C, 10, 20, 0, kPi / 2, out), 1);
    // The segment stays within 7.1 of C and reaches neither circle. The hit at (5, 0) shows that
    // the radial edge starts at C, not at the inner radius 10.
    ExpectNear(out[0], {5, 0, 0});
    // The full turn has no radial edges: the same segment meets nothing.
    EXPECT_EQ(IntersectSegmentWithDiskSector({5, -5}, {5, 5}, C, 10, 20, 0, 2 * kPi, out), 0);
    // A line farther than R, and a segment inside the ring.
    EXPECT_EQ(IntersectSegmentWithDiskSector({-30, 25}, {30, 25}, C, 10, 20, 0, 2 * kPi, out), 0);
    // The distances from C run from about 12 to 12.4, between the two circles, so being inside the
    // ring is not a crossing.
    EXPECT_EQ(IntersectSegmentWithDiskSector({12, 1}, {12, 3}, C, 10, 20, 0, 2 * kPi, out), 0);

    ASSERT_EQ(IntersectSegmentWithAnnularSector({-30, 0}, {30, 0}, C, 10, 20, 0, kPi, out), 4);
    // The window of half a turn puts both radial edges along this segment, yet the result is still
    // just the four crossings with the circles.
    ExpectNear(out[1], {-10, 0});
}

TEST(CleanUps, DuplicatePointsInSpaceInOnePass)
{
    const VX_Point A(1, 2, 0), B(4, 5, 0);
    std::vector<VX_Point> three{A, A, A};
    RemoveDuplicatePoints(three);
    // One pass does not clear a run of three: two equal points stay, while the pair below is
    // reduced to one. Callers may not take the result to be free of duplicates.
    EXPECT_EQ(three, (std::vector<VX_Point>{A, A}));
    std::vector<VX_Point> aab{A, A, B};
    RemoveDuplicatePoints(aab);
    EXPECT_EQ(aab, (std::vector<VX_Point>{A, B}));
    // A step in height only is kept.
    std::vector<VX_Point> step{A, A + VX_Point(0, 0, 1), B};
    RemoveDuplicatePoints(step);
    EXPECT_EQ(step.size(), 3u);
    // A null polyline is accepted and nothing happens.
    RemoveDuplicatePoints(static_cast<VX_Polyline*>(nullptr));
}

TEST(CleanUps, CollinearPointsInOnePass)
{
    // A middle point needs a neighbour on each side, so two points stay as they are.
    std::vector<VX_Point> two{{0, 0}, {1, 0}};
    RemoveCollinearPoints(two);
    EXPECT_EQ(two.size(), 2u);
    std::vector<VX_Point> corner{{0, 0}, {1, 0}, {2, 0}, {2, 1}};
    RemoveCollinearPoints(corner);
    // (1, 0) goes because it lies between its neighbours; (2, 0) stays because the line turns
    // there.
    EXPECT_EQ(corner, (std::vector<VX_Point>{{0, 0}, {2, 0}, {2, 1}}));
    // Long straight runs go in one pass: erasing point by point would take minutes here.
    VX_Polyline line;
    for (int i = 0; i <= 400000; ++i)
        line.AddPoint(VX_Point(i * 0.25, 0));
    RemoveCollinearPoints(&line);
    // Steps of 0.25 are exact in binary, so the last point is exactly 400000 * 0.25 = 100000 and
    // can be compared without a tolerance.
    EXPECT_EQ(line.Points(), (std::vector<VX_Point>{{0, 0}, {100000, 0}}));
}
