// The view's 3-D mode with a recording renderer: the toggle's order in and out, one frame's
// content, the field grid's arithmetic, the camera commands, the pointer forwarded inside the
// window only, and the surfaces' highlight by Ctrl-click, Tab, Shift+Tab and Escape.
#include "ViewFixture.h"

#include <RecordingGl.h>

#include <resources/FrameIds.h>
#include <resources/Resource.h>
#include <view/Grid3D.h>
#include <view/ViewInput.h>

#include <Cylinder.h>
#include <Hostcfg.h>
#include <Lenscal.h>
#include <Part.h>
#include <RendererFactory.h>
#include <Sphere.h>
#include <VX_Group.h>
#include <VX_Rectangle.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTemporaryDir>

#include <cmath>

namespace {

/// A recording renderer that also logs, in order, the calls that show the toggle's sequence.
class OrderGl : public CRecordingGl
{
public:
    // Both pointers are borrowed: the log and the document have to outlive the renderer.
    explicit OrderGl(std::vector<std::string>* log, const CLumoraDoc* doc) : m_log(log), m_doc(doc) {}
    void GLResize(int w, int h) override
    {
        CRecordingGl::GLResize(w, h);
        m_log->push_back("resize " + std::to_string(w) + "x" + std::to_string(h));
    }
    // The preview is counted at the moment of the frame, so the log tells a frame rendered before
    // the rebuild from one rendered after it.
    void Ready() override
    {
        CRecordingGl::Ready();
        m_log->push_back("frame view " + std::to_string(m_camera.view_type()) + " preview " +
                         std::to_string(m_doc->Get3DPreviewList().size()));
    }

private:
    std::vector<std::string>* m_log;
    const CLumoraDoc* m_doc;
};

// Picks out the grid by kind and colour. The pointers lead into m_drawn and hold only until the
// renderer records again.
std::vector<const CRecordingGl::Primitive*> GridLines(const CRecordingGl& gl)
{
    std::vector<const CRecordingGl::Primitive*> lines;
    for (const auto& p : gl.m_drawn)
        if (p.m_kind == CRecordingGl::Kind::Line && p.m_colour == kGrid3DColour)
            lines.push_back(&p);
    return lines;
}

// Drives the view directly with a recording renderer. The tests mostly note m_readies, the number
// of frames so far, act once and compare, so both a missing frame and a needless one fail. The
// settings are shared by the whole process, hence the saving and restoring around each test.
class View3DTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // Read before LoadSettings switches folders, since loading replaces the values in use.
        savedHost = Hostcfg::GetSettings();
        savedLens = Lenscal::GetSettings();
        Hostcfg::LoadSettings(folders.Path()); // written to this test's folder
        Lenscal::LoadSettings(folders.Path());
        // The fixed field of 100 by 100 with a line every 10 is what the expected 26 grid lines
        // and the camera scale of 125 over the window's side rest on.
        SetField(100.0, 100.0, 10.0);
        oldFactory = SetRendererFactory([this](QString&) -> std::unique_ptr<VX_Opengl> {
            // Counts the renderers asked for, so a test can tell that re-entering the mode reuses
            // the first.
            ++made;
            auto renderer = std::make_unique<OrderGl>(&calls, doc.get());
            gl = renderer.get();
            return renderer;
        });
    }
    void TearDown() override
    {
        ViewFixture::TearDown(); // the view deletes its renderer
        SetRendererFactory(oldFactory);
        // Back to the values before, kept in a folder that outlives this test's own.
        static QTemporaryDir kept;
        // Load first, then set: the other way round, loading would replace the restored values
        // with what the folder holds.
        Hostcfg::LoadSettings(kept.path());
        Lenscal::LoadSettings(kept.path());
        Hostcfg::SetSettings(savedHost);
        Lenscal::SetSettings(savedLens);
    }
    // Changes only the field size and the grid spacing, the same on both axes, and keeps the other
    // settings. A failed ASSERT leaves this helper but does not stop the calling test.
    static void SetField(double w, double h, double g)
    {
        CLenscalSettings lens = Lenscal::GetSettings();
        lens.fieldX = w;
        lens.fieldY = h;
        ASSERT_TRUE(Lenscal::SetSettings(lens));
        CHostcfgSettings host = Hostcfg::GetSettings();
        host.gridSpaceX = host.gridSpaceY = g;
        ASSERT_TRUE(Hostcfg::SetSettings(host));
    }
    // For tests that need a renderer, as it asserts that one was made. Only the call log is
    // emptied; the frame count goes on from the frames rendered on entering, so tests take their
    // own starting count.
    void Enter()
    {
        view->OnView3D();
        ASSERT_NE(gl, nullptr);
        calls.clear();
    }
    // Spheres of radius 10 stand 30 apart and so do not touch. In an empty part the loop number is
    // also the surface's index, which Highlighted() reports.
    void AddSurfaces(int n)
    {
        for (int i = 0; i < n; ++i)
            doc->GetPart().AddEntity(std::make_unique<CSphere>(CPoint3D(30.0 * i, 0, 0), 10.0));
    }
    std::vector<int> Highlighted() const
    {
        std::vector<int> on;
        for (int i = 0; i < doc->GetPart().GetEntitySize(); ++i)
            if (doc->GetPart().GetEntity(i)->IsHighlight())
                on.push_back(i);
        return on;
    }
    void Press(const QPoint& p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        SendMouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
    }
    // The event goes through QWidget::event because Qt takes Tab and Backtab there for moving the
    // focus. Calling the key handler directly would miss that step.
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, key, mods);
        QCoreApplication::sendEvent(view.get(), &e); // through QWidget::event, as Tab comes
    }
    // The corners go in as top left, bottom left, top right, bottom right. The object is selected
    // without OnSelectionChanged, so the preview stays as it was until something rebuilds it.
    VX_Rectangle* AddSelectedRect(double x, double y, double w, double h, int pen)
    {
        RectangleData d;
        d.m_corners = {VX_Point{x, y + h}, VX_Point{x, y}, VX_Point{x + w, y + h}, VX_Point{x + w, y}};
        auto* r = static_cast<VX_Rectangle*>(AddObject(std::make_unique<VX_Rectangle>(d), pen));
        doc->SelectEntity(r, true);
        return r;
    }

    CHostcfgSettings savedHost;
    CLenscalSettings savedLens;
    RendererFactory oldFactory;
    OrderGl* gl = nullptr;
    int made = 0;
    std::vector<std::string> calls;
};

