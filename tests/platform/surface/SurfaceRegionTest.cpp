// Surface regions: the plan outline of each surface kind, which regions a part gives, the
// over-the-surface tests and the near triangles of an STL model found through the index.

#include <Cone.h>
#include <Cylinder.h>
#include <InclinedPlane.h>
#include <LadderPlane.h>
#include <Part.h>
#include <STLModel.h>
#include <Sphere.h>
#include <SurfaceRegion.h>
#include <SurfaceWrapper.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using Outline = CSurfaceRegion::Outline;

// The limits run x from, x to, y from, y to. They take in every surface of these tests, even the
// triangle at 500, so nothing is filtered out unless a test passes a smaller box.
const VX_Rect kAnywhere(-1000, 1000, -1000, 1000);

// Outlines come back rounded to six decimals, so expected corners computed with cos must be
// rounded the same way before EXPECT_EQ can match them.
VX_Point Six(double x, double y, double z = 0)
{
    VX_Point p(x, y, z);
    p.RoundingUp(6);
    return p;
}

// The region is a temporary that only lives for this call, so the outline is handed back by value.
Outline OutlineOf(const CEntity& surface, const VX_Rect& box = kAnywhere)
{
    return CSurfaceRegion(&surface, box).GetOutline();
}

// A point is tested as a segment of zero length. The region is not const because the segment test
// also refills its lists of what lies under the segment.
bool PointOver(CSurfaceRegion& region, const VX_Point& p)
{
    return region.IsSegmentOver(p, p);
}

} // namespace

