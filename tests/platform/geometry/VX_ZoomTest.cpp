// The zoom maps world and client coordinates both ways in every projection, keeps the point
// under the cursor while zooming and reports its limits.
#include "CVXZoom.h"

#include <gtest/gtest.h>

// Drives CVXZoom through its conversions, zooming and panning, and compares world and client
// positions before and after. Each test makes its own object and calls Initlize with the window
// size before converting anything, since the view's centre maps to the middle of that window.
// Scale is in pixels per world unit, so tolerances and expected sizes are pixels divided by scale.
TEST(CVXZoom, RoundTripsInEveryPlane)
{
    CVXZoom z;
    z.Initlize(800, 600);
    z.SetScale(3.5);
    z.SetCenter(VX_Point(10, -20));
    for (int mode = 0; mode < 3; ++mode) {
        z.SetViewMode(mode);
        VX_Point p(12.25, -7.5, 3.75);
        VX_Point back = z.D2ToD3(z.D3ToD2(p));
        VX_Point q = z.LPtoWP(z.WPtoLPF(z.D3ToD2(p)));
        EXPECT_NEAR(q.x, z.D3ToD2(p).x, 1e-12);
        EXPECT_NEAR(q.y, z.D3ToD2(p).y, 1e-12);
        // The third coordinate of a client point is 0.
        EXPECT_DOUBLE_EQ(mode == 0 ? back.z : mode == 1 ? back.y : back.x, 0.0);
        QPoint c = z.WPtoLP_3D(p);
        VX_Point w = z.LPtoWP_3D(c);
        // WPtoLP_3D gives whole pixels, so the way back may be off by half a pixel, 0.5 / 3.5 or
        // about 0.14 world units.
        EXPECT_NEAR(z.D3ToD2(w).x, z.D3ToD2(p).x, 0.5 / 3.5);
    }
    z.SetViewMode(0);
    // World y grows upwards, client y downwards.
    EXPECT_LT(z.WPtoLP(VX_Point(10, 0)).y(), z.WPtoLP(VX_Point(10, -20)).y());
    EXPECT_EQ(z.WPtoLP(VX_Point(10, -20)), QPoint(400, 300));
    VX_Rect r = z.LPtoWP(QRect(0, 0, 800, 600));
    EXPECT_NEAR(r.Width(), 800 / 3.5, 1e-9);
    z.SetViewMode(7);
    EXPECT_EQ(z.GetViewMode(), 0);
}

TEST(CVXZoom, ZoomOnPointKeepsThePointAndReportsLimits)
{
    CVXZoom z;
    z.Initlize(640, 480);
    // Away from the window's middle (320, 240), so the point stays put only if zooming also shifts
    // the centre.
    const QPoint at(100, 50);
    VX_Point before = z.LPtoWP(at);
    EXPECT_EQ(z.ZoomOnPoint(at, 0), 0);
    EXPECT_NEAR(z.LPtoWP(at).x, before.x, 1e-9);
    EXPECT_NEAR(z.LPtoWP(at).y, before.y, 1e-9);
    int result = 0, steps = 0;
    // The step count keeps the loop from running forever should the limit never be reported.
    while (result == 0 && steps++ < 1000)
        result = z.ZoomOnPoint(at, 0);
    EXPECT_EQ(result, -1);
    EXPECT_DOUBLE_EQ(z.GetScaleExact(), CVXZoom::MaxScale);
    result = 0;
    steps = 0;
    while (result == 0 && steps++ < 1000)
        result = z.ZoomOnPoint(at, 1);
    EXPECT_EQ(result, 1);
    EXPECT_DOUBLE_EQ(z.GetScaleExact(), CVXZoom::MinScale);
}

TEST(CVXZoom, ZoomToRectFitsAndReportsLimits)
{
    CVXZoom z;
    z.Initlize(1000, 500);
    EXPECT_EQ(z.ZoomToVX_Rect(VX_Rect(-10, 10, -100, 100)), 0);
    // The tighter side decides: 1000 / 20 gives 50 and 500 / 200 gives 2.5, so the height sets the
    // scale.
    EXPECT_DOUBLE_EQ(z.GetScaleExact(), 2.5);
    EXPECT_EQ(z.WPtoLP(VX_Point(0, 100)), QPoint(500, 0));
    EXPECT_EQ(z.ZoomToVX_Rect(VX_Rect(0, 1e9, 0, 1)), 1);
    EXPECT_EQ(z.ZoomToVX_Rect(VX_Rect(0, 1e-9, 0, 1e-9)), -1);
    EXPECT_EQ(z.ZoomToVX_Rect(VX_Rect()), 2);
}

TEST(CVXZoom, PanAndScroll)
{
    CVXZoom z;
    z.Initlize(400, 400);
    z.SetScale(2.0);
    VX_Point under = z.LPtoWP(QPoint(100, 100));
    z.MovePanel(30, -10);
    // The picture follows the mouse: the same world point is now 30 right, 10 up.
    EXPECT_NEAR(z.LPtoWP(QPoint(130, 90)).x, under.x, 1e-12);
    EXPECT_NEAR(z.LPtoWP(QPoint(130, 90)).y, under.y, 1e-12);
    z.SetCenter(VX_Point());
    // Scroll amounts are world units: at scale 2 the centre still moves by 5, not 2.5.
    z.ScrollH(CVXZoom::LineRight, 5);
    EXPECT_DOUBLE_EQ(z.GetCenter().x, 5.0);
    z.ScrollV(CVXZoom::LineLeft, 5);
    EXPECT_DOUBLE_EQ(z.GetCenter().y, 5.0);
    z.ScrollH(CVXZoom::Left, 10000);
    EXPECT_DOUBLE_EQ(z.GetCenter().x, -10000.0);
    // A thumb position sets the centre outright with its sign turned, so the 5 from before does
    // not enter into the -12.
    z.ScrollV(CVXZoom::ThumbTrack, 12);
    EXPECT_DOUBLE_EQ(z.GetCenter().y, -12.0);
    z.ScrollH(CVXZoom::EndScroll, 99);
    EXPECT_DOUBLE_EQ(z.GetCenter().x, -10000.0);
}
