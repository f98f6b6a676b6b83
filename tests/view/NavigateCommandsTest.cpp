// The view's navigation and display commands: show all, the switches and their check marks,
// the display unit redrawing only the rulers, the projection planes and the tool commands.
#include "ViewFixture.h"

#include <resources/FrameIds.h>
#include <resources/Resource.h>
#include <tools/ToolRequest.h>

#include <CmdUI.h>
#include <DisplayUnit.h>
#include <VX_Delay.h>
#include <VX_Line.h>

namespace {

// Calls the view's command handlers directly, without the main window in between.
class NavigateCommands : public ViewFixture
{
protected:
    // Returns the state the view filled in; the expectation fails if the view does not answer for
    // the id.
    CCmdUI Update(unsigned id)
    {
        CCmdUI ui(id);
        EXPECT_TRUE(view->OnUpdateCmdMsg(ui)) << id;
        return ui;
    }
    // A failed ASSERT leaves only this helper, so the calling test goes on.
    void Run(unsigned id) { ASSERT_TRUE(view->OnCmdMsg(id)) << id; }
    VX_Entity* AddLine(VX_Point a, VX_Point b) { return AddObject(std::make_unique<VX_Line>(a, b), 1); }
};

TEST_F(NavigateCommands, ShowAllFramesTheJobAndIgnoresObjectsWithoutAPlace)
{
    AddObject(std::make_unique<VX_Delay>(DelayData{}), 0);
    // Compared exactly afterwards, since a command with nothing to frame must not touch the scale
    // at all.
    const double scale = view->GetZoom().GetScaleExact();
    Run(ID_VIEW_SHOW_ALL); // only an automation object: nothing
    EXPECT_EQ(view->GetZoom().GetScaleExact(), scale);

    // Together the two lines span x -20 to 60 and y 0 to 30, so the job is 80 wide and 30 high.
    // The delay is still in the document and must not disturb that.
    AddLine({10, 10, 0}, {60, 30, 0});
    AddLine({-20, 0, 0}, {0, 5, 0});
    Run(ID_VIEW_SHOW_ALL);
    const VX_Rect seen = view->GetZoom().GetVisibleRect();
    EXPECT_LE(seen.xmin, -20.0);
    EXPECT_GE(seen.xmax, 60.0);
    EXPECT_LE(seen.ymin, 0.0);
    EXPECT_GE(seen.ymax, 30.0);
    // The wider side fills the view but for the rulers and a margin.
    EXPECT_GT(seen.Width(), 80.0);
    // The upper bound is 104, which keeps the job from being framed far too small.
    EXPECT_LT(seen.Width(), 80.0 * 1.3);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(NavigateCommands, ShowAllShowsEveryEdgeOfTheJobClearOfTheRulers)
{
    const struct
    {
        const char* what;
        // Switches the rulers and also decides the band that the job must keep clear of.
        int ruler;
        VX_Point a, b;
    } cases[] = {
        {"square, rulers", 1, {0, 0, 0}, {40, 40, 0}},
        {"square, no rulers", 0, {0, 0, 0}, {40, 40, 0}},
        {"wide, rulers", 1, {-50, 0, 0}, {50, 10, 0}},
        {"tall, rulers", 1, {0, -50, 0}, {10, 50, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view->SetRulerShown(c.ruler);
        // Works on a copy of the list, because removing from the list being walked would upset the
        // loop. Without the removal the earlier lines would widen the next job.
        for (VX_Entity* e : std::vector<VX_Entity*>(doc->GetEntityList().begin(), doc->GetEntityList().end()))
            doc->GetEntityList().remove(e);
        AddLine(c.a, c.b);
        Run(ID_VIEW_SHOW_ALL);
        const QRect client = view->ClientRect();
        // normalized() orders the edges, so the comparisons hold whichever way the axes run on
        // screen.
        const QRect job = view->WPtoLPRect(VX_Rect(c.a.x, c.b.x, c.a.y, c.b.y)).normalized();
        // Shown rulers take 20 pixels at the left and at the top.
        const int band = c.ruler ? 20 : 0;
        EXPECT_GT(job.left(), band);
        EXPECT_GT(job.top(), band);
        EXPECT_LT(job.right(), client.width() - 1);
        EXPECT_LT(job.bottom(), client.height() - 1);
        // Centred in the free area: the margins left and right (or above and below) match.
        EXPECT_NEAR(job.left() - band, client.width() - 1 - job.right(), 3);
    }
}

TEST_F(NavigateCommands, SwitchesFlipAndShowTheirCheckMarks)
{
    const struct
    {
        unsigned id;
        // A pointer to the getter lets one loop read each switch back.
        int (CLumoraView::*get)() const;
    } cases[] = {
        {ID_VIEW_GRID, &CLumoraView::IsGridShown},
        {ID_VIEW_GUIDE_LINES, &CLumoraView::IsGuideLinesShown},
        {ID_VIEW_SNAP_GRID, &CLumoraView::IsSnapToGrid},
        {ID_VIEW_SNAP_GUIDES, &CLumoraView::IsSnapToGuideLines},
        {ID_VIEW_SNAP_OBJECTS, &CLumoraView::IsSnapToObjects},
        {ID_VIEW_RULER, &CLumoraView::IsRulerShown},
    };
    for (const auto& c : cases) {
        const int before = (view.get()->*c.get)();
        // The first flip must give 1 - before and the second the starting value, which also leaves
        // the switch as it was found.
        for (int flip = 1; flip <= 2; ++flip) {
            Run(c.id);
            const int now = (view.get()->*c.get)();
            EXPECT_EQ(now, flip == 1 ? 1 - before : before) << c.id;
            const CCmdUI ui = Update(c.id);
            EXPECT_TRUE(ui.m_enabled) << c.id;
            EXPECT_EQ(ui.m_checked, now != 0) << c.id;
        }
    }
}

TEST_F(NavigateCommands, ToolAndPlaneCommandsAreCheckedByKindAndDisabledIn3D)
{
    const struct
    {
        unsigned id;
        int tool;
    } tools[] = {
        {ID_VIEW_ZOOM_IN, ToolId::ZoomIn}, {ID_VIEW_ZOOM_OUT, ToolId::ZoomOut}, {ID_VIEW_PAN, ToolId::Pan}};
    for (const auto& t : tools) {
        // Only the document's active kind is set, no tool is started: the check mark must follow
        // that value alone.
        doc->SetActiveCommandKind(t.tool);
        EXPECT_TRUE(Update(t.id).m_checked) << t.id;
        doc->SetActiveCommandKind(ToolId::Select);
        EXPECT_FALSE(Update(t.id).m_checked) << t.id;
        EXPECT_TRUE(Update(t.id).m_enabled) << t.id;
    }
    const unsigned planes[] = {ID_VIEW_PLANE_XY, ID_VIEW_PLANE_XZ, ID_VIEW_PLANE_YZ};
    // The index is both the position in planes and the expected view mode, and the inner loop
    // proves that exactly one of the three is checked.
    for (int mode = 0; mode < 3; ++mode) {
        Run(planes[mode]);
        EXPECT_EQ(view->GetZoom().GetViewMode(), mode);
        for (int other = 0; other < 3; ++other)
            EXPECT_EQ(Update(planes[other]).m_checked, other == mode) << mode << other;
    }
    view->Set3DMode(1);
    const unsigned disabled[] = {ID_VIEW_ZOOM_IN,  ID_VIEW_ZOOM_OUT, ID_VIEW_PAN,
                                 ID_VIEW_PLANE_XY, ID_VIEW_PLANE_XZ, ID_VIEW_PLANE_YZ};
    for (unsigned id : disabled)
        EXPECT_FALSE(Update(id).m_enabled) << id;
    // Leaves 3-D mode and the YZ plane that the loop ended on.
    view->Set3DMode(0);
    Run(ID_VIEW_PLANE_XY);
}

TEST_F(NavigateCommands, SideViewsEndADrawingToolAndTheTopViewKeepsIt)
{
    const struct
    {
        unsigned id;
        int toolAfter;
    } cases[] = {
        {ID_VIEW_PLANE_XY, ToolId::DrawRectangle},
        {ID_VIEW_PLANE_XZ, ToolId::Select},
        {ID_VIEW_PLANE_YZ, ToolId::Select},
    };
    for (const auto& c : cases) {
        // Started afresh in each row, as a side view in the row before has ended the tool.
        view->OnDrawRectangle();
        ASSERT_EQ(doc->GetCurrentAction()->GetToolId(), ToolId::DrawRectangle);
        Run(c.id);
        EXPECT_EQ(doc->GetCurrentAction()->GetToolId(), c.toolAfter) << c.id;
        // Depth 1 shows that Select took the place of the drawing tool and was not stacked on top
        // of it.
        EXPECT_EQ(doc->GetActionDepth(), 1) << c.id;
    }
    Run(ID_VIEW_PLANE_XY);
}

TEST_F(NavigateCommands, UnitSwitchRelabelsTheRulersWithoutRenderingTheObjects)
{
    // The rulers must be on before the first redraw, or the saved picture would hold no labels to
    // compare.
    view->SetRulerShown(1);
    RecordingTool* tool = PushRecordingTool();
    view->RedrawView();
    // The tool's reset count serves as the count of scene renderings, read after the first one.
    const int renders = tool->resets;
    // A copy of its own, which later drawing into the back buffer cannot change.
    const QImage mm = view->GetBackBuffer().copy();
    Run(ID_UNIT_INCH);
    EXPECT_EQ(GetUnit(), UNIT_INCH);
    EXPECT_TRUE(Update(ID_UNIT_INCH).m_checked);
    EXPECT_FALSE(Update(ID_UNIT_MM).m_checked);
    EXPECT_EQ(tool->resets, renders); // the scene was not rendered again
    const QImage inch = view->GetBackBuffer();
    // The top 17 rows lie inside the ruler, and the block compared next starts at 40, 40, clear of
    // both rulers.
    EXPECT_NE(inch.copy(0, 0, inch.width(), 17), mm.copy(0, 0, mm.width(), 17)); // new labels
    EXPECT_EQ(inch.copy(40, 40, 200, 200), mm.copy(40, 40, 200, 200));           // the rest as it was
    Run(ID_UNIT_MM);
    EXPECT_EQ(GetUnit(), UNIT_MM);
    // Switching back must restore the strip pixel for pixel.
    EXPECT_EQ(view->GetBackBuffer().copy(0, 0, mm.width(), 17), mm.copy(0, 0, mm.width(), 17));
}

} // namespace