TEST(SurfaceRegion, OutlinesOfEverySurfaceKind)
{
    // With the axis along Y, a side of the plan outline lies at radius times cosine of its angle:
    // 200 degrees gives x = -9.396926 and 300 degrees gives x = 5.
    const double c200 = 10 * std::cos(200 * SurfaceAngles::DegToRad);
    const double c300 = 10 * std::cos(300 * SurfaceAngles::DegToRad);
    // The steps cover x 0 to 10, y 0 to 20 and x 10 to 40, y -5 to 15, so the joint outline is x 0
    // to 40, y -5 to 20. The odd 0.0000004 must vanish in the rounding.
    auto ladder = std::make_unique<CLadderPlane>();
    ladder->AddPlane(std::make_unique<COnePlane>(CPoint3D(0, 0, 5), 10, 20));
    ladder->AddPlane(std::make_unique<COnePlane>(CPoint3D(10.0000004, -5, 12), 30, 20));
    // The second triangle lies outside the 0 to 10 box used for this model; if it were counted,
    // the outline would stretch to 501.
    CSTLModel model;
    model.Add(CTriChip{{CPoint3D(1, 2, 3), CPoint3D(4, 2, 0), CPoint3D(1, 7, 1)}});
    model.Add(CTriChip{{CPoint3D(500, 500, 0), CPoint3D(501, 500, 0), CPoint3D(500, 501, 0)}});

    struct Case
    {
        const char* m_name;
        std::unique_ptr<CEntity> m_surface;
        VX_Rect m_box;
        Outline m_expected;
    };
    // A Case owns its surface through a unique_ptr and cannot be copied, so the cases are moved in
    // one by one; an initializer list would need copies.
    std::vector<Case> cases;
    // A full turn stops at 180 degrees: from P + u over the axis to P - u.
    cases.push_back({"cylinder 0-360",
                     std::make_unique<CCylinder>(CPoint3D(0, 0, 0), 10, 100, 0, 360),
                     kAnywhere,
                     {Six(10, 0), Six(10, 100), Six(-10, 100), Six(-10, 0), Six(10, 0)}});
    // The outline begins on the side of the start angle, runs along the axis, crosses to the side
    // of the end angle and returns, so here it starts at the smaller x.
    cases.push_back({"cylinder 200-300",
                     std::make_unique<CCylinder>(CPoint3D(0, 0, 0), 10, 100, 200, 300),
                     kAnywhere,
                     {Six(c200, 0), Six(c200, 100), Six(c300, 100), Six(c300, 0), Six(c200, 0)}});
    // The second radius belongs to the end at the position: 5 plus or minus 20 at y = 0, and 5
    // plus or minus 10 at y = 100.
    cases.push_back({"lying cone",
                     std::make_unique<CCone>(CPoint3D(5, 0, 0), 10, 20, 100, 0, 180),
                     kAnywhere,
                     {Six(25, 0), Six(15, 100), Six(-5, 100), Six(-15, 0), Six(25, 0)}});
    // A standing cone and a sphere are circles in plan. They give no polygon, and the empty
    // outline is the expected answer, not a failure.
    auto standing = std::make_unique<CCone>(CPoint3D(), 10, 20, 100, 0, 360);
    standing->SetBVertical(1);
    cases.push_back({"standing cone", std::move(standing), kAnywhere, {}});
    cases.push_back({"sphere", std::make_unique<CSphere>(CPoint3D(1, 1, 1), 5), kAnywhere, {}});
    // The heights 3 and 9 play no part in the plan outline, and the second corner may lie at a
    // smaller x than the first; the walk still starts at the first corner and goes along Y.
    cases.push_back({"plane",
                     std::make_unique<CInclinedPlane>(CPoint3D(1, 2, 3), CPoint3D(-4, 6, 9), 1),
                     kAnywhere,
                     {Six(1, 2), Six(1, 6), Six(-4, 6), Six(-4, 2), Six(1, 2)}});
    cases.push_back({"ladder",
                     std::move(ladder),
                     kAnywhere,
                     {Six(0, -5), Six(40, -5), Six(40, 20), Six(0, 20), Six(0, -5)}});
    cases.push_back({"model, near triangles only",
                     std::make_unique<CSTLModel>(model),
                     VX_Rect(0, 10, 0, 10),
                     {{1, 2}, {4, 2}, {4, 7}, {1, 7}, {1, 2}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_name);
        EXPECT_EQ(OutlineOf(*c.m_surface, c.m_box), c.m_expected);
    }
}

TEST(SurfaceRegion, LadderStepsKeepTheirHeightsAndAFlatStepHasNoOutline)
{
    // Unlike the joint outline, the outline of a single step is not rounded and carries the height
    // of its step, so 0.0000004 must survive here.
    CLadderPlane ladder;
    ladder.AddPlane(std::make_unique<COnePlane>(CPoint3D(0.0000004, 0, 5), 10, 20));
    ladder.AddPlane(std::make_unique<COnePlane>(CPoint3D(3, 3, 9), 4, 0));
    CSurfaceRegion region(&ladder, kAnywhere);
    ASSERT_EQ(region.GetStepOutlines().size(), 2u);
    EXPECT_EQ(region.GetStepOutlines()[0], (Outline{{0.0000004, 0, 5},
                                                    {10.0000004, 0, 5},
                                                    {10.0000004, 20, 5},
                                                    {0.0000004, 20, 5},
                                                    {0.0000004, 0, 5}}));
    // The step without length keeps its place as an empty entry, so positions in the list still
    // match the steps of the ladder. One good step is enough to make the region usable.
    EXPECT_TRUE(region.GetStepOutlines()[1].empty());
    EXPECT_TRUE(region.IsUsable());
}

TEST(SurfaceRegion, OutlineValidityLimit)
{
    // An empty outline is valid. The limit falls between 9999999999.0 and 9999999999.5 for either
    // sign and either coordinate, and a NaN must fail too, although every ordered comparison with
    // it is false.
    EXPECT_TRUE(CSurfaceRegion::IsOutlineValid({}));
    EXPECT_TRUE(CSurfaceRegion::IsOutlineValid({{9999999999.0, -9999999999.0}}));
    EXPECT_FALSE(CSurfaceRegion::IsOutlineValid({{9999999999.5, 0}}));
    EXPECT_FALSE(CSurfaceRegion::IsOutlineValid({{0, -9999999999.5}}));
    EXPECT_FALSE(CSurfaceRegion::IsOutlineValid({{0, NAN}}));
}

TEST(SurfaceRegion, OverTheOutlineAndItsBorder)
{
    // Half a turn of radius 10 gives the rectangle x -10 to 10, y 0 to 100; its border counts as
    // over.
    CCylinder cyl(CPoint3D(0, 0, 0), 10, 100, 0, 180);
    CSurfaceRegion region(&cyl, kAnywhere);
    EXPECT_TRUE(PointOver(region, {10, 50})); // on the border
    EXPECT_TRUE(PointOver(region, {0, 0}));   // on a corner's edge
    EXPECT_TRUE(PointOver(region, {3, 30}));
    EXPECT_FALSE(PointOver(region, {10.001, 50}));
    // Both ends lie left of x = -10, so the segment never reaches the rectangle.
    EXPECT_FALSE(region.IsSegmentOver({-20, 50}, {-15, 50.5}));
    EXPECT_TRUE(region.IsSegmentOver({-20, 50}, {20, 50})); // crosses from outside
}

TEST(SurfaceRegion, SphereAndStandingConeAreRoundInPlan)
{
    CSphere sphere(CPoint3D(0, 0, 30), 10);
    CSurfaceRegion s(&sphere, kAnywhere);
    EXPECT_TRUE(PointOver(s, {9.99, 0}));
    // The circle test is strict, in contrast to the polygon outline, where the border belongs to
    // the surface.
    EXPECT_FALSE(PointOver(s, {10, 0})); // a point the radius from the centre
    EXPECT_FALSE(PointOver(s, {0, -10}));
    EXPECT_FALSE(s.IsSegmentOver({-20, 10}, {20, 10})); // tangent
    // At y = 9 the circle spans x from about -4.36 to 4.36, since 100 - 81 = 19, so this segment
    // crosses it.
    EXPECT_TRUE(s.IsSegmentOver({-20, 9}, {20, 9}));
    // The endless line would cross the circle, but the segment stops at x = -15, short of the
    // first crossing at -4.36.
    EXPECT_FALSE(s.IsSegmentOver({-20, 9}, {-15, 9}));
    VX_Point out[2];
    // A tangent counts as no crossing, yet the touching point is still written to the first output
    // entry.
    EXPECT_EQ(CSurfaceRegion::IsSegmentOverRound({-20, 10}, {20, 10}, {0, 0}, 10, out), 0);
    EXPECT_EQ(out[0], VX_Point(0, 10));
    // Starting at the centre, the segment leaves the circle once, at x = 10; the crossing behind
    // the start is not counted.
    ASSERT_EQ(CSurfaceRegion::IsSegmentOverRound({0, 0}, {20, 0}, {0, 0}, 10, out), 1);
    EXPECT_EQ(out[0], VX_Point(10, 0));

    CCone cone(CPoint3D(50, 0, 0), 10, 20, 100, 0, 90);
    cone.SetBVertical(1);
    CSurfaceRegion c(&cone, kAnywhere);
    EXPECT_TRUE(c.IsUsable());
    // The point is 15 from the centre, on the side that the 0 to 90 degree range leaves out, and
    // within the bottom radius of 20. The next one is 21 away.
    EXPECT_TRUE(PointOver(c, {35, 0})); // the whole bottom circle counts, whatever the angles
    EXPECT_FALSE(PointOver(c, {29, 0}));
}

TEST(SurfaceRegion, TrianglesUnderASegmentSkipOnesStandingAlongXOrY)
{
    CSTLModel model;
    model.Add(CTriChip{{CPoint3D(0, 5, 0), CPoint3D(10, 5, 0), CPoint3D(5, 5, 10)}});     // a wall along X
    model.Add(CTriChip{{CPoint3D(0, 0, 1), CPoint3D(10, 0, 1), CPoint3D(0, 10, 1)}});     // flat
    model.Add(CTriChip{{CPoint3D(0, 0, 0), CPoint3D(10, 10, 0), CPoint3D(5, 5, 10)}});    // steep, diagonal
    model.Add(CTriChip{{CPoint3D(50, 50, 0), CPoint3D(60, 50, 0), CPoint3D(50, 60, 0)}}); // elsewhere
    CSurfaceRegion region(&model, VX_Rect(0, 10, 0, 10));
    // The wall is still a near triangle; it is only left out later, when a segment is tested. The
    // triangle at 50 is outside the box.
    ASSERT_EQ(region.GetNearTriangles().size(), 3u);
    // The segment runs along x = 2, over the flat triangle from y = 0 to 8, and meets the diagonal
    // one, which is a mere line in plan, at (2, 2).
    ASSERT_TRUE(region.IsSegmentOver({2, -1}, {2, 9}));
    const auto& under = region.GetTrianglesUnderSegment();
    ASSERT_EQ(under.size(), 2u);
    // The entries point at the model's own triangles, so the model must outlive the region and
    // keep its triangles unchanged while they are used.
    EXPECT_EQ(under[0], &model.GetTriangle(1));
    EXPECT_EQ(under[1], &model.GetTriangle(2));
    ASSERT_EQ(region.GetOutlinesUnderSegment().size(), 2u);
    // Triangle outlines are numbered like the near triangles, with the wall at 0, so the second
    // hit is outline 2.
    EXPECT_EQ(region.GetOutlinesUnderSegment()[1], &region.GetTriangleOutlines()[2]);
    EXPECT_EQ(region.GetOutlinesUnderSegment()[1]->at(2), VX_Point(5, 5, 10));
    // Past the model: nothing under, and the lists empty again.
    EXPECT_FALSE(region.IsSegmentOver({-5, -5}, {-4, -5}));
    EXPECT_TRUE(region.GetTrianglesUnderSegment().empty());
    // A null triangle counts as vertical.
    EXPECT_TRUE(CSurfaceRegion::IsTriangleVertical(nullptr));
}

TEST(SurfaceWrapper, RegionsFollowThePartOrderAndDropUnusableSurfaces)
{
    CPart part;
    part.AddEntity(std::make_unique<CCylinder>(CPoint3D(), 10, 100, 0, 180));
    part.AddEntity(std::make_unique<CInclinedPlane>(CPoint3D(0, 0, 0), CPoint3D(0, 10, 5), 0)); // no width
    part.AddEntity(std::make_unique<CCylinder>(CPoint3D(), 10, 100, 0, 180));
    part.AddEntity(std::make_unique<CLadderPlane>()); // no steps
    auto far = std::make_unique<CSTLModel>();
    far->Add(CTriChip{{CPoint3D(500, 500, 0), CPoint3D(501, 500, 0), CPoint3D(500, 501, 0)}});
    part.AddEntity(std::move(far)); // no triangle near the object
    part.AddEntity(std::make_unique<CSphere>(CPoint3D(), 5));
    CSurfaceWrapper wrapper;
    // Building without a part must be harmless and give an empty list.
    wrapper.BuildRegions(VX_Rect(0, 10, 0, 10));
    EXPECT_TRUE(wrapper.GetRegions().empty()); // no part yet
    wrapper.SetPart(&part);
    wrapper.BuildRegions(VX_Rect(0, 10, 0, 10));
    ASSERT_EQ(wrapper.GetRegions().size(), 3u);
    // Two cylinders have equal values, so only the address of the entity tells which one a region
    // stands for.
    EXPECT_EQ(wrapper.GetRegions()[0]->GetSurface(), part.GetEntity(0));
    EXPECT_EQ(wrapper.GetRegions()[1]->GetSurface(), part.GetEntity(2));
    EXPECT_EQ(wrapper.GetRegions()[2]->GetSurface(), part.GetEntity(5));
    wrapper.FreeRegions();
    EXPECT_TRUE(wrapper.GetRegions().empty());
}

TEST(SurfaceWrapper, IndexedNearTrianglesEqualTheLinearScan)
{
    // The fixed seed repeats a run on one toolchain. The order in which constructor arguments are
    // drawn is left open by the language, so another toolchain may build other triangles; the
    // expectations hold for any set.
    std::mt19937 rng(3636);
    std::uniform_real_distribution<double> pos(-100, 100), size(-3, 3), z(0, 10);
    auto model = std::make_unique<CSTLModel>();
    std::vector<CTriChip> triangles;
    for (int i = 0; i < 20000; ++i) {
        const CPoint3D c(pos(rng), pos(rng), z(rng));
        triangles.push_back(CTriChip{
            {c, c + CPoint3D(size(rng), size(rng), z(rng)), c + CPoint3D(size(rng), size(rng), z(rng))}});
    }
    model->SetTriangles(triangles);
    // The raw pointer must be taken before the move below leaves the unique_ptr null.
    const CSTLModel* m = model.get();
    CPart part;
    part.AddEntity(std::move(model));
    CSurfaceWrapper wrapper;
    wrapper.SetPart(&part);
    int compared = 0;
    for (int k = 0; k < 200; ++k) {
        const double x = pos(rng), y = pos(rng), w = std::abs(size(rng)) * 3, h = std::abs(size(rng)) * 3;
        const VX_Rect box(x, x + w, y, y + h);
        // This region is built straight from the model, without the wrapper, and serves as the
        // reference.
        CSurfaceRegion linear(m, box);
        wrapper.BuildRegions(box);
        // With no near triangle the wrapper drops the region, so there is nothing to compare and
        // the box is not counted.
        if (linear.GetNearTriangles().empty()) {
            EXPECT_TRUE(wrapper.GetRegions().empty());
            continue;
        }
        ASSERT_EQ(wrapper.GetRegions().size(), 1u);
        EXPECT_EQ(wrapper.GetRegions()[0]->GetNearTriangles(), linear.GetNearTriangles());
        EXPECT_EQ(wrapper.GetRegions()[0]->GetOutline(), linear.GetOutline());
        ++compared;
    }
    // Guards against a run in which nearly all boxes are empty and the loop proves nothing: at
    // least 151 of the 200 must have been compared.
    EXPECT_GT(compared, 150);
}
