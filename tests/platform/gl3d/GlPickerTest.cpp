// Picking on the CPU: which surfaces lie under a pixel, within the tolerance, nearest first,
// at most 64, seen through the camera of any view.

#include <Cylinder.h>
#include <GlPicker.h>
#include <InclinedPlane.h>
#include <Part.h>
#include <RecordingGl.h>
#include <Sphere.h>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// What a part draws, recorded with its pick names, given to the picker.
std::vector<std::uint32_t> Pick(const CPart& part, const GCamera& camera, const CPoint3D& at)
{
    CRecordingGl rec;
    part.Draw(&rec);
    const CPoint3D s = camera.project(at);
    CGlPicker picker;
    picker.Begin(camera, static_cast<int>(s.x), static_cast<int>(s.y));
    for (const auto& p : rec.m_drawn) {
        if (p.m_names.empty())
            continue;
        const std::uint32_t name = p.m_names.back();
        if (p.m_kind == CRecordingGl::Kind::Triangles) {
            picker.Triangles(p.m_points, name);
        } else {
            for (std::size_t i = 0; i + 1 < p.m_points.size(); ++i)
                picker.Line(p.m_points[i], p.m_points[i + 1], name);
        }
    }
    std::array<std::uint32_t, VX_Opengl::MaxHits> hits{};
    const int n = picker.End(hits);
    return {hits.begin(), hits.begin() + n};
}

GCamera Camera(int view)
{
    GCamera c;
    c.set_screen(800, 600);
    c.zoom_all(-80, -80, -20, 80, 80, 20);
    c.set_view_type(view);
    return c;
}

struct SceneCase
{
    const char* name;
    int view;
    CPoint3D at;
    std::vector<std::uint32_t> hits;
};

class PickScene : public ::testing::TestWithParam<SceneCase>
{
};

TEST_P(PickScene, HitsWhatLiesUnderThePixel)
{
    // A cylinder (0) lying along Y left of a sphere (1), and a plate (2) at z = 5 to the right.
    CPart part;
    part.AddEntity(std::make_unique<CCylinder>(CPoint3D(-30, -50, 0), 10, 100, 0, 180));
    part.AddEntity(std::make_unique<CSphere>(CPoint3D(30, 0, 0), 10));
    part.AddEntity(std::make_unique<CInclinedPlane>(CPoint3D(60, -10, 5), CPoint3D(70, 10, 5), 0));
    EXPECT_EQ(Pick(part, Camera(GetParam().view), GetParam().at), GetParam().hits);
}

INSTANTIATE_TEST_SUITE_P(
    Views, PickScene,
    ::testing::Values(
        SceneCase{"TopSphere", GCamera::Top, {30, 0, 0}, {1}},
        SceneCase{"TopCylinder", GCamera::Top, {-30, 20, 0}, {0}},
        SceneCase{"TopPlate", GCamera::Top, {65, 0, 5}, {2}},
        SceneCase{"TopNothing", GCamera::Top, {0, 0, 0}, {}},
        // From the front: the sphere, the cylinder, and the plate seen edge-on, hit by its edge.
        SceneCase{"FrontSphere", GCamera::Front, {30, 0, 5}, {1}},
        // The cylinder is a shell: seen along its axis, its rim is hit, its inside not.
        SceneCase{"FrontCylinderRim", GCamera::Front, {-30, 0, 10}, {0}},
        SceneCase{"FrontCylinderHollow", GCamera::Front, {-30, 0, 5}, {}},
        SceneCase{"FrontPlateEdgeOn", GCamera::Front, {65, 0, 5}, {2}}),
    [](const ::testing::TestParamInfo<SceneCase>& c) { return std::string(c.param.name); });

TEST(PickOrder, NearestFirstAndTolerance)
{
    GCamera c = Camera(GCamera::Top);
    CGlPicker picker;
    const CPoint3D s = c.project({0, 0, 0});
    picker.Begin(c, static_cast<int>(s.x), static_cast<int>(s.y));
    const double px = c.scale(); // one pixel in millimetres
    const std::vector<CPoint3D> low{{-10, -10, 0}, {10, -10, 0}, {0, 10, 0}};
    const std::vector<CPoint3D> high{{-10, -10, 8}, {10, -10, 8}, {0, 10, 8}};
    picker.Triangles(low, 7);
    picker.Triangles(high, 3);
    // Lines 3.4 and 4.6 pixels beside the pixel's centre.
    picker.Line({3.9 * px, -10, 20}, {3.9 * px, 10, 20}, 9);
    picker.Line({-5.1 * px, -10, 30}, {-5.1 * px, 10, 30}, 11);
    std::array<std::uint32_t, VX_Opengl::MaxHits> hits{};
    ASSERT_EQ(picker.End(hits), 3);
    // Top view: higher is nearer.
    EXPECT_EQ(hits[0], 9u);
    EXPECT_EQ(hits[1], 3u);
    EXPECT_EQ(hits[2], 7u);
    EXPECT_EQ(picker.End(hits), 0) << "End forgets the hits";
}

TEST(PickOrder, AtMostSixtyFourNearest)
{
    GCamera c = Camera(GCamera::Top);
    CGlPicker picker;
    const CPoint3D s = c.project({0, 0, 0});
    picker.Begin(c, static_cast<int>(s.x), static_cast<int>(s.y));
    for (std::uint32_t i = 0; i < 100; ++i) {
        const double z = i;
        const std::vector<CPoint3D> t{{-10, -10, z}, {10, -10, z}, {0, 10, z}};
        picker.Triangles(t, i);
    }
    std::array<std::uint32_t, VX_Opengl::MaxHits> hits{};
    ASSERT_EQ(picker.End(hits), VX_Opengl::MaxHits);
    EXPECT_EQ(hits[0], 99u);
    EXPECT_EQ(hits[63], 36u);
}

} // namespace
