// The closed forms of one surface keep flat lengths as arc lengths on it: each case is checked
// against an analytic value worked out here, not against the wrapper's own formulas.

#include <Cone.h>
#include <Cylinder.h>
#include <InclinedPlane.h>
#include <Sphere.h>
#include <SurfaceWrapper.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr double kPi = std::numbers::pi;
// Short of pi / 2 by about 4.5e-11, so expected values near the side of a cylinder must use this
// constant to agree within the tight tolerances.
constexpr double kQuarter = 1.57079632675;
constexpr double kDeg = 0.017453292519943295;

VX_PolylineList One(std::vector<VX_Point> points)
{
    return {VX_Polyline(std::move(points))};
}

// The wrapper works in a session: begin prepares the surface, the wrap call uses it, and end
// closes it. EXPECT is used because the ASSERT macros need a function that returns void.
VX_Polyline WrapOne(CSurfaceWrapper& w, const CEntity& surface, std::vector<VX_Point> points)
{
    EXPECT_TRUE(w.BeginSingleSurface(surface));
    VX_PolylineList out;
    w.WrapPolylinesSingleSurface(surface, One(std::move(points)), out);
    w.EndSingleSurface();
    EXPECT_EQ(out.size(), 1u);
    // The size check above does not stop the function, so an empty result must be caught before
    // front() is called.
    return out.empty() ? VX_Polyline() : out.front();
}

// Adds up straight chords in space, so on a curved surface the sum comes out a little below the
// true arc length. An empty or one-point line gives 0.
double PathLength(const VX_Polyline& line)
{
    double length = 0.0;
    for (std::size_t i = 1; i < line.Points().size(); ++i)
        length += line.Points()[i].DistanceTo(line.Points()[i - 1]);
    return length;
}

// --- cylinder ---

CCylinder DefaultCylinder(double z = 0.0)
{
    // The axis runs along Y from -50 to 50 at height z, so the highest line of the surface lies
    // over x = 0 at z + 20.
    return CCylinder(VX_Point(0.0, -50.0, z), 20.0, 100.0, 0.0, 360.0);
}

TEST(CylinderWrap, FlatDistanceFromTheAxisBecomesArcLength)
{
    for (double lift : {0.0, 10.0}) {
        const CCylinder c = DefaultCylinder(lift);
        CSurfaceWrapper w;
        ASSERT_TRUE(w.BeginSingleSurface(c));
        // The values run from the top of the cylinder to its side. At 20 pi / 2 = 31.416 the arc
        // is a quarter turn, giving x = 20 and a height equal to that of the axis.
        for (double s : {0.0, 10.0, 20.0 * kPi / 4, 20.0 * kPi / 2}) {
            VX_Point q;
            w.MapPointOnCylinder(VX_Point(s, 7.0), c, q);
            EXPECT_NEAR(q.x, 20.0 * std::sin(s / 20.0), 1e-9) << s;
            EXPECT_NEAR(q.y, 7.0, 1e-12) << s;
            EXPECT_NEAR(q.z, lift + 20.0 * std::cos(s / 20.0), 1e-9) << s;
        }
    }
}

TEST(CylinderWrap, OutlineAnglesAndSign)
{
    // The angles a1 and a2 are measured from the top, and radius times angle gives the flat x. For
    // 30 to 120 degrees they are 60 and -30 degrees, so the outline spans x from 20.94 down to
    // -10.47.
    struct Case
    {
        double start, end, sign, a1, a2;
    } cases[] = {
        {0.0, 360.0, 1.0, kQuarter, -kQuarter},
        {200.0, 300.0, -1.0, kQuarter - 60.0 * kDeg, kQuarter - 160.0 * kDeg},
        {30.0, 120.0, 1.0, kQuarter - 30.0 * kDeg, kQuarter - 120.0 * kDeg},
    };
    for (const Case& k : cases) {
        CCylinder c(VX_Point(0.0, -50.0), 20.0, 100.0, k.start, k.end);
        CSurfaceWrapper w;
        std::vector<VX_Point> outline;
        w.BuildCylinderOutline(c, outline);
        ASSERT_EQ(outline.size(), 5u);
        EXPECT_EQ(w.GetCylinderSign(), k.sign) << k.start;
        // W is +X for an axis along +Y (the quarter turn a hair short of pi/2): the outline
        // spans x = r a2 .. r a1, y along the axis.
        EXPECT_NEAR(outline[0].x, 20.0 * k.a1, 1e-12);
        EXPECT_NEAR(outline[3].x, 20.0 * k.a2, 1e-12);
        // Looser than the bound on x: the 4.5e-11 missing from the quarter turn, over a half width
        // of 31.4, can shift y by about 1.4e-9.
        EXPECT_NEAR(outline[0].y, -50.0, 1e-8);
        EXPECT_NEAR(outline[1].y, 50.0, 1e-8);
        EXPECT_EQ(outline[4], outline[0]);
    }
}

