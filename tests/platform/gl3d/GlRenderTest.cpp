// The OpenGL renderer: a frame's picture (a lit surface over the background, moved after a
// change, labels painted), meshes thinned while a button is held, picking through it, the
// pointer's camera moves, and the factory giving a renderer only when a context can be made.

#include "GlTestSupport.h"

#include <Cylinder.h>
#include <Part.h>
#include <RendererFactory.h>
#include <STLModel.h>
#include <Sphere.h>

#include <QColor>

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int W = 400, H = 300;

class GlRender : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        m_gl = GlTest::MakeRenderer(W, H, why);
        if (!m_gl)
            GTEST_SKIP() << "no OpenGL: " << why.toStdString();
        m_gl->Camera().zoom_all(-62.5, -62.5, 0, 62.5, 62.5, 0);
        m_gl->Camera().set_view_type(GCamera::Top);
        m_cylinder = new CCylinder(CPoint3D(0, -50, 0), 10, 100, 0, 180);
        m_part.AddEntity(std::unique_ptr<CEntity>(m_cylinder));
    }
    void Frame()
    {
        m_gl->Ready();
        m_gl->DrawCoord();
        m_part.Draw(m_gl.get());
        m_gl->Finish();
    }
    QColor At(const CPoint3D& p) const
    {
        const CPoint3D s = m_gl->Camera().project(p);
        return m_gl->FrameImage().pixelColor(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    static bool IsSurface(const QColor& c)
    {
        // The part's grey, lit: grey, darker than the colour itself, lighter than the ambient.
        return std::abs(c.red() - c.green()) <= 2 && std::abs(c.green() - c.blue()) <= 2 && c.red() > 60 &&
               c.red() <= 0xB4;
    }

    std::unique_ptr<CGlRenderer> m_gl;
    CPart m_part;
    CCylinder* m_cylinder = nullptr;
};

TEST_F(GlRender, CylinderOverTheBackgroundMovesAfterAChange)
{
    Frame();
    const QImage& image = m_gl->FrameImage();
    ASSERT_EQ(image.size(), QSize(W, H));
    const QColor background = image.pixelColor(2, 2);
    EXPECT_EQ(background, image.pixelColor(W - 3, H - 3));
    EXPECT_TRUE(IsSurface(At({0, 20, 10}))) << At({0, 20, 10}).name().toStdString();
    EXPECT_EQ(At({30, 20, 0}), background);

    m_cylinder->SetPosition(CPoint3D(30, -50, 0));
    m_cylinder->Modified();
    Frame();
    EXPECT_EQ(At({0, 20, 0}), background);
    EXPECT_TRUE(IsSurface(At({30, 20, 10})));
}

TEST_F(GlRender, APointNotFiniteLeavesTheRestOfTheFrame)
{
    m_gl->Ready();
    m_part.Draw(m_gl.get());
    m_gl->DrawLine({0, 0, std::nan("")}, {10, 10, 0});
    m_gl->DrawLine({0, 0, 0}, {0, 0, HUGE_VAL});
    m_gl->Finish();
    EXPECT_TRUE(IsSurface(At({0, 20, 10})));
}

TEST_F(GlRender, MeshFollowsItsRevisionAndThinsWhileAButtonIsHeld)
{
    // A 500 × 500 plate of 500,000 triangles, 1 mm squares, at z = 2.
    std::vector<CTriChip> t;
    t.reserve(500000);
    for (int i = 0; i < 500; ++i)
        for (int j = 0; j < 500; ++j) {
            const double x = -25 + 0.1 * i, y = -25 + 0.1 * j;
            t.push_back({{{{x, y, 2}, {x + 0.1, y, 2}, {x + 0.1, y + 0.1, 2}}}});
            t.push_back({{{{x, y, 2}, {x + 0.1, y + 0.1, 2}, {x, y + 0.1, 2}}}});
        }
    m_part.RemoveAllEntity();
    auto model = std::make_unique<CSTLModel>();
    model->SetTriangles(std::move(t));
    CSTLModel* stl = model.get();
    m_part.AddEntity(std::move(model));
    Frame();
    EXPECT_EQ(m_gl->LastFrameTriangles(), 500000u);
    EXPECT_TRUE(IsSurface(At({0, 0, 2})));
    const QColor background = m_gl->FrameImage().pixelColor(2, 2);

    stl->Move(30, 0, 0);
    Frame();
    EXPECT_EQ(At({-20, 0, 0}), background) << "moved, so uploaded again";
    EXPECT_TRUE(IsSurface(At({30, 0, 2})));

    m_gl->OnLButtonDown(1, 10, 10);
    Frame();
    EXPECT_LE(m_gl->LastFrameTriangles(), CGlRenderer::MaxHeldTriangles);
    EXPECT_GT(m_gl->LastFrameTriangles(), 0u);
    // Coarser, yet still a whole surface: no holes where the fine triangles were left out.
    int holes = 0;
    for (double y = -20; y <= 20; y += 0.25)
        holes += IsSurface(At({30, y, 2})) ? 0 : 1;
    EXPECT_EQ(holes, 0);
    EXPECT_FALSE(m_gl->NeedRender());
    m_gl->OnLButtonUp(0, 10, 10);
    EXPECT_TRUE(m_gl->NeedRender()) << "whole again once let go";
    Frame();
    EXPECT_EQ(m_gl->LastFrameTriangles(), 500000u);
}

TEST_F(GlRender, LabelsArePainted)
{
    m_part.RemoveAllEntity();
    const CPoint3D at{-40, -40, 0};
    auto countMarked = [&](bool label) {
        m_gl->Ready();
        m_gl->SetColor(13158600);
        if (label)
            m_gl->DrawCoordText(at, -40, 0);
        m_gl->Finish();
        const CPoint3D s = m_gl->Camera().project(at);
        const QImage& image = m_gl->FrameImage();
        int marked = 0;
        for (int y = static_cast<int>(s.y) + 2; y < static_cast<int>(s.y) + 18; ++y)
            for (int x = static_cast<int>(s.x) - 15; x < static_cast<int>(s.x) + 15; ++x)
                marked += QColor(image.pixel(x, y)).lightness() < 120 ? 1 : 0;
        return marked;
    };
    EXPECT_EQ(countMarked(false), 0);
    // Dark enough to read on the light ground, though asked in the light grid colour.
    EXPECT_GT(countMarked(true), 10) << "the text below the point";
}

TEST_F(GlRender, OfLinesInOnePlaneTheEarlierLiesOnTopAndTheAxesOverAll)
{
    m_part.RemoveAllEntity();
    m_gl->Camera().orbit(40, -60); // the plane's depth now varies over the picture
    auto draw = [&](bool grid) {
        m_gl->Ready();
        m_gl->SetColor(0x000000FF);
        m_gl->DrawLine({-40, 10, 0}, {40, 10, 0}); // a shape's edge on a grid line
        if (grid) {
            m_gl->SetColor(13158600);
            for (int y = -50; y <= 50; y += 10) // the grid, drawn after it
                m_gl->DrawLine({-50, double(y), 0}, {50, double(y), 0});
            m_gl->DrawLine({0, -50, 0}, {0, 50, 0});
        }
        m_gl->DrawCoord();
        m_gl->Finish();
        return m_gl->FrameImage();
    };
    const QImage alone = draw(false), withGrid = draw(true);
    int shape = 0, covered = 0, axis = 0, axisCovered = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const QColor a(alone.pixel(x, y)), b(withGrid.pixel(x, y));
            if (a == QColor(255, 0, 0)) {
                ++shape;
                covered += b != a;
            } else if (a == QColor(210, 40, 40)) { // the X axis
                ++axis;
                axisCovered += b != a;
            }
        }
    EXPECT_GT(shape, 100);
    EXPECT_EQ(covered, 0);
    EXPECT_GT(axis, 20);
    EXPECT_EQ(axisCovered, 0);
}

