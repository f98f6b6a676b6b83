// Projection over several surfaces raises a segment where it lies over a surface, keeps its own
// heights elsewhere with vertical steps at the borders, and never lowers a point.

#include <Cone.h>
#include <Cylinder.h>
#include <InclinedPlane.h>
#include <LadderPlane.h>
#include <Part.h>
#include <STLModel.h>
#include <Sphere.h>
#include <SurfacePrimitives.h>
#include <SurfaceRegion.h>
#include <SurfaceWrapper.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

// Larger than every coordinate the segments here reach (none goes past 200), so the limits given
// to a region do not come into play and only the surface's own outline decides where a segment is
// raised.
const VX_Rect kWide(-1000.0, 1000.0, -1000.0, 1000.0);

// Projects one segment on one surface by calling the wrapper directly, with no part set and no
// regions built. A nonzero continuation lets a run follow on from points already written. Its
// effect depends on the surface: a cylinder drops the raised start, a plane keeps it, and a sphere
// drops it only when the segment leaves the outline.
std::vector<VX_Point> Project(const CEntity& surface, VX_Point a, VX_Point b, int continuation = 0)
{
    CSurfaceWrapper w;
    CSurfaceRegion region(&surface, kWide);
    std::vector<VX_Point> chain;
    w.ProjectSegmentOnRegion(a, b, region, continuation, chain);
    return chain;
}

// The tolerance of 1e-6 is for border points, which come out of an intersection. Tests that check
// sampled heights compare them at 1e-9 themselves.
void ExpectPoint(const VX_Point& p, double x, double y, double z, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-6) << what;
    EXPECT_NEAR(p.y, y, 1e-6) << what;
    EXPECT_NEAR(p.z, z, 1e-6) << what;
}

/// Radius 20, axis along +Y at height 0 through x = 0.
CCylinder Cylinder(double start = 0.0, double end = 360.0)
{
    return CCylinder(VX_Point(0.0, -50.0, 0.0), 20.0, 100.0, start, end);
}

// The sample step is 2 * pi * 20 / 100 = 1.2566. Over a length of 10 that gives seven inner
// samples, the last at 7 * 1.2566 = 8.7965, and with both ends nine points. When continuing, the
// start is left out, so eight points remain and the first one stands at one step.
TEST(CylinderProjection, RunSamplesAHundredthOfTheCircumference)
{
    const CCylinder c = Cylinder();
    struct Case
    {
        int continuation;
        std::size_t points;
        double firstX;
    } cases[] = {{0, 9, 0.0}, {1, 8, 1.2566370614}};
    for (const Case& k : cases) {
        const auto chain = Project(c, VX_Point(0.0, 0.0), VX_Point(10.0, 0.0), k.continuation);
        // The size must be asserted, not just expected, because the lines below index from the
        // back of the chain.
        ASSERT_EQ(chain.size(), k.points) << k.continuation;
        EXPECT_NEAR(chain.front().x, k.firstX, 1e-9);
        EXPECT_NEAR(chain[chain.size() - 2].x, 8.7964594298, 1e-9);
        ExpectPoint(chain.back(), 10.0, 0.0, std::sqrt(300.0), "raised end");
        for (const VX_Point& p : chain)
            EXPECT_NEAR(p.z, std::sqrt(400.0 - p.x * p.x), 1e-9);
    }
}

// At x = 12 the upper half stands at sqrt(400 - 144) = 16. A sector of 200 to 300 degrees has only
// the underside, which would be at -16, so the point stays at its own height of 0.
TEST(CylinderProjection, HeightFromTheAxisAndTheLowerHalf)
{
    struct Case
    {
        double start, end, z;
    } cases[] = {{0.0, 360.0, 16.0}, {200.0, 300.0, 0.0}};
    for (const Case& k : cases) {
        VX_Point d;
        CSurfaceWrapper::CylinderHeightAt(VX_Point(12.0, 3.0, 0.0), Cylinder(k.start, k.end), d);
        ExpectPoint(d, 12.0, 3.0, k.z, "height");
    }
}

// Both ends are off the surface, so the chain is: A, flat entry, raised entry, samples, raised
// exit, flat exit, B. The two points at each border share x and y and form the vertical step.
TEST(CylinderProjection, OutsideToOutsideStepsUpAndDown)
{
    // The 60..120 degree window spans x -10 .. 10, where the cylinder stands sqrt(300) high.
    const CCylinder c = Cylinder(60.0, 120.0);
    const double rim = std::sqrt(300.0);
    // Continuing removes just the raised entry. The flat entry stays, and the next point is the
    // first sample at -10 + 1.2566 = -8.7434.
    for (int continuation : {0, 1}) {
        const auto chain = Project(c, VX_Point(-30.0, 0.0), VX_Point(30.0, 0.0), continuation);
        // With at least seven points the three checked from the front and the three checked from
        // the back are different ones.
        ASSERT_GE(chain.size(), 7u);
        ExpectPoint(chain[0], -30.0, 0.0, 0.0, "copy of A");
        ExpectPoint(chain[1], -10.0, 0.0, 0.0, "flat entry");
        if (continuation == 0)
            ExpectPoint(chain[2], -10.0, 0.0, rim, "raised entry");
        else
            EXPECT_NEAR(chain[2].x, -10.0 + 20.0 * 0.06283185307, 1e-9);
        const std::size_t n = chain.size();
        ExpectPoint(chain[n - 3], 10.0, 0.0, rim, "raised exit");
        ExpectPoint(chain[n - 2], 10.0, 0.0, 0.0, "flat exit");
        ExpectPoint(chain[n - 1], 30.0, 0.0, 0.0, "copy of B");
    }
}