TEST(CylinderWrap, TheRectangleOfTheOperatorTest)
{
    // 30 x 20 centred at the origin: the long edges give 25 points from -13.6328 to 13.6328.
    const CCylinder c = DefaultCylinder();
    CSurfaceWrapper w;
    const VX_Polyline line = WrapOne(w, c, {{-15, -10}, {15, -10}, {15, 10}, {-15, 10}, {-15, -10}});
    int bottom = 0;
    for (const VX_Point& p : line.Points()) {
        // Half the width is 15, an angle of 15 / 20 = 0.75, so no point may lie further out than
        // 20 sin 0.75 = 13.6328.
        EXPECT_LE(std::abs(p.x), 20.0 * std::sin(0.75) + 1e-9);
        if (std::abs(p.y + 10.0) < 1e-9)
            ++bottom;
    }
    // A step of 20 x 0.0628318 = 1.2566 fits 23 whole times into 30; with both ends that makes 25.
    // A corner shared by two edges is counted once.
    EXPECT_EQ(bottom, 25 + 1); // the closing point lands on the first again
    EXPECT_NEAR(line.Points().front().x, -20.0 * std::sin(0.75), 1e-9);
}

TEST(CylinderWrap, ASegmentAcrossTheAxisKeepsItsLength)
{
    const CCylinder c = DefaultCylinder();
    CSurfaceWrapper w;
    const VX_Polyline line = WrapOne(w, c, {{-25, 3}, {25, 3}});
    // A chord over 0.0628 radians is shorter than its arc by about 0.0628 squared / 24, or 1.6e-4
    // of its length. The tolerance of 2e-4 leaves room for this and little else.
    EXPECT_NEAR(PathLength(line), 50.0, 50.0 * 2e-4);
}

TEST(CylinderWrap, SamplesAlongASegment)
{
    const CCylinder c = DefaultCylinder();
    CSurfaceWrapper w;
    ASSERT_TRUE(w.BeginSingleSurface(c));
    const double step = 20.0 * 0.06283185307;
    struct Case
    {
        double length;
        bool includeStart;
        int points;
    } cases[] = {{2.5 * step, false, 3}, {2.5 * step, true, 4}, {0.5 * step, false, 1}};
    // Points fall on each whole step and on the end: 2.5 steps give 1, 2 and 2.5, plus the start
    // when asked for. Half a step gives the end alone.
    for (const Case& k : cases) {
        VX_Polyline out;
        w.WrapSegmentOnCylinder(out, VX_Point(0, 0), VX_Point(k.length, 0), c, step, k.includeStart);
        EXPECT_EQ(out.GetSize(), k.points) << k.length;
    }
}

