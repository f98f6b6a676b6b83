// The 3-D mode in the running program: the toggle through the command route shows and hides the
// 3-D display bar, whose buttons stand in order with the unhandled one disabled; without OpenGL
// the view says why once and F2 still marks the wrapped preview.
#include <MarkRunFixture.h>

#include <RecordingGl.h>

#include <resources/FrameIds.h>
#include <resources/Resource.h>
#include <resources/ToolBars.h>
#include <view/LumoraView.h>

#include <CmdUI.h>
#include <Cylinder.h>
#include <LanguageText.h>
#include <Part.h>
#include <RendererFactory.h>
#include <StatusBar.h>

#include <QAction>
#include <QMouseEvent>
#include <QToolBar>

namespace {

// Runs the whole program with the renderer factory replaced. With giveRenderer left false the
// factory fails as on a machine without OpenGL; set to true, it hands out a recording renderer
// that gl then points to. Tests that enter the 3-D mode leave it again before they end.
class View3DAppTest : public MarkRunFixture
{
protected:
    void SetUp() override
    {
        // Installed before the base SetUp, so that whatever is created there already finds this
        // factory.
        oldFactory = SetRendererFactory([this](QString& why) -> std::unique_ptr<VX_Opengl> {
            // The flag is read when a renderer is asked for, not here, so a test may still set it
            // in its body before entering the mode.
            if (!giveRenderer) {
                why = QStringLiteral("no 3.3 context");
                return nullptr;
            }
            auto renderer = std::make_unique<CRecordingGl>();
            renderer->m_image = QImage(4, 4, QImage::Format_RGB32); // a picture to paint
            // A borrowed pointer, taken before ownership goes to the caller. It stays null as long
            // as the factory refuses.
            gl = renderer.get();
            return renderer;
        });
        MarkRunFixture::SetUp();
    }
    void TearDown() override
    {
        // The factory captures this fixture, so it stays in place until the base has torn the
        // program down, and the former one is put back last.
        MarkRunFixture::TearDown();
        SetRendererFactory(oldFactory);
    }
    // Only the flag counts here; what RouteUpdate returns is not looked at.
    bool Enabled(unsigned id)
    {
        CCmdUI ui(id);
        Main()->RouteUpdate(ui);
        return ui.m_enabled;
    }

    RendererFactory oldFactory;
    bool giveRenderer = false;
    CRecordingGl* gl = nullptr;
};

TEST_F(View3DAppTest, TheDisplayBarHoldsTheCameraAndShapeButtonsInOrder)
{
    const ToolBarDef* bar = FindToolBarDef(ID_BAR_3D_DISPLAY);
    ASSERT_NE(bar, nullptr);
    // The ids are compared as plain numbers, so a changed id, order or gap fails here. The zeros
    // are no commands, and the loop below skips them.
    EXPECT_EQ(bar->buttons, (std::vector<unsigned>{37771, 37772, 37773, 37774, 37775, 37776, 0,     37783,
                                                   0,     32691, 32692, 32703, 32706, 32707, 32962, 0,
                                                   32702, 32963, 32699, 32710, 32716, 32697, 32705}));
    for (unsigned id : bar->buttons) {
        if (id == 0)
            continue;
        // A command's text is its prompt, a line break, then the tool tip. section('\n', 1) takes
        // what follows the first break and is empty when there is none.
        EXPECT_FALSE(GetLanguageText(id).section('\n', 1).isEmpty()) << id; // a tool tip
    }
}

TEST_F(View3DAppTest, TheFloatingBarsButtonsShowTheirPromptsInPaneZero)
{
    ASSERT_TRUE(Main()->RouteCommand(ID_VIEW_3D));
    QWidget* window = Main()->GetControlBar(ID_BAR_3D_DISPLAY);
    ASSERT_NE(window, nullptr);
    auto* bar = window->findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->actions().isEmpty());
    QAction* front = bar->actions().front();
    ASSERT_FALSE(front->statusTip().isEmpty());
    // This sends a status tip event to the button. The text shows in pane 0 only if the event gets
    // from the bar's own window to the main window.
    front->showStatusText(bar->widgetForAction(front)); // what the pointer on the button does
    EXPECT_EQ(Main()->GetStatusBar()->GetPaneText(0), front->statusTip());
    ASSERT_TRUE(Main()->RouteCommand(ID_VIEW_3D));
}