// A start exactly on the outline counts as over the surface. The chain therefore opens with the
// raised point, with neither a flat copy of A nor an entry step before it.
TEST(CylinderProjection, StartOnTheOutlineExitsAtTheFarSide)
{
    const auto chain = Project(Cylinder(60.0, 120.0), VX_Point(-10.0, 0.0), VX_Point(30.0, 0.0));
    ASSERT_GE(chain.size(), 4u);
    const double rim = std::sqrt(300.0);
    ExpectPoint(chain.front(), -10.0, 0.0, rim, "raised start");
    const std::size_t n = chain.size();
    ExpectPoint(chain[n - 3], 10.0, 0.0, rim, "raised exit");
    ExpectPoint(chain[n - 2], 10.0, 0.0, 0.0, "flat exit");
    ExpectPoint(chain[n - 1], 30.0, 0.0, 0.0, "copy of B");
}

// The line rises 6 over a length of 60, so at x = -10 it has covered 20 and stands at 2, and at x
// = 10 it has covered 40 and stands at 4.
TEST(CylinderProjection, CrossingsTakeTheSegmentsOwnHeight)
{
    // A sloped segment: the flat entry and exit lie on the line from A to B.
    const auto chain = Project(Cylinder(60.0, 120.0), VX_Point(-30.0, 0.0, 0.0), VX_Point(30.0, 0.0, 6.0));
    ExpectPoint(chain[1], -10.0, 0.0, 2.0, "flat entry");
    ExpectPoint(chain[chain.size() - 2], 10.0, 0.0, 4.0, "flat exit");
}

// A radius of 100 gives sqrt(10000 - 3600) = 80 at x = 60. With the inside flag set the sphere
// raises nothing. At 100 + 5e-9 the value under the root is about -1e-6, so without a clamp the
// height would be NaN; the rim has to give 0 instead.
TEST(SphereProjection, HeightsInsideAndAtTheRim)
{
    CSphere outer(VX_Point(), 100.0), inner(VX_Point(), 100.0);
    inner.SetBInside(1);
    struct Case
    {
        const CSphere* sphere;
        double x, z;
    } cases[] = {
        {&outer, 60.0, 80.0}, {&inner, 60.0, 0.0}, {&outer, 100.0 + 5e-9, 0.0}, {&outer, 0.0, 100.0}};
    for (const Case& k : cases) {
        VX_Point d;
        CSurfaceWrapper::SphereHeightAt(VX_Point(k.x, 0.0, 0.0), *k.sphere, d);
        ASSERT_FALSE(std::isnan(d.z)) << k.x;
        EXPECT_NEAR(d.z, k.z, 1e-9) << k.x;
    }
    // A segment starting just beyond the rim still counts as inside there.
    const auto chain = Project(outer, VX_Point(100.0 + 5e-9, 0.0), VX_Point(60.0, 0.0));
    for (const VX_Point& p : chain)
        ASSERT_FALSE(std::isnan(p.z));
    EXPECT_NEAR(chain.back().z, 80.0, 1e-9);
}

// The step is again a hundredth of the circumference, 0.6283 for radius 10. At the rim the
// sphere's height is 0, the same as the segment's, yet the raised and the flat exit are both
// written, so code that reads the chain must accept two equal points in a row.
TEST(SphereProjection, RunsAndTheStepDownAtTheRim)
{
    const CSphere s(VX_Point(), 10.0);
    const double step = 10.0 * 0.06283185307;
    // Wholly over the sphere the run starts with its raised start, also when continuing.
    const auto over = Project(s, VX_Point(0.0, 0.0), VX_Point(5.0, 0.0), 1);
    ExpectPoint(over.front(), 0.0, 0.0, 10.0, "raised start");
    EXPECT_NEAR(over[1].x, step, 1e-9);
    // This segment also starts over the sphere, but it crosses the rim, and then continuing does
    // leave out the raised start: the first point is already one step along.
    const auto leaving = Project(s, VX_Point(0.0, 0.0), VX_Point(20.0, 0.0), 1);
    EXPECT_NEAR(leaving.front().x, step, 1e-9);
    const std::size_t n = leaving.size();
    ExpectPoint(leaving[n - 3], 10.0, 0.0, 0.0, "raised exit");
    ExpectPoint(leaving[n - 2], 10.0, 0.0, 0.0, "flat exit");
    ExpectPoint(leaving[n - 1], 20.0, 0.0, 0.0, "copy of B");
}

} // namespace

