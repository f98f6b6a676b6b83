// The 3-D view's camera: the fit, the six standard views' axes, zoom about the cursor, pan and
// orbit, and where a pixel's ray meets the ground.

#include <GCamera.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(const CPoint3D& a, const CPoint3D& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

GCamera Fitted(int width = 800, int height = 600)
{
    GCamera c;
    c.set_screen(width, height);
    c.zoom_all(-62.5, -62.5, 0, 62.5, 62.5, 0);
    c.set_view_type(GCamera::Top);
    return c;
}

TEST(GCameraFit, TopViewCentredOnTheOrigin)
{
    const GCamera c = Fitted();
    ExpectNear(c.target(), {0, 0, 0});
    ExpectNear(c.project({0, 0, 0}), {400, 300, 0});
    // The box's 125 mm fill the shorter side, 600 pixels.
    EXPECT_NEAR(c.scale(), 125.0 / 600.0, 1e-12);
    ExpectNear(c.screen_to_ground(400, 300), {0, 0, 0});
    // A later view type fits the same box again.
    GCamera moved = c;
    moved.pan(100, 50);
    moved.set_view_type(GCamera::Top);
    ExpectNear(moved.target(), {0, 0, 0});
}

struct ViewCase
{
    int type;
    CPoint3D right, up;
};

class GCameraViews : public ::testing::TestWithParam<ViewCase>
{
};

TEST_P(GCameraViews, RightUpAndForward)
{
    GCamera c = Fitted();
    c.set_view_type(GetParam().type);
    EXPECT_EQ(c.view_type(), GetParam().type);
    ExpectNear(c.right(), GetParam().right);
    ExpectNear(c.up(), GetParam().up);
    // Right-handed: right × up points at the viewer.
    const CPoint3D f = c.forward();
    const CPoint3D& r = c.right();
    const CPoint3D& u = c.up();
    ExpectNear(f * -1.0, {r.y * u.z - r.z * u.y, r.z * u.x - r.x * u.z, r.x * u.y - r.y * u.x});
    // The world's +right lands right of the centre, +up above it.
    EXPECT_GT(c.project(GetParam().right).x, 400);
    EXPECT_LT(c.project(GetParam().up).y, 300);
}

INSTANTIATE_TEST_SUITE_P(SixViews, GCameraViews,
                         ::testing::Values(ViewCase{GCamera::Front, {1, 0, 0}, {0, 0, 1}},
                                           ViewCase{GCamera::Rear, {-1, 0, 0}, {0, 0, 1}},
                                           ViewCase{GCamera::Top, {1, 0, 0}, {0, 1, 0}},
                                           ViewCase{GCamera::Bottom, {1, 0, 0}, {0, -1, 0}},
                                           ViewCase{GCamera::Right, {0, 1, 0}, {0, 0, 1}},
                                           ViewCase{GCamera::Left, {0, -1, 0}, {0, 0, 1}}));

TEST(GCameraViews, OthersAreIgnored)
{
    GCamera c = Fitted();
    c.set_view_type(GCamera::Front);
    c.set_view_type(6);
    c.set_view_type(-1);
    EXPECT_EQ(c.view_type(), GCamera::Front);
}

TEST(GCameraNavigation, ZoomKeepsThePointUnderTheCursor)
{
    for (int type : {GCamera::Top, GCamera::Front, GCamera::Left}) {
        GCamera c = Fitted();
        c.set_view_type(type);
        CPoint3D before, dir;
        c.screen_ray(123, 456, before, dir);
        const double scale = c.scale();
        c.zoom(2.0, 123, 456);
        EXPECT_NEAR(c.scale(), scale / 2, 1e-12);
        ExpectNear(c.project(before), {123, 456, 0}, 1e-7);
        c.zoom(0.0, 10, 10); // refused
        c.zoom(std::nan(""), 10, 10);
        EXPECT_NEAR(c.scale(), scale / 2, 1e-12);
    }
}

TEST(GCameraNavigation, PanMovesWithThePointer)
{
    GCamera c = Fitted();
    const CPoint3D p = c.screen_to_ground(200, 100);
    c.pan(30, -20);
    ExpectNear(c.project(p), {230, 80, 0}, 1e-7);
}

TEST(GCameraNavigation, OrbitTurnsAboutTheTargetAndKeepsTheFrame)
{
    GCamera c = Fitted();
    c.orbit(40, 25);
    ExpectNear(c.target(), {0, 0, 0});
    ExpectNear(c.project({0, 0, 0}), {400, 300, 0}, 1e-9);
    const CPoint3D& r = c.right();
    const CPoint3D& u = c.up();
    EXPECT_NEAR(r.x * u.x + r.y * u.y + r.z * u.z, 0, 1e-12);
    EXPECT_NEAR(std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z), 1, 1e-12);
    EXPECT_NEAR(std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z), 1, 1e-12);
    EXPECT_LT(std::abs(c.forward().z), 1.0) << "no longer straight down";
}

TEST(GCameraGround, MeetsZeroOrTheViewPlane)
{
    GCamera c = Fitted();
    c.orbit(0, -60); // tilted: the ray still meets z = 0
    const CPoint3D g = c.screen_to_ground(500, 200);
    EXPECT_EQ(g.z, 0.0);
    EXPECT_FALSE(std::signbit(g.z));
    EXPECT_NEAR(c.project(g).x, 500, 1e-7);
    EXPECT_NEAR(c.project(g).y, 200, 1e-7);
    // From the front the rays run along z = 0: the view plane through the target.
    c.set_view_type(GCamera::Front);
    const CPoint3D f = c.screen_to_ground(500, 200);
    EXPECT_NEAR(f.y, c.target().y, 1e-9);
    EXPECT_NEAR(c.project(f).x, 500, 1e-7);
}

} // namespace
