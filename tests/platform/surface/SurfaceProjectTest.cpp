// Projection over several surfaces raises a segment where it lies over a surface, keeps its own
// heights elsewhere with vertical steps at the borders, and never lowers a point.

#include <Cylinder.h>
#include <Sphere.h>
#include <SurfaceRegion.h>
#include <SurfaceWrapper.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

const VX_Rect kWide(-1000.0, -1000.0, 1000.0, 1000.0);

std::vector<VX_Point> Project(const CEntity& surface, VX_Point a, VX_Point b, int continuation = 0)
{
    CSurfaceWrapper w;
    CSurfaceRegion region(&surface, kWide);
    std::vector<VX_Point> chain;
    w.ProjectSegmentOnRegion(a, b, region, continuation, chain);
    return chain;
}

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
        ASSERT_EQ(chain.size(), k.points) << k.continuation;
        EXPECT_NEAR(chain.front().x, k.firstX, 1e-9);
        EXPECT_NEAR(chain[chain.size() - 2].x, 8.7964594298, 1e-9);
        ExpectPoint(chain.back(), 10.0, 0.0, std::sqrt(300.0), "raised end");
        for (const VX_Point& p : chain)
            EXPECT_NEAR(p.z, std::sqrt(400.0 - p.x * p.x), 1e-9);
    }
}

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

TEST(CylinderProjection, OutsideToOutsideStepsUpAndDown)
{
    // The 60..120 degree window spans x -10 .. 10, where the cylinder stands sqrt(300) high.
    const CCylinder c = Cylinder(60.0, 120.0);
    const double rim = std::sqrt(300.0);
    for (int continuation : {0, 1}) {
        const auto chain = Project(c, VX_Point(-30.0, 0.0), VX_Point(30.0, 0.0), continuation);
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

TEST(CylinderProjection, CrossingsTakeTheSegmentsOwnHeight)
{
    // A sloped segment: the flat entry and exit lie on the line from A to B.
    const auto chain = Project(Cylinder(60.0, 120.0), VX_Point(-30.0, 0.0, 0.0), VX_Point(30.0, 0.0, 6.0));
    ExpectPoint(chain[1], -10.0, 0.0, 2.0, "flat entry");
    ExpectPoint(chain[chain.size() - 2], 10.0, 0.0, 4.0, "flat exit");
}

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

TEST(SphereProjection, RunsAndTheStepDownAtTheRim)
{
    const CSphere s(VX_Point(), 10.0);
    const double step = 10.0 * 0.06283185307;
    // Wholly over the sphere the run starts with its raised start, also when continuing.
    const auto over = Project(s, VX_Point(0.0, 0.0), VX_Point(5.0, 0.0), 1);
    ExpectPoint(over.front(), 0.0, 0.0, 10.0, "raised start");
    EXPECT_NEAR(over[1].x, step, 1e-9);
    const auto leaving = Project(s, VX_Point(0.0, 0.0), VX_Point(20.0, 0.0), 1);
    EXPECT_NEAR(leaving.front().x, step, 1e-9);
    const std::size_t n = leaving.size();
    ExpectPoint(leaving[n - 3], 10.0, 0.0, 0.0, "raised exit");
    ExpectPoint(leaving[n - 2], 10.0, 0.0, 0.0, "flat exit");
    ExpectPoint(leaving[n - 1], 20.0, 0.0, 0.0, "copy of B");
}

} // namespace