namespace {

// Axis 0 makes the height follow y and axis 1 makes it follow x: the point (3, 4) gets 4 on axis
// 0, and (7, 2) gets 7 on axis 1. The third case starts at 9, above the plane's 4, and keeps its
// own height.
TEST(PlaneProjection, HeightAlongTheSlopeAxis)
{
    struct Case
    {
        unsigned axis;
        VX_Point at;
        double z;
    } cases[] = {{0, {3.0, 4.0}, 4.0}, {1, {7.0, 2.0}, 7.0}, {0, {3.0, 4.0, 9.0}, 9.0}};
    for (const Case& k : cases) {
        const CInclinedPlane plane(VX_Point(0.0, 0.0, 0.0), VX_Point(10.0, 10.0, 10.0), k.axis);
        VX_Point d;
        CSurfaceWrapper::InclinedPlaneHeightAt(k.at, plane, d);
        ExpectPoint(d, k.at.x, k.at.y, k.z, "plane height");
    }
    // No extent along the slope axis: nothing to divide by, nothing raised.
    VX_Point d;
    CSurfaceWrapper::InclinedPlaneHeightAt(VX_Point(3.0, 4.0), CInclinedPlane({0, 5, 0}, {10, 5, 10}, 0), d);
    EXPECT_EQ(d.z, 0.0);
}

// A plane is straight between its borders, so no samples are needed and a segment wholly over it
// gives two points. Here the height equals x, hence 1 and 9 at the ends, and a constant 5 for the
// segment that enters along x = 5. Continuing does not drop the raised A.
TEST(PlaneProjection, OverAndIntoThePlane)
{
    const CInclinedPlane plane(VX_Point(0.0, 0.0, 0.0), VX_Point(10.0, 10.0, 10.0), 1);
    const auto over = Project(plane, VX_Point(1.0, 5.0), VX_Point(9.0, 5.0), 1);
    ASSERT_EQ(over.size(), 2u);
    ExpectPoint(over[0], 1.0, 5.0, 1.0, "raised A");
    ExpectPoint(over[1], 9.0, 5.0, 9.0, "raised B");

    const auto entering = Project(plane, VX_Point(5.0, -5.0), VX_Point(5.0, 5.0));
    ASSERT_EQ(entering.size(), 4u);
    ExpectPoint(entering[0], 5.0, -5.0, 0.0, "copy of A");
    ExpectPoint(entering[1], 5.0, 0.0, 0.0, "flat entry");
    ExpectPoint(entering[2], 5.0, 0.0, 5.0, "raised entry");
    ExpectPoint(entering[3], 5.0, 5.0, 5.0, "raised B");
}

// The ladder owns its steps through unique pointers, so each step of the list is copied into an
// allocation of its own. The order of the list is kept, and the tests below depend on that order.
CLadderPlane Ladder(std::initializer_list<COnePlane> steps)
{
    CLadderPlane ladder;
    for (const COnePlane& s : steps)
        ladder.AddPlane(std::make_unique<COnePlane>(s));
    return ladder;
}

std::vector<double> Heights(const std::vector<VX_Point>& chain)
{
    std::vector<double> z;
    for (const VX_Point& p : chain)
        z.push_back(p.z);
    return z;
}

TEST(LadderProjection, StepsRaiseInOrderAndNeverDip)
{
    // Overlapping steps 5 and 12: the overlap ends at 12, in either order.
    for (bool highFirst : {false, true}) {
        // The low step covers x 0 to 20 and the high one x 10 to 30, so the segment from 12 to 18
        // lies wholly in the overlap. If a later step simply replaced the height, the result would
        // be 5 with the high step first.
        const COnePlane low({0, -5, 5}, 20, 10), high({10, -5, 12}, 20, 10);
        const CLadderPlane ladder = highFirst ? Ladder({high, low}) : Ladder({low, high});
        const auto chain = Project(ladder, VX_Point(12.0, 0.0), VX_Point(18.0, 0.0));
        ASSERT_FALSE(chain.empty());
        for (const VX_Point& p : chain)
            EXPECT_NEAR(p.z, 12.0, 1e-9) << highFirst;
    }
    // A step of no area has no outline and is passed over; the next one still applies.
    {
        const CLadderPlane ladder = Ladder({COnePlane({0, -5, 3}, 0, 10), COnePlane({0, -5, 7}, 20, 10)});
        const auto chain = Project(ladder, VX_Point(2.0, 0.0), VX_Point(8.0, 0.0));
        // Exactly two points show that the empty step leaves no stray border points behind in the
        // chain.
        EXPECT_EQ(Heights(chain), (std::vector<double>{7.0, 7.0}));
    }
    // Leaving the lower, later step while over the higher one keeps the height of the higher.
    {
        // The lower step ends at x = 10, in the middle of the segment. A step down to the flat
        // height there would cut into the higher step, which reaches to x = 20.
        const CLadderPlane ladder = Ladder({COnePlane({0, -5, 12}, 20, 10), COnePlane({0, -5, 5}, 10, 10)});
        const auto chain = Project(ladder, VX_Point(2.0, 0.0), VX_Point(15.0, 0.0));
        for (const VX_Point& p : chain)
            EXPECT_NEAR(p.z, 12.0, 1e-9) << p.x;
    }
}

} // namespace