TEST_F(GlRender, PicksTheSurfaceUnderThePixel)
{
    m_part.AddEntity(std::make_unique<CSphere>(CPoint3D(40, 0, 0), 10));
    std::array<std::uint32_t, VX_Opengl::MaxHits> hits{};
    for (const auto& [at, hit] : {std::pair{CPoint3D(40, 0, 0), 1u}, std::pair{CPoint3D(0, 20, 0), 0u}}) {
        const CPoint3D s = m_gl->Camera().project(at);
        m_gl->BeginSelection(static_cast<int>(s.x), static_cast<int>(s.y));
        m_part.Draw(m_gl.get());
        ASSERT_EQ(m_gl->EndSelection(hits), 1);
        EXPECT_EQ(hits[0], hit);
    }
    // A pick inside a frame: nothing it draws is shown.
    m_gl->Ready();
    m_gl->BeginSelection(5, 5);
    m_part.Draw(m_gl.get());
    EXPECT_EQ(m_gl->EndSelection(hits), 0);
    m_gl->Finish();
    EXPECT_EQ(At({40, 0, 10}), m_gl->FrameImage().pixelColor(2, 2));
    // A pick never ended does not swallow the next frame.
    m_gl->BeginSelection(5, 5);
    Frame();
    EXPECT_TRUE(IsSurface(At({0, 20, 10})));
}