TEST(CylinderWrap, EnteringStepsFromHeightZeroToTheSurface)
{
    // 30-150 degrees: the outline's edge lies where the surface is 10 mm up.
    const CCylinder c(VX_Point(0.0, -50.0), 20.0, 100.0, 30.0, 150.0);
    CSurfaceWrapper w;
    const VX_Polyline line = WrapOne(w, c, {{-40, 0}, {0, 0}});
    ASSERT_GE(line.GetSize(), 4);
    EXPECT_EQ(line.Points()[0], VX_Point(-40, 0));
    const VX_Point flat = line.Points()[1], surface = line.Points()[2];
    // The foot stands straight below the surface point, at x = -17.32, and not at the flat outline
    // edge, x = -20.94, where the segment enters. That keeps the step vertical.
    EXPECT_NEAR(flat.x, -20.0 * std::sin(kQuarter - 30.0 * kDeg), 1e-6);
    EXPECT_EQ(flat.z, 0.0);
    EXPECT_NEAR(surface.x, flat.x, 1e-12);
    EXPECT_NEAR(surface.z, 20.0 * std::cos(kQuarter - 30.0 * kDeg), 1e-6);
    // The segment ends over the axis, so its last point is the top of the cylinder.
    EXPECT_NEAR(line.Back().z, 20.0, 1e-9);
}

TEST(CylinderWrap, DegenerateOutlinesCopyFlat)
{
    CSurfaceWrapper w;
    // A zero radius leaves no surface, and equal start and end angles leave no arc to unroll.
    // Begin answers false for both, which tells the caller to keep the flat lines.
    CCylinder zero(VX_Point(), 0.0, 100.0, 0.0, 180.0);
    EXPECT_FALSE(w.BeginSingleSurface(zero));
    CCylinder closed(VX_Point(), 20.0, 100.0, 90.0, 90.0);
    EXPECT_FALSE(w.BeginSingleSurface(closed));
}

// --- inclined plane ---

TEST(InclinedPlaneWrap, SlopeLengthFactorAndMapping)
{
    CInclinedPlane plane(VX_Point(0, 0, 0), VX_Point(10, 30, 40), 0);
    CSurfaceWrapper w;
    ASSERT_TRUE(w.BeginSingleSurface(plane));
    // The slope rises 40 over 30, a slant length of 50, so the factor is 30 / 50 = 0.6 and the
    // unrolled outline is 10 wide and 50 long.
    EXPECT_NEAR(w.GetSlopeFactor(), 0.6, 1e-15);
    const std::vector<VX_Point> expected{{0, 0}, {0, 50}, {10, 50}, {10, 0}, {0, 0}};
    EXPECT_EQ(w.GetOutline(), expected);
    VX_Point q;
    // 25 up the slant is 25 x 0.6 = 15 along Y and 25 x 0.8 = 20 in height; x is across the slope
    // and stays as it is.
    w.MapPointOnInclinedPlane(VX_Point(5, 25), plane, q);
    EXPECT_NEAR(q.x, 5.0, 1e-12);
    EXPECT_NEAR(q.y, 15.0, 1e-12);
    EXPECT_NEAR(q.z, 20.0, 1e-12);

    // The plane is flat: any two points on it keep their distance.
    std::mt19937 rng(7);
    // The ranges are those of the unrolled outline, 10 by 50, not of the plan rectangle, which is
    // only 30 long.
    std::uniform_real_distribution<double> ux(0.0, 10.0), uy(0.0, 50.0);
    for (int i = 0; i < 50; ++i) {
        const VX_Point a(ux(rng), uy(rng)), b(ux(rng), uy(rng));
        VX_Point qa, qb;
        w.MapPointOnInclinedPlane(a, plane, qa);
        w.MapPointOnInclinedPlane(b, plane, qb);
        EXPECT_NEAR(qa.DistanceTo(qb), a.DistanceTo2D(b), 1e-9);
    }
}

TEST(InclinedPlaneWrap, CornersNotApartCopyFlat)
{
    CSurfaceWrapper w;
    // Both corners have x = 5, so the plane has no width, even though they differ in y and height.
    CInclinedPlane plane(VX_Point(5, 0, 0), VX_Point(5, 30, 40), 0);
    EXPECT_FALSE(w.BeginSingleSurface(plane));
}

// --- sphere ---