namespace {

// Each surface works on what the one before it left, and the result is one joined polyline. The
// ladder covers x -40 to -10 and the cylinder x 0 to 20, so the line returns to height 0 in the
// gap between them.
TEST(SeveralSurfaces, LadderThenCylinderAlongOneLine)
{
    CPart part;
    auto ladder = std::make_unique<CLadderPlane>();
    ladder->AddPlane(std::make_unique<COnePlane>(VX_Point(-40, -10, 5), 20, 20));
    ladder->AddPlane(std::make_unique<COnePlane>(VX_Point(-30, -10, 12), 20, 20));
    part.AddEntity(std::move(ladder));
    part.AddEntity(std::make_unique<CCylinder>(VX_Point(10, -50, 0), 10.0, 100.0, 0.0, 360.0));
    // The wrapper gets a plain pointer to the part, so the part is declared first and outlives it.
    // The part is set before the regions are built, and these must exist before the polylines are
    // projected.
    CSurfaceWrapper w;
    w.SetPart(&part);
    w.BuildRegions(VX_Rect(-50, 30, 0, 0));
    VX_PolylineList out;
    w.ProjectPolylines({VX_Polyline({VX_Point(-50, 0), VX_Point(30, 0)})}, out);
    ASSERT_EQ(out.size(), 1u);
    const auto& p = out.front().Points();
    const double head[][2] = {{-50, 0}, {-40, 0}, {-40, 5}, {-30, 5}, {-30, 12}, {-10, 12}, {-10, 0}, {0, 0}};
    // Eight points reach up to the foot of the cylinder. The step is 0.6283, so 20 / 0.6283 = 31.8
    // gives 31 samples, and two points close the line. The cylinder meets height 0 at x = 0 and x
    // = 20, so the raised and the flat point coincide there and each place appears once.
    ASSERT_EQ(p.size(), 8u + 31u + 2u);
    for (std::size_t i = 0; i < 8; ++i)
        ExpectPoint(p[i], head[i][0], 0.0, head[i][1], "ladder");
    for (std::size_t i = 8; i < 39; ++i) {
        // Index 8 is the first sample, one step past the entry at x = 0, which is why 7 is taken
        // off.
        const double x = (i - 7) * 0.6283185307;
        ExpectPoint(p[i], x, 0.0, std::sqrt(100.0 - (x - 10.0) * (x - 10.0)), "cylinder");
    }
    ExpectPoint(p[39], 20, 0, 0, "exit");
    ExpectPoint(p[40], 30, 0, 0, "end");
}

} // namespace