TEST_F(View3DAppTest, WithoutOpenGLTheModeSaysWhyOnceAndF2MarksThePreview)
{
    CLumoraView* view = GetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(Main()->IsControlBarVisible(ID_BAR_3D_DISPLAY));
    SetPen(0, 20000.0);
    // The cylinder has a radius of 20 and the rectangle below runs from x = -15 to 15, so wrapping
    // shortens it measurably.
    doc->GetPart().AddEntity(std::make_unique<CCylinder>(VX_Point(0, -50, 0), 20.0, 100.0, 0.0, 360.0));
    doc->SelectEntity(AddRect(-15, -10, 30, 20, 0), true);
    doc->OnSelectionChanged();

    ASSERT_TRUE(Main()->RouteCommand(ID_VIEW_3D));
    EXPECT_EQ(view->Is3DMode(), 1);
    EXPECT_TRUE(Main()->IsControlBarVisible(ID_BAR_3D_DISPLAY));
    // The reason given by the factory must turn up in the message, while the mode, the bar and the
    // preview carry on.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("no 3.3 context")));
    EXPECT_EQ(doc->Get3DPreviewList().size(), 1u);
    EXPECT_TRUE(Enabled(ID_3D_VIEW_TOP));
    EXPECT_TRUE(Enabled(ID_3D_ZOOM_ALL));
    EXPECT_TRUE(Enabled(ID_3D_REBUILD_PREVIEW));
    EXPECT_FALSE(Enabled(ID_3D_UNHANDLED));
    EXPECT_FALSE(Enabled(ID_DRAW_RECTANGLE));

    Main()->OnHotKey(ID_HOTKEY_MARK);
    RunToEnd(0.5);
    const std::vector<BoardListRecord> lists = board->Lists();
    ASSERT_EQ(lists.size(), 1u);
    // The limits start inverted, so the first vector replaces both. If no vector was sent they
    // stay at 1e9 and -1e9 and the checks below fail.
    double minX = 1e9, maxX = -1e9;
    for (const BoardCommandRecord& c : lists[0].commands)
        if (c.kind == BoardCommandKind::Vector)
            for (double x : c.x) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    // 15 along the surface is an angle of 15 / 20 = 0.75 rad, and 20 * sin(0.75) = 13.6328. A flat
    // mark would reach 15.
    EXPECT_NEAR(minX, -13.6328, 1e-4); // wrapped: 20 sin(15 / 20)
    EXPECT_NEAR(maxX, 13.6328, 1e-4);

    ASSERT_TRUE(Main()->RouteCommand(ID_VIEW_3D));
    EXPECT_EQ(view->Is3DMode(), 0);
    EXPECT_FALSE(Main()->IsControlBarVisible(ID_BAR_3D_DISPLAY));
    // Entering a second time without a renderer must not bring the message back, so the count
    // stays at one.
    ASSERT_TRUE(Main()->RouteCommand(ID_VIEW_3D));
    EXPECT_EQ(boxes.size(), 1u);
    ASSERT_TRUE(Main()->RouteCommand(ID_VIEW_3D));
}

TEST_F(View3DAppTest, TheCursorsSpacePointShowsInPaneOne)
{
    // Must be set before the mode is entered, because that is when the renderer is asked for.
    giveRenderer = true;
    CLumoraView* view = GetActiveView();
    ASSERT_TRUE(Main()->RouteCommand(ID_VIEW_3D));
    ASSERT_NE(gl, nullptr);
    const QRect c = view->ClientRect();
    const QPoint centre = c.center();
    // Taken from the same camera the view uses, so the test checks that the move reaches the pane
    // in the right format, not the camera's arithmetic.
    CPoint3D expected = gl->Camera().screen_to_ground(centre.x(), centre.y());
    QMouseEvent move(QEvent::MouseMove, QPointF(centre), view->mapToGlobal(QPointF(centre)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    EXPECT_EQ(Main()->GetStatusBar()->GetPaneText(1),
              QString::asprintf("X:%.4f,Y:%.4f,Z:%.4f", expected.x, expected.y, expected.z));
    ASSERT_TRUE(Main()->RouteCommand(ID_VIEW_3D));
}

TEST_F(View3DAppTest, ASelectionChangedInThreeDShowsItsNewPreview)
{
    giveRenderer = true;
    // Qt's repaint() does nothing on a hidden widget, so the frame counts below need the window
    // shown.
    Main()->show();
    CLumoraView* view = GetActiveView();
    VX_Rectangle* r = AddRect(-15, -10, 30, 20, 0);
    ASSERT_TRUE(Main()->RouteCommand(ID_VIEW_3D));
    ASSERT_NE(gl, nullptr);
    // Pending paints are worked off and one more is forced, so that the count taken next is a
    // settled starting point.
    Pump();
    view->repaint();
    const int frames = gl->m_readies;
    // The object list selects without an update hint; the preview is wrapped anew all the same.
    doc->SelectEntity(r, true);
    doc->OnSelectionChanged();
    ASSERT_EQ(doc->Get3DPreviewList().size(), 1u);
    Pump(); // the repaint it asked for
    // Exactly one more frame: the change must ask for a repaint, and must not render twice.
    EXPECT_EQ(gl->m_readies, frames + 1);
    std::size_t polylines = 0;
    // Each comparison adds 0 or 1. The one polyline is the outline of the newly selected
    // rectangle.
    for (const auto& p : gl->m_drawn)
        polylines += p.m_kind == CRecordingGl::Kind::Polyline;
    EXPECT_EQ(polylines, 1u);
    view->repaint(); // nothing new: the last frame again
    EXPECT_EQ(gl->m_readies, frames + 1);
    ASSERT_TRUE(Main()->RouteCommand(ID_VIEW_3D));
}

} // namespace