TEST(SphereWrap, FlatDistanceFromTheCentreBecomesArcLengthFromThePole)
{
    for (bool inside : {false, true}) {
        CSphere s(VX_Point(3, -2, 5), 30.0);
        s.SetBInside(inside);
        // On the inside the pole is the lowest point of the sphere, so heights are measured
        // downwards from the centre.
        const double sign = inside ? -1.0 : 1.0;
        std::mt19937 rng(11);
        // The distance starts above 0 because the centre has no direction to compare, and ends at
        // 1.5 radii, just short of the quarter turn at 1.5708.
        std::uniform_real_distribution<double> angle(0.0, 2 * kPi), dist(1e-3, 30.0 * 1.5);
        for (int i = 0; i < 50; ++i) {
            const double a = angle(rng), d = dist(rng);
            const VX_Point p(3 + d * std::cos(a), -2 + d * std::sin(a));
            const VX_Point q = CSurfaceWrapper::MapPointOnSphere(p, s);
            // The height over the centre divided by the radius is the cosine of the angle from the
            // pole; that angle times 30 must give back the flat distance.
            EXPECT_NEAR(30.0 * std::acos((q.z - 5.0) / (sign * 30.0)), d, 1e-9);
            EXPECT_NEAR(std::atan2(q.y + 2, q.x - 3), std::atan2(p.y + 2, p.x - 3), 1e-9);
        }
        // At the centre itself no direction can be formed, and the point must land exactly on the
        // pole, at height 35 outside or -25 inside.
        const VX_Point pole = CSurfaceWrapper::MapPointOnSphere(VX_Point(3, -2), s);
        EXPECT_EQ(pole, VX_Point(3, -2, 5 + sign * 30.0));
    }
}

TEST(SphereWrap, SamplesAlongASegment)
{
    CSphere s(VX_Point(), 100.0);
    CSurfaceWrapper w;
    struct Case
    {
        double length;
        // With the cylinder's ratio of 0.0628318 a step is 6.28318: 20 holds three of them plus
        // the end, while 6.28 falls just short of one and gives the end alone. The start is not
        // added.
        int points;
    } cases[] = {{20.0, 4}, {6.28, 1}};
    for (const Case& k : cases) {
        VX_Polyline out;
        w.WrapSegmentOnSphere(out, VX_Point(0, 0), VX_Point(k.length, 0), s);
        EXPECT_EQ(out.GetSize(), k.points) << k.length;
    }
}

TEST(SphereWrap, CrossingTheLimitCircleStepsDownAndUp)
{
    CSphere s(VX_Point(0, 0, 0), 1000.0); // large enough that the step's two points differ
    CSurfaceWrapper w;
    const VX_Polyline line = WrapOne(w, s, {{-2000, 0}, {2000, 0}});
    // The checks below index from both ends: the outside start, foot and surface point on the way
    // in, and the same in reverse on the way out.
    ASSERT_GE(line.GetSize(), 6);
    EXPECT_EQ(line.Points().front(), VX_Point(-2000, 0));
    EXPECT_NEAR(line.Points()[1].x, -1000.0, 1e-6);
    EXPECT_EQ(line.Points()[1].z, 0.0);
    EXPECT_GT(line.Points()[2].z, 0.0);
    EXPECT_EQ(line.Back(), VX_Point(2000, 0));
    EXPECT_EQ(line.Points()[line.GetSize() - 2].z, 0.0);
    EXPECT_NEAR(line.Points()[line.GetSize() - 2].x, 1000.0, 1e-6);
}

// --- cone ---

TEST(ConeWrap, StandingConeRimAndTop)
{
    CCone c(VX_Point(1, 2, 3), 10.0, 20.0, 100.0, 0.0, 360.0);
    c.SetBVertical(1);
    CSurfaceWrapper w;
    ASSERT_TRUE(w.BeginSingleSurface(c));
    // The slant length from the top rim to the bottom rim: the radius grows by 10 over a height of
    // 100.
    const double L = std::hypot(10.0, 100.0);
    VX_Point q;
    // A flat distance of 10 + L goes 10 across the top and then the whole slant down, so it ends
    // on the bottom rim, at radius 20 and base height.
    w.MapPointOnVerticalCone(VX_Point(1 + 10.0 + L, 2), c, q);
    EXPECT_NEAR(q.x, 1 + 20.0, 1e-9);
    EXPECT_NEAR(q.z, 3.0, 1e-9);
    // Within the top radius the flat top is merely lifted: x and y stay and the height is 3 + 100.
    w.MapPointOnVerticalCone(VX_Point(1 + 5.0, 2), c, q);
    EXPECT_EQ(q, VX_Point(6, 2, 103));
}