namespace {

/// The dot raised over the part's surfaces through the wrapper's regions.
double RaiseDot(std::vector<std::unique_ptr<CEntity>> surfaces, VX_Point p)
{
    CPart part;
    for (auto& s : surfaces)
        part.AddEntity(std::move(s));
    CSurfaceWrapper w;
    w.SetPart(&part);
    // The rectangle is shrunk to the dot itself, so it has no width or height and must still find
    // the surfaces under the dot. The projection then changes the local copy of the point in
    // place.
    w.BuildRegions(VX_Rect(p.x, p.x, p.y, p.y));
    w.ProjectPoint(p);
    return p.z;
}

// Unique pointers cannot be copied out of a braced list, so the vector is filled by moving the
// arguments in one at a time. The comma fold keeps their order, which matters for the cases that
// compare two orders of the same surfaces.
template <class... T> std::vector<std::unique_ptr<CEntity>> Surfaces(std::unique_ptr<T>... s)
{
    std::vector<std::unique_ptr<CEntity>> v;
    (v.push_back(std::move(s)), ...);
    return v;
}

// Radius 20 at height 0 narrows to radius 10 at height 100, so on the slant the height is 100 *
// (20 - r) / 10, and within r = 10 it is the flat top. Without the vertical flag the same numbers
// describe a cone lying along +Y.
std::unique_ptr<CCone> StandingCone()
{
    auto c = std::make_unique<CCone>(VX_Point(), 10.0, 20.0, 100.0, 0.0, 360.0);
    c->SetBVertical(1);
    return c;
}

TEST(DotProjection, EachSurfaceRaisesToItsHeight)
{
    auto cyl = [](double s, double e) {
        return std::make_unique<CCylinder>(VX_Point(0.0, -50.0, 0.0), 20.0, 100.0, s, e);
    };
    auto sphere = [](bool inside) {
        auto s = std::make_unique<CSphere>(VX_Point(), 100.0);
        s->SetBInside(inside);
        return s;
    };
    auto plane = [](VX_Point c0, VX_Point c1, unsigned axis) {
        return std::make_unique<CInclinedPlane>(c0, c1, axis);
    };
    auto ladder = [] {
        auto l = std::make_unique<CLadderPlane>();
        l->AddPlane(std::make_unique<COnePlane>(VX_Point(0, 0, 5), 20, 20));
        l->AddPlane(std::make_unique<COnePlane>(VX_Point(10, 0, 12), 20, 20));
        return l;
    };
    // Two triangles share the edge x = 0 at height 10 and fall to height 0 at x = -10 and x = 10,
    // so along y = 0 the height is 10 - |x|.
    auto ridge = [] {
        auto m = std::make_unique<CSTLModel>();
        for (double side : {-10.0, 10.0}) {
            CTriChip t;
            t.m_v[0] = {0, -10, 10}, t.m_v[1] = {0, 10, 10}, t.m_v[2] = {side, 0, 0};
            m->Add(t);
        }
        return m;
    };
    // This sector holds only the underside, yet a dot is raised to the upper side: at y = 50 the
    // radius is 15 and the height sqrt(225 - 36) = sqrt(189). For the same cone ConeHeightAt gives
    // 0, as the cone test below checks, so the two must not be swapped for one another.
    auto lying = [] { return std::make_unique<CCone>(VX_Point(), 10.0, 20.0, 100.0, 200.0, 300.0); };
    struct Case
    {
        const char* what;
        std::vector<std::unique_ptr<CEntity>> surfaces;
        VX_Point at;
        double z;
    };
    // Where surfaces overlap the highest wins in either order: at x = 12 the large sphere gives
    // about 99.3 and the cylinder 16, while the small sphere gives sqrt(169 - 144) = 5 and loses.
    // The dot for the cylinder from below is at x = -12 because that sector spans about -18.8 to
    // 10, so a dot at 12 would miss it.
    Case cases[] = {
        {"cylinder from above", Surfaces(cyl(0, 180)), {12, 0}, 16.0},
        {"cylinder from below", Surfaces(cyl(200, 300)), {-12, 0}, 0.0},
        {"cylinder below the dot", Surfaces(cyl(0, 180)), {12, 0, 30}, 30.0},
        {"sphere centre", Surfaces(sphere(false)), {0, 0}, 100.0},
        {"sphere inside", Surfaces(sphere(true)), {0, 0}, 0.0},
        {"cone slant", Surfaces(StandingCone()), {15, 0}, 50.0},
        {"cone top rim", Surfaces(StandingCone()), {10, 0}, 100.0},
        {"cone flat top", Surfaces(StandingCone()), {0, 5}, 100.0},
        {"cone foot", Surfaces(StandingCone()), {20, 0}, 0.0},
        {"cone beyond", Surfaces(StandingCone()), {21, 0, 3}, 3.0},
        {"lying cone, always from above", Surfaces(lying()), {6, 50}, std::sqrt(189.0)},
        {"plane along X", Surfaces(plane({0, 0, 0}, {10, 10, 10}, 1)), {4, 3}, 4.0},
        {"plane along Y", Surfaces(plane({0, 0, 0}, {10, 10, 10}, 0)), {3, 7}, 7.0},
        {"plane backwards", Surfaces(plane({10, 10, 10}, {0, 0, 0}, 1)), {4, 3}, 4.0},
        {"ladder both steps", Surfaces(ladder()), {15, 5}, 12.0},
        {"ladder first step", Surfaces(ladder()), {5, 5}, 5.0},
        {"ladder edge within 5e-9", Surfaces(ladder()), {10 - 5e-9, 5}, 12.0},
        {"model slope", Surfaces(ridge()), {-5, 0}, 5.0},
        {"model ridge", Surfaces(ridge()), {0, 3}, 10.0},
        {"model below the dot", Surfaces(ridge()), {5, 0, 7}, 7.0},
        {"sphere then cylinder", Surfaces(sphere(false), cyl(0, 180)), {12, 0}, std::sqrt(10000.0 - 144.0)},
        {"cylinder then sphere", Surfaces(cyl(0, 180), sphere(false)), {12, 0}, std::sqrt(10000.0 - 144.0)},
        {"small sphere then cylinder",
         Surfaces(std::make_unique<CSphere>(VX_Point(), 13.0), cyl(0, 180)),
         {12, 0},
         16.0},
    };
    // The cases are not const because each one gives its surfaces away to the part, so a case can
    // be run only once.
    for (Case& k : cases)
        EXPECT_NEAR(RaiseDot(std::move(k.surfaces), k.at), k.z, 1e-9) << k.what;
}

// The outline is widened by a margin between 5e-9 and 2e-8: the first distance still counts as on
// the step, the second no longer does. The second step has negative extents from the corner (30,
// 20) and so covers x 20 to 30 and y 0 to 20. The dot just past x = 20 is on both steps and takes
// the higher, 7.
TEST(DotProjection, LadderStepMarginAndSphereGate)
{
    CLadderPlane ladder;
    ladder.AddPlane(std::make_unique<COnePlane>(VX_Point(0, 0, 5), 20, 20));
    ladder.AddPlane(std::make_unique<COnePlane>(VX_Point(30, 20, 7), -10, -20)); // negative extents
    struct Case
    {
        VX_Point at;
        double z;
    } cases[] = {
        {{20 + 5e-9, 5}, 7.0}, {{-5e-9, 5}, 5.0}, {{-2e-8, 5}, 0.0}, {{25, 10}, 7.0}, {{31, 10}, 0.0}};
    for (const Case& k : cases) {
        VX_Point q = k.at;
        CSurfaceWrapper::ProjectPointOnLadderPlane(ladder, q);
        EXPECT_EQ(q.z, k.z) << k.at.x;
    }
}

} // namespace