TEST(Grid3DTest, LinesLabelsAndFrameFollowTheFieldAndTheSpacing)
{
    struct Case
    {
        double w, h, gx, gy;
        std::size_t lines, labels;
        std::vector<double> verticalXs; ///< x of the grid's vertical lines, before the frame
    };
    const double nan = std::nan("");
    // Each line has one label. 100 every 10 gives 11 lines, both ends included, so 11 + 11 for the
    // grid plus 4 for the frame makes 26. A width of 15 leaves only the centre line, so 1 + 11 + 4
    // = 16. A zero, negative or NaN spacing on one axis draws nothing at all, not even the frame.
    const Case cases[] = {
        {100, 100, 10, 10, 22 + 4, 22 + 4, {-50, -40, -30, -20, -10, 0, 10, 20, 30, 40, 50}},
        {15, 100, 10, 10, 1 + 11 + 4, 1 + 11 + 4, {0}}, // narrower than two spacings
        {100, 100, 0, 10, 0, 0, {}},
        {100, 100, 10, -5, 0, 0, {}},
        {100, 100, nan, 10, 0, 0, {}},
    };
    for (const Case& c : cases) {
        CRecordingGl gl;
        // Known values set before the call. The grid draws in its own colour and unlit, and the
        // end of the loop checks that both settings come back.
        gl.SetColor(0x123456);
        gl.Lighting(1);
        DrawFieldGrid3D(gl, c.w, c.h, c.gx, c.gy);
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " every " << c.gx << ", " << c.gy);
        const auto lines = GridLines(gl);
        EXPECT_EQ(gl.m_drawn.size(), lines.size()); // everything in the grid's grey
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_EQ(gl.m_labels.size(), c.labels);
        for (const auto* l : lines) {
            EXPECT_FALSE(l->m_lighting);
            EXPECT_EQ(l->m_points[0].z, 0.0);
        }
        // The vertical lines are drawn first, so line i and label i belong together. For the cases
        // that draw nothing the list is empty and the loop is skipped.
        for (std::size_t i = 0; i < c.verticalXs.size(); ++i) {
            EXPECT_DOUBLE_EQ(lines[i]->m_points[0].x, c.verticalXs[i]);
            EXPECT_DOUBLE_EQ(lines[i]->m_points[0].y, -c.h / 2);
            EXPECT_DOUBLE_EQ(lines[i]->m_points[1].y, c.h / 2);
            EXPECT_EQ(gl.m_labels[i].m_axis, 0);
            EXPECT_DOUBLE_EQ(gl.m_labels[i].m_value, c.verticalXs[i]);
        }
        EXPECT_EQ(gl.GetColor(), 0x123456u);
        EXPECT_EQ(gl.IsLighting(), 1);
    }
}