CCone LyingCone(double turn = 0.0)
{
    CCone c(VX_Point(0, 0, 0), 10.0, 20.0, 100.0, 0.0, 180.0);
    if (turn != 0.0) {
        EXPECT_TRUE(c.Rotate(2, turn));
    }
    return c;
}

/// The lying cone's surface test: radius about its axis as its slant position says.
void ExpectOnCone(const VX_Point& q, const CCone& c)
{
    const VX_Point axis = c.Axis().GetNormal();
    const VX_Point rel = q - c.Position();
    const double along = VX_Point::Dot(rel, axis);
    // Taking away the part along the axis leaves the distance from it. The radius must fall from
    // 20 at the base to 10 at 100, for example 15 halfway.
    const double radius = (rel - axis * along).GetLength();
    EXPECT_NEAR(radius, 20.0 - 10.0 * along / 100.0, 1e-9) << along;
}

TEST(ConeWrap, LyingConePointsLieOnItAlsoTurned)
{
    for (double turn : {0.0, kPi / 2}) {
        const CCone c = LyingCone(turn);
        CSurfaceWrapper w;
        ASSERT_TRUE(w.BeginSingleSurface(c));
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> ux(-20.0, 20.0), uy(5.0, 95.0);
        for (int i = 0; i < 30; ++i) {
            VX_Point p(ux(rng), uy(rng));
            // The points are picked for the unturned cone and then turned with it, so both rounds
            // test the same places on the surface.
            p.Rotate(VX_Point(), turn, 0);
            w.WrapPointSingleSurface(c, p);
            // A point left at height zero was not lifted onto the cone, so the radius test would
            // not apply to it.
            if (p.z != 0.0)
                ExpectOnCone(p, c);
        }
    }
}

TEST(ConeWrap, LyingConeKeepsDistancesAlongAndAcrossItsRays)
{
    const CCone c = LyingCone();
    CSurfaceWrapper w;
    ASSERT_TRUE(w.BeginSingleSurface(c));
    // H is the height of the cone carried on to its tip, 100 / (1 - 10 / 20) = 200, and S the
    // slant from the base rim to that tip. Unrolled, every ray starts from the tip, at (0, S).
    const double H = 100.0 / (1.0 - 0.5), S = std::hypot(20.0, H);
    const VX_Point apex(0, S);
    // Two points on the middle ray land their slant distance apart.
    VX_Point q1, q2;
    w.MapPointOnLyingCone(apex + VX_Point(0, -S * 0.9), c, q1);
    w.MapPointOnLyingCone(apex + VX_Point(0, -S * 0.7), c, q2);
    // A ray is a straight line on the cone, so the distance in space equals the flat one, S x 0.2.
    EXPECT_NEAR(q1.DistanceTo(q2), S * 0.2, 1e-9);
    // Two at one distance from the apex keep their arc length round the cone.
    const double d = S * 0.8, phi = 0.1;
    w.MapPointOnLyingCone(apex + VX_Point(d * std::sin(phi), -d * std::cos(phi)), c, q1);
    w.MapPointOnLyingCone(apex + VX_Point(-d * std::sin(phi), -d * std::cos(phi)), c, q2);
    // At slant distance d the cone's radius is d x 20 / S = 16. The chord is turned back into an
    // arc at that radius; asin allows this because the arc spans about 2 radians, less than half a
    // turn.
    const double rho = d * 20.0 / S;
    const double chord = q1.DistanceTo(q2);
    EXPECT_NEAR(2.0 * rho * std::asin(chord / (2.0 * rho)), 2.0 * d * phi, 1e-9);
}