namespace {

double ConeHeight(const CCone& c, VX_Point p)
{
    VX_Point d;
    CSurfaceWrapper::ConeHeightAt(p, c, d);
    return d.z;
}

// On the slant r = 15 gives 100 * 5 / 10 = 50. Both r = 5 and the rim at r = 10 give the full 100.
// A point already at 120 is left there, so the height returned is never below the point's own in
// these cases.
TEST(ConeProjection, HeightsStandingAndLying)
{
    const auto standing = StandingCone();
    for (auto [x, z] : {std::pair{15.0, 50.0}, {5.0, 100.0}, {20.0, 0.0}, {10.0, 100.0}})
        EXPECT_NEAR(ConeHeight(*standing, {x, 0}), z, 1e-9) << x;
    EXPECT_NEAR(ConeHeight(*standing, {0, 0, 120}), 120.0, 1e-9) << "higher than the top";
    // Equal radii: only the flat top is left.
    CCone cylinderLike(VX_Point(), 10.0, 10.0, 100.0, 0.0, 360.0);
    cylinderLike.SetBVertical(1);
    EXPECT_NEAR(ConeHeight(cylinderLike, {3, 4}), 100.0, 1e-9);

    // Halfway along the axis the radius is 15, so at x = 6 the upper side stands at sqrt(225 -
    // 36). The sector of 200 to 300 degrees has only the underside and leaves the point at 0.
    const CCone lying(VX_Point(), 10.0, 20.0, 100.0, 0.0, 360.0),
        below(VX_Point(), 10.0, 20.0, 100.0, 200.0, 300.0);
    EXPECT_NEAR(ConeHeight(lying, {6, 50}), std::sqrt(189.0), 1e-9);
    EXPECT_NEAR(ConeHeight(below, {6, 50}), 0.0, 1e-12);
}

TEST(ConeProjection, StandingConeCutAtItsSectorBorder)
{
    // A quarter sector: the segment enters across its +X edge.
    auto quarter = std::make_unique<CCone>(VX_Point(), 10.0, 20.0, 100.0, 0.0, 90.0);
    quarter->SetBVertical(1);
    // The segment runs along x = 15 and meets the straight edge of the sector at y = 0, well
    // inside the ring. The step there goes from 0 to 50, which shows that the straight edges are
    // borders just as the circles are.
    const auto entering = Project(*quarter, VX_Point(15, -5), VX_Point(15, 5));
    ASSERT_GE(entering.size(), 4u);
    ExpectPoint(entering[0], 15, -5, 0, "copy of A");
    ExpectPoint(entering[1], 15, 0, 0, "flat crossing on the edge");
    ExpectPoint(entering[2], 15, 0, 50, "raised crossing");
    ExpectPoint(entering.back(), 15, 5, ConeHeight(*quarter, {15, 5}), "raised B");

    // Through the top: outer, inner, inner, outer circle, in order; the inner pieces sampled.
    const auto full = StandingCone();
    std::vector<VX_Point> e;
    // The sector angles are in radians here, while the cones take theirs in degrees. The call
    // returns the number of crossings and fills the list in order from the first end to the
    // second.
    ASSERT_EQ(IntersectSegmentWithDiskSector({-30, 0}, {30, 0}, {}, 10, 20, 0, 6.283185307179586, e), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(e[i].x, (std::vector<double>{-20, -10, 10, 20})[i], 1e-9);
    const auto chord = Project(*full, VX_Point(-30, 0), VX_Point(30, 0));
    // The half unit left out at each border keeps the crossing points out of the counts. What
    // remains is 18 long in the ring, both sides together, and 19 on the top, so these minimums
    // can be reached only if the pieces between crossings are sampled about once per unit.
    int inRing = 0, onTop = 0;
    for (const VX_Point& p : chord) {
        EXPECT_NEAR(p.z, std::abs(p.x) < 20.0 ? ConeHeight(*full, {p.x, 0}) : 0.0, 1e-9) << p.x;
        inRing += std::abs(p.x) > 10.5 && std::abs(p.x) < 19.5;
        onTop += std::abs(p.x) < 9.5;
    }
    EXPECT_GE(inRing, 16);
    EXPECT_GE(onTop, 18);

    // Inside the ring, crossing nothing: the two raised ends only.
    const auto ring = Project(*full, VX_Point(12, 0), VX_Point(13, 3));
    ASSERT_EQ(ring.size(), 2u);
    EXPECT_NEAR(ring[0].z, 80.0, 1e-9);
}

// A property check over random segments: every point of a chain must be a real number, lie on the
// segment in plan and stand no lower than the segment there. The surfaces and the segments overlap
// in height, so sometimes the one and sometimes the other is on top. The fixed seed lets a failing
// segment be found again by its number.
TEST(SeveralSurfaces, NeverLowersAPoint)
{
    auto lyingCone = std::make_unique<CCone>(VX_Point(40, -30, 2), 10.0, 20.0, 60.0, 0.0, 360.0);
    auto ladder = std::make_unique<CLadderPlane>();
    ladder->AddPlane(std::make_unique<COnePlane>(VX_Point(-60, -60, 4), 30, 40));
    ladder->AddPlane(std::make_unique<COnePlane>(VX_Point(-50, -40, 9), 30, 40));
    std::vector<std::unique_ptr<CEntity>> surfaces;
    surfaces.push_back(std::make_unique<CCylinder>(VX_Point(0, -60, 1), 15.0, 120.0, 200.0, 340.0));
    surfaces.push_back(std::make_unique<CSphere>(VX_Point(-30, 40, -5), 25.0));
    surfaces.push_back(StandingCone());
    surfaces.push_back(std::move(lyingCone));
    surfaces.push_back(std::move(ladder));
    std::mt19937 rng(38);
    std::uniform_real_distribution<double> xy(-80.0, 80.0), z(-3.0, 12.0);
    for (auto& s : surfaces) {
        // One wrapper and one region serve all 200 segments of a surface, so anything left over
        // from one call would show in the next. Continuation alternates so that both ways of
        // starting a run are covered.
        CSurfaceWrapper w;
        CSurfaceRegion region(s.get(), kWide);
        for (int k = 0; k < 200; ++k) {
            const VX_Point a(xy(rng), xy(rng), z(rng)), b(xy(rng), xy(rng), z(rng));
            std::vector<VX_Point> chain;
            w.ProjectSegmentOnRegion(a, b, region, k % 2, chain);
            ASSERT_FALSE(chain.empty());
            const double L = a.DistanceTo2D(b);
            for (const VX_Point& p : chain) {
                ASSERT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
                // The share of the way from a to b, found by projecting the point on the segment
                // in plan. It gives the segment's own height there, which is the lower limit.
                const double t = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / (L * L);
                ASSERT_LT(VX_Point::PtDistToSegment({p.x, p.y}, {a.x, a.y}, {b.x, b.y}), 1e-6);
                EXPECT_GE(p.z, a.z + t * (b.z - a.z) - 1e-6) << int(s->GetType()) << " at " << k;
            }
        }
    }
}

} // namespace

namespace {

CTriChip Tri(VX_Point a, VX_Point b, VX_Point c)
{
    CTriChip t;
    t.m_v[0] = a, t.m_v[1] = b, t.m_v[2] = c;
    return t;
}

std::vector<VX_Point> OverModel(const std::vector<CTriChip>& triangles, const VX_Point& a, const VX_Point& b)
{
    CSTLModel model;
    model.SetTriangles(triangles);
    CSurfaceWrapper w;
    CSurfaceRegion region(&model, kWide);
    // The answer is not used, so the call matters only for what it does to the region. It gets the
    // same two ends as the projection and comes before it; the helper for the other surfaces makes
    // no such call.
    region.IsSegmentOver(a, b);
    std::vector<VX_Point> chain;
    w.ProjectSegmentOnRegion(a, b, region, 0, chain);
    return chain;
}

/// The triangle's plane height over p in plan, when p lies in it.
bool PlaneHeight(const CTriChip& t, const VX_Point& p, double& z)
{
    const auto& v = t.m_v;
    // Twice the signed area in plan. Dividing by it makes u and w the weights of the second and
    // third corner, and since the sign cancels, either winding works. For corners (0, 0), (10, 0),
    // (0, 10) and the point (2, 3) it is 100, with u = 0.2 and w = 0.3. A triangle that is a line
    // in plan would divide by zero, so callers must not pass one.
    const double det = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
    const double u = ((p.x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (p.y - v[0].y)) / det;
    const double w = ((v[1].x - v[0].x) * (p.y - v[0].y) - (p.x - v[0].x) * (v[1].y - v[0].y)) / det;
    // Points on an edge count as inside. Outside, z is left as it was, so it may be read only
    // after a true result.
    if (u < 0 || w < 0 || u + w > 1)
        return false;
    z = v[0].z + u * (v[1].z - v[0].z) + w * (v[2].z - v[0].z);
    return true;
}

/// At 200 places along a b the chain stands at the higher of the flat height and the highest
/// triangle there; where the chain steps, at either height.
void ExpectEnvelope(const std::vector<CTriChip>& triangles, const VX_Point& a, const VX_Point& b,
                    const char* what)
{
    const auto chain = OverModel(triangles, a, b);
    ASSERT_GE(chain.size(), 2u) << what;
    const double L = a.DistanceTo2D(b);
    for (int k = 0; k <= 200; ++k) {
        // The middle of each of 201 equal parts, so the two ends themselves are never tested.
        const double s = L * (k + 0.5) / 201.0;
        const VX_Point p = a + (b - a) * (s / L);
        double expected = p.z, z;
        // A triangle whose highest corner is not above 0 is passed over, the same rule the flat
        // face test below checks. One that rises above 0 anywhere counts in full, even over its
        // parts below 0.
        for (const CTriChip& t : triangles)
            if (std::max({t.m_v[0].z, t.m_v[1].z, t.m_v[2].z}) > 0.0 && PlaneHeight(t, p, z))
                expected = std::max(expected, z);
        double lo = 1e300, hi = -1e300;
        for (std::size_t i = 1; i < chain.size(); ++i) {
            // The chain is read as height over distance from a. Each link that covers s adds its
            // height to the range from lo to hi, and the small slack lets both links at a joint
            // take part.
            const double s0 = a.DistanceTo2D(chain[i - 1]), s1 = a.DistanceTo2D(chain[i]);
            if (s < std::min(s0, s1) - 1e-9 || s > std::max(s0, s1) + 1e-9)
                continue;
            // A vertical step has no length to interpolate over and would divide by nearly zero,
            // so both of its heights are taken instead.
            if (std::abs(s1 - s0) < 1e-9) {
                lo = std::min({lo, chain[i - 1].z, chain[i].z}),
                hi = std::max({hi, chain[i - 1].z, chain[i].z});
                continue;
            }
            const double h = chain[i - 1].z + (s - s0) * (chain[i].z - chain[i - 1].z) / (s1 - s0);
            lo = std::min(lo, h), hi = std::max(hi, h);
        }
        // Away from steps lo and hi are equal and the expected height must match them. If no link
        // covers s, lo is still 1e300 and the check fails, so a gap in the chain is caught as
        // well.
        EXPECT_TRUE(expected > lo - 1e-6 && expected < hi + 1e-6)
            << what << " at " << s << ": expected " << expected << ", chain " << lo << ".." << hi;
    }
}

TEST(MeshProjection, FollowsTheHighestTriangle)
{
    std::mt19937 rng(3811);
    std::uniform_real_distribution<double> xy(-20.0, 20.0), z(-3.0, 10.0), h(0.0, 3.0);
    // Rounds use one to five triangles. The segment ends are spread 1.3 times as wide as the
    // corners, so many segments enter or leave a triangle on the way, and their heights of 0 to 3
    // lie within the range of the triangles, so either can be the higher.
    for (int round = 0; round < 40; ++round) {
        std::vector<CTriChip> triangles;
        while (triangles.size() < static_cast<std::size_t>(1 + round % 5)) {
            const CTriChip t =
                Tri({xy(rng), xy(rng), z(rng)}, {xy(rng), xy(rng), z(rng)}, {xy(rng), xy(rng), z(rng)});
            const auto& v = t.m_v;
            const double area =
                std::abs((v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y));
            // The value is twice the true area. Slivers are drawn again, which keeps the divisor
            // in the height calculation well away from zero.
            if (area > 40.0)
                triangles.push_back(t);
        }
        const VX_Point a(xy(rng) * 1.3, xy(rng) * 1.3, h(rng)), b(xy(rng) * 1.3, xy(rng) * 1.3, h(rng));
        ExpectEnvelope(triangles, a, b, "random");
    }
    // Two large sloped triangles crossing in height under a 300 mm segment.
    const std::vector<CTriChip> crossing{Tri({-200, -50, 0}, {200, -50, 40}, {0, 100, 20}),
                                         Tri({-200, -60, 40}, {200, -60, 0}, {0, 110, 20})};
    ExpectEnvelope(crossing, {-150, 0, 0}, {150, 0, 0}, "crossing");
}

TEST(MeshProjection, RidgeTopsAndFlatFaces)
{
    const CTriChip left = Tri({0, -10, 10}, {0, 10, 10}, {-10, 0, 0}),
                   right = Tri({0, -10, 10}, {0, 10, 10}, {10, 0, 0});
    const auto ridge = OverModel({left, right}, {-15, 0}, {15, 0});
    // Five points mean that the shared edge gives one point at the ridge, not one for each
    // triangle, and that the borders at height 0, where nothing steps, are not doubled.
    ASSERT_EQ(ridge.size(), 5u);
    const double expect[][2] = {{-15, 0}, {-10, 0}, {0, 10}, {10, 0}, {15, 0}};
    for (int i = 0; i < 5; ++i)
        ExpectPoint(ridge[i], expect[i][0], 0, expect[i][1], "ridge");

    // The top and the bottom of a closed model: the top wins whichever is joined first.
    const CTriChip top = Tri({-10, -10, 8}, {10, -10, 8}, {0, 10, 8}),
                   bottom = Tri({-10, -10, 2}, {10, -10, 2}, {0, 10, 2});
    for (const auto& order : {std::vector<CTriChip>{top, bottom}, std::vector<CTriChip>{bottom, top}}) {
        const auto chain = OverModel(order, {-2, 0}, {2, 0});
        // Two points at exactly 8 show that the hidden bottom leaves no extra points, whether it
        // is joined before the top or after it.
        ASSERT_EQ(chain.size(), 2u);
        EXPECT_EQ(chain[0].z, 8.0);
        EXPECT_EQ(chain[1].z, 8.0);
    }

    // A face whose highest point is 0 lifts nothing; the segment still comes out.
    const auto flat = OverModel({Tri({-10, -10, 0}, {10, -10, 0}, {0, 10, 0})}, {-2, 0, -1}, {2, 0, -1});
    ASSERT_EQ(flat.size(), 2u);
    ExpectPoint(flat[0], -2, 0, -1, "flat start");
    ExpectPoint(flat[1], 2, 0, -1, "flat end");
}

// A piece changes the list only where it is higher by more than the tolerance, and the result
// tells whether it did. A piece 5e-9 above the list is too close, and one rising from 1 to 4 lies
// wholly below 5.
TEST(MeshProjection, JoiningWithinTheToleranceChangesNothing)
{
    std::vector<CSurfaceWrapper::SegmentPiece> pieces{{{0, 0, 5}, {10, 0, 5}}};
    EXPECT_FALSE(CSurfaceWrapper::JoinSegmentPieces({{2, 0, 5 + 5e-9}, {8, 0, 5 + 5e-9}}, pieces));
    EXPECT_FALSE(CSurfaceWrapper::JoinSegmentPieces({{2, 0, 1}, {8, 0, 4}}, pieces));
    ASSERT_EQ(pieces.size(), 1u);
    // Above it: the list steps up at the piece's start and down at its end.
    EXPECT_TRUE(CSurfaceWrapper::JoinSegmentPieces({{2, 0, 7}, {8, 0, 7}}, pieces));
    // The one piece at height 5 is split into 0 to 2 at 5, 2 to 8 at 7 and 8 to 10 at 5.
    // Neighbours meet at the same x and y, so the list stays unbroken and in order along the
    // segment.
    ASSERT_EQ(pieces.size(), 3u);
    ExpectPoint(pieces[0].end, 2, 0, 5, "step up, low");
    ExpectPoint(pieces[1].start, 2, 0, 7, "step up, high");
    ExpectPoint(pieces[1].end, 8, 0, 7, "step down, high");
    ExpectPoint(pieces[2].start, 8, 0, 5, "step down, low");
}

} // namespace