TEST(Grid3DTest, TheFrameCarriesTheFieldsEdgesAsLabels)
{
    CRecordingGl gl;
    // The spacing of 100 is wider than the field, so two grid labels come first and the frame's
    // start at index 2: half of 60 gives -30 and 30 on axis 1, half of 80 gives -40 and 40 on axis
    // 0.
    DrawFieldGrid3D(gl, 80, 60, 100, 100); // one line each way through the origin
    ASSERT_EQ(gl.m_labels.size(), 2u + 4u);
    const auto* frameLabels = &gl.m_labels[2];
    EXPECT_EQ(frameLabels[0].m_value, -30.0);
    EXPECT_EQ(frameLabels[0].m_axis, 1);
    EXPECT_EQ(frameLabels[1].m_value, 30.0);
    EXPECT_EQ(frameLabels[1].m_at.y, 30.0);
    EXPECT_EQ(frameLabels[2].m_value, -40.0);
    EXPECT_EQ(frameLabels[2].m_axis, 0);
    EXPECT_EQ(frameLabels[3].m_value, 40.0);
    EXPECT_EQ(frameLabels[3].m_at.x, 40.0);
}

TEST(Grid3DTest, AFineSpacingIsCoarsenedToAtMostTwoThousandLinesAnAxis)
{
    CRecordingGl gl;
    // 300 / 0.01 would mean about 30,000 vertical lines, far over the limit, while the other axis
    // at a spacing of 10 is well below it.
    DrawFieldGrid3D(gl, 300, 300, 0.01, 10);
    const auto lines = GridLines(gl);
    std::size_t vertical = 0;
    double left = 0, right = 0;
    // Counts lines of constant x strictly inside the field. The bound of 150 leaves out the
    // frame's own edges at -150 and 150.
    for (const auto* l : lines)
        if (l->m_points[0].x == l->m_points[1].x && std::abs(l->m_points[0].x) < 150) {
            ++vertical;
            left = std::min(left, l->m_points[0].x);
            right = std::max(right, l->m_points[0].x);
        }
    EXPECT_LE(vertical, std::size_t(kMaxGrid3DLines));
    // The coarser spacing must not overshoot: more than half the allowed lines have to remain. The
    // two checks after it make sure the lines were spread wider and not just cut off at the limit.
    EXPECT_GT(vertical, std::size_t(kMaxGrid3DLines / 2));
    EXPECT_GT(right, 149.0); // still over the whole field
    EXPECT_LT(left, -149.0);
}