TEST_F(GlRender, PointerMovesTheCameraAndAsksForAFrame)
{
    GCamera& c = m_gl->Camera();
    m_gl->OnMouseMove(0, 100, 100);
    EXPECT_FALSE(m_gl->NeedRender()) << "no button held";
    // Middle drag pans.
    const CPoint3D p = c.screen_to_ground(100, 100);
    m_gl->OnMButtonDown(0x10, 100, 100);
    m_gl->OnMouseMove(0x10, 130, 90);
    m_gl->OnMButtonUp(0, 130, 90);
    EXPECT_TRUE(m_gl->NeedRender());
    EXPECT_NEAR(c.project(p).x, 130, 1e-6);
    EXPECT_NEAR(c.project(p).y, 90, 1e-6);
    Frame();
    EXPECT_FALSE(m_gl->NeedRender());
    // The wheel zooms about the cursor.
    CPoint3D under;
    ASSERT_TRUE(m_gl->ScreenToPoint(50, 60, under));
    const double scale = c.scale();
    m_gl->OnMouseWheel(0, 120, 50, 60);
    EXPECT_TRUE(m_gl->NeedRender());
    EXPECT_LT(c.scale(), scale);
    CPoint3D after;
    ASSERT_TRUE(m_gl->ScreenToPoint(50, 60, after));
    EXPECT_NEAR(after.x, under.x, 1e-6);
    EXPECT_NEAR(after.y, under.y, 1e-6);
    // A left drag orbits: no longer the top view.
    m_gl->OnLButtonDown(1, 200, 150);
    m_gl->OnMouseMove(1, 200, 100);
    m_gl->OnLButtonUp(0, 200, 100);
    EXPECT_GT(std::abs(c.forward().y), 0.1);
    // A right drag upward enlarges.
    const double before = c.scale();
    m_gl->OnRButtonDown(2, 200, 150);
    m_gl->OnMouseMove(2, 200, 120);
    m_gl->OnRButtonUp(0, 200, 120);
    EXPECT_LT(c.scale(), before);
}

TEST_F(GlRender, ResizeSizesTheFrame)
{
    m_gl->GLResize(123, 77);
    Frame();
    EXPECT_EQ(m_gl->FrameImage().size(), QSize(123, 77));
    EXPECT_EQ(m_gl->Camera().width(), 123);
    m_gl->GLResize(0, -5);
    Frame();
    EXPECT_EQ(m_gl->FrameImage().size(), QSize(1, 1));
}

// Runs with and without a display: the factory's renderer exists exactly when the probe passes.
TEST(GlFactory, RendererOnlyAfterAProbe)
{
    GlTest::KeepMesaLoaded();
    EnsureApplication();
    QString probeWhy, why;
    const bool probed = ProbeOpenGl(probeWhy);
    std::unique_ptr<VX_Opengl> r = CreateRenderer(why);
    EXPECT_EQ(r != nullptr, probed);
    if (!probed) {
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(why, probeWhy);
    }
    // A test's factory stands in, and the default comes back.
    RendererFactory old = SetRendererFactory([](QString& w) {
        w = QStringLiteral("test");
        return std::unique_ptr<VX_Opengl>();
    });
    EXPECT_EQ(CreateRenderer(why), nullptr);
    EXPECT_EQ(why, QStringLiteral("test"));
    SetRendererFactory(std::move(old));
    EXPECT_EQ(CreateRenderer(why) != nullptr, probed);
}

} // namespace