TEST(ConeWrap, LyingConeAngleWindows)
{
    // A range past 180 degrees is cut there, so 0 to 270 acts as 0 to 180. The range 200 to 300
    // acts as 20 to 120 with the heights turned over.
    struct Case
    {
        double start, end, sign;
        double sameAsStart, sameAsEnd;
    } cases[] = {{0.0, 270.0, 1.0, 0.0, 180.0}, {200.0, 300.0, -1.0, 20.0, 120.0}};
    for (const Case& k : cases) {
        CCone c(VX_Point(), 10.0, 20.0, 100.0, k.start, k.end);
        CCone same(VX_Point(), 10.0, 20.0, 100.0, k.sameAsStart, k.sameAsEnd);
        // Each wrapper holds one prepared surface, so comparing two open sessions takes two
        // wrappers.
        CSurfaceWrapper w, v;
        // The line is wider than the unrolled cone at y = 50, so the steps at its edges are
        // compared as well.
        const VX_PolylineList in = One({{-30, 50}, {30, 50}});
        VX_PolylineList a, b;
        ASSERT_TRUE(w.BeginSingleSurface(c));
        ASSERT_TRUE(v.BeginSingleSurface(same));
        w.WrapPolylinesSingleSurface(c, in, a);
        v.WrapPolylinesSingleSurface(same, in, b);
        EXPECT_EQ(w.GetConeSign(), k.sign);
        ASSERT_EQ(a.front().GetSize(), b.front().GetSize());
        for (int i = 0; i < a.front().GetSize(); ++i) {
            EXPECT_NEAR(a.front().Points()[i].x, b.front().Points()[i].x, 1e-12);
            EXPECT_NEAR(a.front().Points()[i].z, k.sign * b.front().Points()[i].z, 1e-12);
        }
    }
}

TEST(ConeWrap, EqualRadiiWrapAsTheCylinder)
{
    // With equal radii the tip would be infinitely far away, and 1 - 20 / 20 = 0 could not be
    // divided by. The result must match the cylinder point for point, without a tolerance.
    CCone cone(VX_Point(0, -50), 20.0, 20.0, 100.0, 0.0, 360.0);
    const CCylinder cyl = DefaultCylinder();
    CSurfaceWrapper w, v;
    const std::vector<VX_Point> pts{{-15, -10}, {15, -10}, {15, 10}};
    EXPECT_EQ(WrapOne(w, cone, pts).Points(), WrapOne(v, cyl, pts).Points());
}

TEST(ConeWrap, ConesThatCannotBeWrappedCopyFlat)
{
    CSurfaceWrapper w;
    // The first radius is that of the far or upper end; a cone that widens from its base is
    // refused.
    CCone wider(VX_Point(), 30.0, 20.0, 100.0, 0.0, 180.0);
    EXPECT_FALSE(w.BeginSingleSurface(wider));
    CCone flatStanding(VX_Point(), 10.0, 10.0, 0.0, 0.0, 360.0);
    flatStanding.SetBVertical(1);
    EXPECT_FALSE(w.BeginSingleSurface(flatStanding));
}

// --- the multi-surface way, flat for now ---

TEST(ProjectPolylines, RoundsDropsNearPointsAndKeepsEmptyResults)
{
    CSurfaceWrapper w;
    VX_PolylineList out;
    w.ProjectPolylines({VX_Polyline({{0, 0}, {0.00005, 0}}), VX_Polyline({{1, 1}}),
                        VX_Polyline({{0, 0}, {0.00005, 0}, {0.0001, 0}, {1.23456789, 0}})},
                       out);
    // A line that shrinks to nothing stays in the list as an empty one, so each result keeps the
    // position of its input.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(out[0].IsEmpty());
    EXPECT_TRUE(out[1].IsEmpty());
    // 0.00005 and 0.0001 both lie too near the first point and are dropped, so the limit of 0.0001
    // itself still counts as near. The last point is rounded to six decimals.
    const std::vector<VX_Point> expected{{0, 0}, {1.234568, 0}};
    EXPECT_EQ(out[2].Points(), expected);
}

} // namespace