TEST_F(View3DTest, EnteringSizesFitsShowsTheTopViewRebuildsThenRenders)
{
    AddSelectedRect(-15, -10, 30, 20, 2);
    view->SetGridShown(1);
    view->OnView3D();
    ASSERT_EQ(made, 1);
    const QRect c = view->ClientRect();
    const std::string size = "resize " + std::to_string(c.width()) + "x" + std::to_string(c.height());
    // The top view renders before the rebuild, the last frame shows the rebuilt preview.
    EXPECT_EQ(calls, (std::vector<std::string>{size, "frame view 2 preview 0", "frame view 2 preview 1"}));
    EXPECT_EQ(view->Is3DMode(), 1);
    EXPECT_EQ(view->Get3DFieldWidth(), 100.0);
    EXPECT_NEAR(gl->Camera().target().x, 0.0, 1e-9);
    EXPECT_NEAR(gl->Camera().target().y, 0.0, 1e-9);
    // The camera frames 1.25 times the field: 125 mm over the shorter side of the window.
    EXPECT_NEAR(gl->Camera().scale(), 125.0 / std::min(c.width(), c.height()), 1e-9);
    // Each frame that was started has also been finished.
    EXPECT_EQ(gl->m_finishes, gl->m_readies);

    // Leaving renders the flat job again; entering once more keeps the renderer.
    const qint64 before = view->GetBackBuffer().cacheKey();
    calls.clear();
    view->OnView3D();
    EXPECT_EQ(view->Is3DMode(), 0);
    EXPECT_NE(view->GetBackBuffer().cacheKey(), before);
    // Leaving must not touch the 3-D renderer at all.
    EXPECT_TRUE(calls.empty());
    view->OnView3D();
    // The renderer is made once. On entering again it is only given its size anew, as the first
    // logged call shows.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(calls.front(), size);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(View3DTest, AFrameDrawsAxesSurfacesThePreviewInItsPenAndTheGrid)
{
    AddSelectedRect(-15, -10, 30, 20, 3);
    // Set before entering, so that the first frame already uses it. Index 3 is the pen given to
    // the rectangle.
    doc->GetLayerManager().GetLayerProperty()[3].m_color = qRgb(0x10, 0x20, 0x30);
    AddSurfaces(1);
    view->SetGridShown(1);
    Enter();
    EXPECT_EQ(gl->m_coords, 1);
    std::size_t surface = 0, preview = 0;
    for (const auto& p : gl->m_drawn) {
        // Surfaces are drawn with pick names and the preview without, which is how the two are
        // told apart here.
        surface += !p.m_names.empty();
        if (p.m_kind == CRecordingGl::Kind::Polyline && p.m_names.empty()) {
            ++preview;
            // A Windows colour keeps red in the lowest byte, so red 0x10, green 0x20 and blue 0x30
            // become 0x302010.
            EXPECT_EQ(p.m_colour, 0x302010u); // the pen's colour as a Windows colour
        }
    }
    EXPECT_GT(surface, 0u);
    EXPECT_EQ(preview, 1u); // the wrapped rectangle's one outline
    EXPECT_EQ(GridLines(*gl).size(), 26u);

    // Grid off: the axes and the scene only.
    view->OnCmdMsg(ID_VIEW_GRID);
    EXPECT_EQ(gl->m_coords, 1);
    EXPECT_TRUE(GridLines(*gl).empty());
    EXPECT_TRUE(gl->m_labels.empty());
    // With the grid off, the recorded primitives are just the surface and the preview from before,
    // so nothing else of the grid is left over.
    EXPECT_EQ(gl->m_drawn.size(), surface + preview);
}

TEST_F(View3DTest, GroupsOfThePreviewAreEnteredAndFillsDrawnWhenOn)
{
    RectangleData d;
    d.m_corners = {VX_Point{0, 10}, VX_Point{0, 0}, VX_Point{10, 10}, VX_Point{10, 0}};
    auto inner = std::make_unique<VX_Rectangle>(d);
    FillData fill;
    fill.m_fillMode = 1;
    fill.m_lineSpacing = 1.0;
    // Slot 0 carries a working fill with a line every 1.0. Its lines are fetched from the
    // rectangle itself below, so the expected number does not depend on how the hatching is
    // computed.
    inner->SetFill(0, fill);
    inner->SetFillProperty(1, FillData{}); // a slot that is off draws nothing
    VX_PolylineList hatch;
    inner->GetFillPath(0, hatch);
    ASSERT_FALSE(hatch.empty());
    auto group = std::make_unique<VX_Group>();
    // The group is given the plain pointer while the unique_ptr still holds it; the release() on
    // the next line empties it.
    group->AddEntity(inner.get());
    doc->GetEntityPool().push_back(inner.release()); // the pool owns the member
    VX_Entity* g = AddObject(std::move(group), 0);
    doc->SelectEntity(g, true);
    Enter();
    std::size_t polylines = 0;
    for (const auto& p : gl->m_drawn)
        polylines += p.m_kind == CRecordingGl::Kind::Polyline;
    // One outline plus one polyline for each hatch line. Fewer would mean that the group was not
    // entered or the fill was left out.
    EXPECT_EQ(polylines, 1 + hatch.size());
}

TEST_F(View3DTest, TheCameraCommandsTurnAndRenderZoomAllDoesNothing)
{
    Enter();
    // The second number is the camera's view type. The order is easy to get wrong: left is 5 and
    // right is 4.
    const std::pair<unsigned, int> views[] = {
        {ID_3D_VIEW_FRONT, 0}, {ID_3D_VIEW_REAR, 1}, {ID_3D_VIEW_LEFT, 5},
        {ID_3D_VIEW_RIGHT, 4}, {ID_3D_VIEW_TOP, 2},  {ID_3D_VIEW_BOTTOM, 3},
    };
    for (const auto& [id, type] : views) {
        const int frames = gl->m_readies;
        ASSERT_TRUE(view->OnCmdMsg(id));
        EXPECT_EQ(gl->Camera().view_type(), type) << id;
        EXPECT_EQ(gl->m_readies, frames + 1) << id;
    }
    // Zoom all is enabled and handled, yet it must change neither the scale nor the number of
    // frames.
    const int frames = gl->m_readies;
    const double scale = gl->Camera().scale();
    CCmdUI ui(ID_3D_ZOOM_ALL);
    ASSERT_TRUE(view->OnUpdateCmdMsg(ui));
    EXPECT_TRUE(ui.m_enabled);
    ASSERT_TRUE(view->OnCmdMsg(ID_3D_ZOOM_ALL));
    EXPECT_EQ(gl->m_readies, frames);
    EXPECT_EQ(gl->Camera().scale(), scale);
    CCmdUI check(ID_VIEW_3D);
    ASSERT_TRUE(view->OnUpdateCmdMsg(check));
    EXPECT_TRUE(check.m_checked);
}

TEST_F(View3DTest, RebuildWrapsAgainOnlyWithASurface)
{
    Enter();
    AddSelectedRect(0, 0, 5, 5, 0);
    int frames = gl->m_readies;
    ASSERT_TRUE(view->OnCmdMsg(ID_3D_REBUILD_PREVIEW));
    // The command counts as handled even with an empty part, but it neither wraps nor renders.
    EXPECT_TRUE(doc->Get3DPreviewList().empty()); // empty part: nothing
    EXPECT_EQ(gl->m_readies, frames);
    AddSurfaces(1);
    ASSERT_TRUE(view->OnCmdMsg(ID_3D_REBUILD_PREVIEW));
    EXPECT_EQ(doc->Get3DPreviewList().size(), 1u);
    EXPECT_EQ(gl->m_readies, frames + 1);
}

TEST_F(View3DTest, ResizingFitsWithoutRenderingAndThePaintShowsTheNewFrame)
{
    Enter();
    const int frames = gl->m_readies;
    view->resize(900, 640);
    // Only resize events are delivered, so no pending repaint can add a frame before the count is
    // checked.
    QCoreApplication::sendPostedEvents(view.get(), QEvent::Resize);
    const QRect c = view->ClientRect();
    EXPECT_EQ(gl->m_size, std::make_pair(c.width(), c.height()));
    EXPECT_NEAR(gl->Camera().scale(), 125.0 / std::min(c.width(), c.height()), 1e-9);
    // Resizing fits the camera to the new size but leaves the rendering to the next paint, so
    // several resizes in a row need not cost a frame each.
    EXPECT_EQ(gl->m_readies, frames);
    view->repaint();
    EXPECT_EQ(gl->m_readies, frames + 1);
}

TEST_F(View3DTest, UpdateHintsRenderTheScene)
{
    Enter();
    // Each of these hints has to cost exactly one frame, neither none nor two.
    for (long hint : {2L, 7L, 8L, 9L, 10L, 45L}) {
        const int frames = gl->m_readies;
        view->OnUpdate(nullptr, hint, nullptr);
        EXPECT_EQ(gl->m_readies, frames + 1) << hint;
    }
}

TEST_F(View3DTest, ButtonsAndWheelAreForwardedAndRenderWhenAsked)
{
    Enter();
    const QPoint p(100, 80);
    Press(p);
    SendMouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    SendMouse(QEvent::MouseButtonPress, p, Qt::MiddleButton, Qt::MiddleButton);
    SendWheel(p, 120);
    ASSERT_EQ(gl->m_input.size(), 4u);
    EXPECT_EQ(gl->m_input[0].m_what, "LDown");
    // The Qt button state arrives as Windows mouse flags, which is what the renderer's input
    // takes.
    EXPECT_EQ(gl->m_input[0].m_flags, unsigned(MK_LBUTTON));
    EXPECT_EQ(gl->m_input[1].m_what, "LUp");
    EXPECT_EQ(gl->m_input[2].m_what, "MDown");
    EXPECT_EQ(gl->m_input[3].m_what, "Wheel");
    EXPECT_EQ(gl->m_input[3].m_delta, 120);
    EXPECT_EQ(gl->m_input[3].m_x, 100);
    const int frames = gl->m_readies;
    // From here on the renderer asks for a frame after input. The release and the wheel turn
    // therefore add one each, hence the two.
    gl->m_needRender = true;
    SendMouse(QEvent::MouseButtonRelease, p, Qt::MiddleButton, Qt::NoButton);
    SendWheel(p, -120);
    EXPECT_EQ(gl->m_readies, frames + 2);
    EXPECT_TRUE(events.empty()); // no 2-D tool heard of it
}

TEST_F(View3DTest, AMoveOnTheBorderPixelIsNotForwarded)
{
    // The recording tool is put on first, so that an empty events list at the end really shows
    // that no move reached the 2-D tools.
    PushRecordingTool();
    Enter();
    const QRect c = view->ClientRect();
    gl->m_needRender = true;
    const int frames = gl->m_readies;
    // The outermost pixel on each side, 0 and width - 1 or height - 1, counts as outside. One
    // pixel further in, at 1 and width - 2, the moves are forwarded.
    for (const QPoint& p :
         {QPoint(0, 50), QPoint(c.width() - 1, 50), QPoint(50, 0), QPoint(50, c.height() - 1)})
        SendMouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(gl->m_input.empty());
    EXPECT_EQ(gl->m_readies, frames);
    for (const QPoint& p : {QPoint(1, 1), QPoint(c.width() - 2, c.height() - 2)})
        SendMouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(gl->m_input.size(), 2u);
    EXPECT_EQ(gl->m_input[1].m_x, c.width() - 2);
    EXPECT_EQ(gl->m_readies, frames + 2);
    EXPECT_TRUE(events.empty());
}

TEST_F(View3DTest, CtrlClickTogglesTheHitSurfacesAndRendersOnlyOnAHit)
{
    Enter();
    Press({40, 40}, Qt::ControlModifier);
    EXPECT_EQ(gl->m_selections, 0); // an empty part picks nothing
    AddSurfaces(3);
    // Highlighted beforehand to show that a pick which misses leaves it alone, and that a later
    // hit turns it off.
    doc->GetPart().GetEntity(2)->SetHighlight(1);
    const int frames = gl->m_readies;
    // m_nextHits is still empty, so the pick runs but finds nothing, and no frame is rendered.
    Press({40, 40}, Qt::ControlModifier);
    EXPECT_EQ(gl->m_selections, 1);
    EXPECT_EQ(gl->m_pickAt, std::make_pair(40, 40));
    EXPECT_EQ(Highlighted(), std::vector<int>{2});
    EXPECT_EQ(gl->m_readies, frames);
    // Both hits are toggled by one click: surface 0 goes on and surface 2, lit before, goes off.
    // The two changes share one frame.
    gl->m_nextHits = {0, 2};
    Press({41, 40}, Qt::ControlModifier);
    EXPECT_EQ(Highlighted(), std::vector<int>{0});
    EXPECT_EQ(gl->m_readies, frames + 1);
    for (const auto& f : gl->m_input)
        EXPECT_NE(f.m_what, "LDown"); // a pick is not a drag
}

TEST_F(View3DTest, TabAndShiftTabCycleThroughTheSurfacesAndNone)
{
    struct Case
    {
        int n;
        bool fromLast;
        bool shift;
        std::vector<int> expected;
    };
    // The cycle has one place more than there are surfaces, the extra one being none. With 3
    // surfaces, Tab goes from none to 0 and from 2 to none, while backwards goes from none to 2
    // and from 2 to 1. With one surface both directions swap between 0 and none.
    const Case cases[] = {
        {0, false, false, {}}, {0, false, true, {}}, {1, false, false, {0}}, {1, true, false, {}},
        {1, false, true, {0}}, {1, true, true, {}},  {3, false, false, {0}}, {3, true, false, {}},
        {3, false, true, {2}}, {3, true, true, {1}},
    };
    Enter();
    for (const Case& c : cases) {
        doc->GetPart().RemoveAllEntity();
        AddSurfaces(c.n);
        if (c.fromLast)
            doc->GetPart().GetEntity(c.n - 1)->SetHighlight(1);
        const int frames = gl->m_readies;
        // Qt reports Shift+Tab as its own key, Backtab, with the Shift modifier set, so the test
        // sends it that way.
        Key(c.shift ? Qt::Key_Backtab : Qt::Key_Tab, c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(Highlighted(), c.expected)
            << c.n << (c.fromLast ? " from the last" : " from none") << (c.shift ? " backwards" : "");
        // A frame is rendered for each key press, even with no surfaces at all.
        EXPECT_EQ(gl->m_readies, frames + 1);
    }
    // Only the first highlight moves; the others stay.
    doc->GetPart().RemoveAllEntity();
    AddSurfaces(3);
    doc->GetPart().GetEntity(0)->SetHighlight(1);
    doc->GetPart().GetEntity(2)->SetHighlight(1);
    Key(Qt::Key_Tab);
    // The highlight on 0 moves to 1, and the one on 2 is left where it was.
    EXPECT_EQ(Highlighted(), (std::vector<int>{1, 2}));
}

TEST_F(View3DTest, EscapeClearsTheFirstHighlightAndWithNoneDoesNothing)
{
    Enter();
    AddSurfaces(3);
    int frames = gl->m_readies;
    Key(Qt::Key_Escape);
    EXPECT_EQ(gl->m_readies, frames);
    doc->GetPart().GetEntity(1)->SetHighlight(1);
    doc->GetPart().GetEntity(2)->SetHighlight(1);
    Key(Qt::Key_Escape);
    // One press clears only the lowest highlighted index, here 1. Clearing 2 as well would take a
    // second press.
    EXPECT_EQ(Highlighted(), std::vector<int>{2});
    EXPECT_EQ(gl->m_readies, frames + 1);
}

TEST_F(View3DTest, WithoutARendererTheModeWorksOnAndSaysWhyOnce)
{
    // Replaces the fixture's factory for this test, and TearDown still puts the former one back.
    // As gl stays null, Enter() cannot be used here.
    SetRendererFactory([](QString& why) -> std::unique_ptr<VX_Opengl> {
        why = QStringLiteral("no context");
        return nullptr;
    });
    AddSelectedRect(0, 0, 5, 5, 0);
    view->OnView3D();
    EXPECT_EQ(view->Is3DMode(), 1);
    // Entering fills the preview even though the part has no surface yet, unlike the rebuild
    // command, which does nothing then.
    EXPECT_EQ(doc->Get3DPreviewList().size(), 1u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("no context")));
    // Input, highlighting and painting go on without a picture.
    AddSurfaces(2);
    // Without a renderer there is nothing to pick with. The Tab that follows lands on surface 0,
    // which shows that this click highlighted nothing, as otherwise the highlight would have moved
    // on from there.
    Press({40, 40}, Qt::ControlModifier);
    SendMouse(QEvent::MouseMove, {50, 50}, Qt::NoButton, Qt::NoButton);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Highlighted(), std::vector<int>{0});
    view->repaint();
    // Leaves the mode and enters it again. The renderer is still missing, but the message is not
    // repeated.
    view->OnView3D();
    view->OnView3D();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(view->GetRenderer(), nullptr);
}

} // namespace
