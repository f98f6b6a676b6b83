// The pan, zoom and guide-line tools: their gestures, what they leave on the tool stack, and the
// guide lines they add to and move in the job.
#include "ToolFixture.h"

#include <document/GuideLine.h>
#include <frame/MainFrame.h>
#include <resources/FrameIds.h>
#include <resources/Resource.h>
#include <tools/VX_ActionPan.h>

#include <LanguageText.h>
#include <StatusBar.h>

// Drives the pan, zoom and guide-line tools through the view with mouse events and commands, then
// reads the result back from the view's mapping, the document's guide list and its tool stack. Pan
// and zoom cases note a world point or rectangle before the gesture and look it up again
// afterwards, since the gesture itself changes the mapping. Guide cases also check the modified
// flag and the recorded hints, both reset before each table row. The last case follows the status
// bar text through selection, scaling and undo.
class NavigationTool : public ToolFixture
{
protected:
    // held is the button state the event reports: it includes the middle button on the press and
    // no longer does on the release.
    void Middle(QEvent::Type type, const QPoint& p, Qt::MouseButtons held)
    {
        Send(type, p, Qt::MiddleButton, held, Qt::NoModifier);
    }
    // A single move covers the whole distance. Like Qt's own move events it names no changed
    // button; the middle one appears only among those held.
    void MiddleDrag(const QPoint& from, const QPoint& to)
    {
        Middle(QEvent::MouseButtonPress, from, Qt::MiddleButton);
        Send(QEvent::MouseMove, to, Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
        Middle(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
    // A failed ASSERT leaves this helper but not the test that called it, so a test that depends
    // on the new tool has to check it next.
    void Command(unsigned id) { ASSERT_TRUE(lview->OnCmdMsg(id)) << id; }
    /// World point under a client point, as the view maps it now.
    VX_Point W(const QPoint& p) const { return lview->LPtoWP(p); }
    int Guides() const { return static_cast<int>(doc->GetGuideLines().size()); }
    // The index must be below Guides(). The reference points into the document's list and is good
    // only as long as that guide stays there.
    const GuideLine& Guide(int i) const { return *doc->GetGuideLines()[static_cast<std::size_t>(i)]; }
    std::vector<QString> Texts() const
    {
        std::vector<QString> t;
        for (const auto& b : boxes)
            t.push_back(b.text);
        return t;
    }
};

TEST_F(NavigationTool, NormalPanGrabsOnAClickFollowsWithoutAButtonAndReleasesOnTheNext)
{
    Command(ID_VIEW_PAN);
    ASSERT_EQ(CurrentId(), ToolId::Pan);
    EXPECT_EQ(doc->GetActiveCommandKind(), ToolId::Pan);
    const QPoint a(200, 200), b(230, 180);
    // Taken before the click: this same world point must lie under b once the pointer has moved
    // there, to about a pixel (0.51 mm at 2 pixels a millimetre).
    const VX_Point grabbed = W(a);
    Click(a); // press and release: the release does not stop it
    Hover(b);
    EXPECT_NEAR(W(b).x, grabbed.x, 0.51);
    EXPECT_NEAR(W(b).y, grabbed.y, 0.51);
    Click(b); // releases
    // Read after the second click, so the hover that follows is the only thing that could still
    // shift the view.
    const VX_Point after = W(b);
    Hover(a);
    EXPECT_NEAR(W(b).x, after.x, 1e-9);
    // The right button gives the Select tool.
    Send(QEvent::MouseButtonPress, a, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(CurrentId(), ToolId::Select);
    EXPECT_EQ(doc->GetActionDepth(), 1);
}

TEST_F(NavigationTool, MiddleDragPansOverTheToolInUseAndHandsItBack)
{
    lview->OnDrawRectangle();
    // Kept as a pointer so that the check after the drag proves this very tool came back, not a
    // new one of the same kind.
    VX_Action* rectangle = doc->GetCurrentAction();
    const int prev = doc->GetPrevToolKind(), cur = doc->GetCurToolKind();
    const QPoint a(200, 200), b(260, 240);
    const VX_Point grabbed = W(a);
    MiddleDrag(a, b);
    EXPECT_NEAR(W(b).x, grabbed.x, 0.51);
    EXPECT_NEAR(W(b).y, grabbed.y, 0.51);
    EXPECT_EQ(doc->GetCurrentAction(), rectangle);
    EXPECT_EQ(doc->GetActionDepth(), 1);
    EXPECT_EQ(doc->GetActiveCommandKind(), ToolId::DrawRectangle);
    EXPECT_EQ(doc->GetPrevToolKind(), prev);
    EXPECT_EQ(doc->GetCurToolKind(), cur);

    // A middle press during a left drag is ignored.
    const VX_Point before = W(a);
    // The left press starts a rectangle, so the middle press after it reports both buttons held.
    // The view must then stay put to 1e-9 while the pointer moves.
    PressAt(a);
    Send(QEvent::MouseButtonPress, a, Qt::MiddleButton, Qt::LeftButton | Qt::MiddleButton, Qt::NoModifier);
    EXPECT_EQ(doc->GetCurrentAction(), rectangle);
    Send(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton | Qt::MiddleButton, Qt::NoModifier);
    EXPECT_NEAR(W(a).x, before.x, 1e-9);
    ReleaseAt(b);
}

TEST_F(NavigationTool, TwentyMiddleClicksOverAPushedGestureLeaveTheStackAsItWas)
{
    VX_Action* below = doc->GetCurrentAction();
    ToolRequest r;
    r.toolId = ToolId::Select;
    lview->SetTool(&r, false); // a tool pushed for a gesture
    VX_Action* gesture = doc->GetCurrentAction();
    // A different action on top proves that the request pushed a tool, so the drags below run with
    // another tool waiting underneath.
    ASSERT_NE(gesture, below);
    const int depth = doc->GetActionDepth(), kind = doc->GetActiveCommandKind();
    // One tool left behind per drag would make the depth 20 too high at the end.
    for (int i = 0; i < 20; ++i)
        MiddleDrag({200 + i, 200}, {210 + i, 205});
    EXPECT_EQ(doc->GetActionDepth(), depth);
    EXPECT_EQ(doc->GetCurrentAction(), gesture);
    EXPECT_EQ(doc->GetActiveCommandKind(), kind);
}

TEST_F(NavigationTool, ZoomInClickStepsAtThePointerAndABandZoomsToTheBand)
{
    Command(ID_VIEW_ZOOM_IN);
    ASSERT_EQ(CurrentId(), ToolId::ZoomIn);
    const QPoint p(250, 150);
    const VX_Point under = W(p);
    const double scale = lview->GetZoom().GetScaleExact();
    Click(p); // a band of 0 x 0
    EXPECT_GT(lview->GetZoom().GetScaleExact(), scale);
    // The allowance is half a unit over the new scale, so it tightens as the view zooms in: at a
    // scale of 4 it is 0.125, plus 1e-6 for rounding.
    EXPECT_NEAR(W(p).x, under.x, 0.5 / lview->GetZoom().GetScaleExact() + 1e-6);

    const QPoint from(100, 100), to(300, 200);
    // QRect includes both corners it is built from, so (100, 100) to (299, 199) gives the band of
    // 200 by 100 pixels. It is converted before the drag because the zoom changes the mapping.
    const VX_Rect band = lview->LPtoWPRect(QRect(from, to - QPoint(1, 1)));
    Drag(from, to);
    // Band and view can differ in proportion, so two things are asked: the band lies wholly inside
    // the visible rectangle, and at least one side matches it to within 2%.
    const VX_Rect seen = lview->GetZoom().GetVisibleRect();
    EXPECT_LE(seen.xmin, band.xmin + 1e-6);
    EXPECT_GE(seen.xmax, band.xmax - 1e-6);
    EXPECT_LE(seen.ymin, band.ymin + 1e-6);
    EXPECT_GE(seen.ymax, band.ymax - 1e-6);
    // Fitted: one side fills the view.
    EXPECT_TRUE(std::abs(seen.Width() - band.Width()) < 0.02 * band.Width() ||
                std::abs(seen.Height() - band.Height()) < 0.02 * band.Height());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(NavigationTool, ZoomLimitsShowTheirMessageAfterThePress)
{
    // The message ids run opposite to the scale: zooming out at the minimum scale gives
    // IDS_ZOOM_LARGEST, zooming in at the maximum gives IDS_ZOOM_SMALLEST.
    const struct
    {
        unsigned command;
        double scale;
        unsigned message;
    } cases[] = {
        {ID_VIEW_ZOOM_OUT, CVXZoom::MinScale, IDS_ZOOM_LARGEST},
        {ID_VIEW_ZOOM_IN, CVXZoom::MaxScale, IDS_ZOOM_SMALLEST},
    };
    for (const auto& c : cases) {
        boxes.clear();
        Command(c.command);
        // Goes straight to the limit, so that the single click below already has no further step
        // to take.
        lview->GetZoom().SetScale(c.scale);
        lview->RedrawView();
        Click({200, 200});
        EXPECT_TRUE(boxes.empty()) << c.command; // not inside the mouse handler
        // Runs the queued events, which is when the message appears. Exactly one is expected,
        // hence the clearing of boxes for each row.
        QCoreApplication::processEvents();
        EXPECT_EQ(Texts(), std::vector<QString>{GetLanguageText(c.message)}) << c.command;
    }
}

TEST_F(NavigationTool, GuidesComeOutOfTheRulerBandsOnlyWhenReleasedOutsideThem)
{
    lview->SetRulerShown(1);
    lview->SetGuideLinesShown(1);
    lview->RedrawView();
    const int bottom = lview->ClientRect().bottom();
    const struct
    {
        const char* name;
        QPoint press;
        QPoint release;
        int added; ///< 0 none, 1 horizontal, 2 vertical
    } cases[] = {
        {"top band, dragged down", {100, 8}, P(10, 20), 1},
        {"left band, dragged right", {8, 200}, P(-30, 0), 2},
        {"corner", {8, 8}, {200, 200}, 0},
        {"back into the top band", {100, 8}, {120, 10}, 0},
        {"back into the left band", {8, 200}, {10, bottom - 40}, 0},
    };
    for (const auto& c : cases) {
        // The checks below compare whole lists and the flag, so nothing may be left over from the
        // row before.
        doc->GetGuideLines().clear();
        doc->SetModifiedFlag(false);
        view.hints.clear();
        Drag(c.press, c.release);
        EXPECT_EQ(CurrentId(), ToolId::Select) << c.name;
        EXPECT_EQ(doc->GetActionDepth(), 1) << c.name;
        // The hint comes once even when no guide was added, so on its own it does not tell that
        // the list has changed.
        EXPECT_EQ(view.hints, std::vector<long>{ToolId::AddGuideLine}) << c.name;
        ASSERT_EQ(Guides(), c.added ? 1 : 0) << c.name;
        EXPECT_EQ(doc->IsModified(), c.added != 0) << c.name;
        // P(10, 20) puts the horizontal guide at y 20. Its ends share that y exactly and must
        // differ in x, or the guide would have no length.
        if (c.added == 1) {
            EXPECT_NEAR(Guide(0).p1.y, 20.0, 0.5); // within a pixel at 2 pixels a millimetre
            EXPECT_EQ(Guide(0).p1.y, Guide(0).p2.y);
            EXPECT_NE(Guide(0).p1.x, Guide(0).p2.x);
        } else if (c.added == 2) {
            EXPECT_NEAR(Guide(0).p1.x, -30.0, 0.5);
            EXPECT_EQ(Guide(0).p1.x, Guide(0).p2.x);
        }
    }
}

TEST_F(NavigationTool, HiddenGuidesWipeTheNewGuidesPreview)
{
    lview->SetRulerShown(1);
    lview->SetGuideLinesShown(0);
    lview->RedrawView();
    // Below and right of the rulers, where the pointer's ruler marks are not.
    const QRect canvas = lview->ClientRect().adjusted(20, 20, 0, 0);
    // A copy of the pixels, because the drag paints into the same back buffer. It is taken after
    // the redraw, so both images show the same settings.
    const QImage before = lview->GetBackBuffer().copy(canvas);
    Drag({100, 8}, P(10, 20));
    // Hidden guides can still be created; only their drawing is left out.
    ASSERT_EQ(Guides(), 1);
    EXPECT_TRUE(lview->GetBackBuffer().copy(canvas) == before);
}

TEST_F(NavigationTool, SelectToolDragsAGuideAndAStillDragKeepsIt)
{
    lview->SetGuideLinesShown(1);
    // Guide 0 is horizontal at y 20, guide 1 vertical at x 40. The table and the vertical flag in
    // the loop rely on this order.
    doc->GetGuideLines().push_back(std::make_unique<GuideLine>(GuideLine{{-100, 20, 0}, {100, 20, 0}}));
    doc->GetGuideLines().push_back(std::make_unique<GuideLine>(GuideLine{{40, -100, 0}, {40, 100, 0}}));
    lview->RedrawView();
    // The rows build on each other: the last one presses at y 35, where the first one left guide
    // 0.
    const struct
    {
        int guide;
        QPoint from;
        QPoint to;
        double at; ///< where the guide lies afterwards (y of a horizontal, x of a vertical one)
        bool modified;
    } cases[] = {
        {0, P(0, 20), P(0, 35), 35, true},
        {1, P(40, 0), P(55, 0), 55, true},
        {0, P(0, 35), P(0, 35), 35, false}, // no movement at all
    };
    for (const auto& c : cases) {
        doc->SetModifiedFlag(false);
        view.hints.clear();
        const VX_Point otherEnd = Guide(c.guide).p2;
        Hover(c.from);
        PressAt(c.from);
        EXPECT_EQ(CurrentId(), ToolId::DragGuideLine);
        if (c.from != c.to)
            MoveTo(c.to);
        ReleaseAt(c.to);
        EXPECT_EQ(CurrentId(), ToolId::Select);
        EXPECT_EQ(doc->GetActionDepth(), 1);
        EXPECT_EQ(view.hints, std::vector<long>{ToolId::DragGuideLine});
        EXPECT_EQ(doc->IsModified(), c.modified);
        const bool vertical = c.guide == 1;
        const GuideLine& g = Guide(c.guide);
        EXPECT_NEAR(vertical ? g.p1.x : g.p1.y, c.at, 0.5);
        EXPECT_EQ(vertical ? g.p1.x : g.p1.y, vertical ? g.p2.x : g.p2.y); // still straight
        // The position check above covers p1 only to 0.5, so the far end is compared exactly to
        // show that a still drag leaves it alone.
        if (!c.modified) {
            EXPECT_EQ(Guide(c.guide).p2.x, otherEnd.x);
            EXPECT_EQ(Guide(c.guide).p2.y, otherEnd.y);
        }
    }
    // A request for a guide that is not there pops the tool at once.
    ToolRequest r;
    r.toolId = ToolId::DragGuideLine;
    r.guideOrientation = 2;
    // The list holds two guides, so index 5 cannot exist.
    r.guideIndex = 5;
    // The false pushes the tool instead of replacing the current one; had it stayed, the depth
    // would be 2.
    lview->SetTool(&r, false);
    EXPECT_EQ(doc->GetActionDepth(), 1);
    EXPECT_EQ(CurrentId(), ToolId::Select);
}

TEST_F(NavigationTool, PaneZeroFollowsTheSelection)
{
    VX_Rectangle* a = AddRect(0, 0, 20, 10);
    VX_Rectangle* b = AddRect(10, 2, 20, 10);
    CStatusBar* bar = Main()->GetStatusBar();
    const QString none = GetLanguageText(IDS_NOTHING_SELECTED);
    EXPECT_EQ(bar->GetPaneText(0), none);
    // The left edge of a; b starts at x 10, so the click can only hit a.
    Click(P(0, 5)); // the tool selects
    EXPECT_EQ(bar->GetPaneText(0), QString::fromUtf8("选取：1对象：矩形尺寸：20.00,10.00"));
    // The two together span x 0 to 30 and y 0 to 12, hence 30.00 by 12.00.
    Select({a, b}); // the document
    EXPECT_EQ(bar->GetPaneText(0), QString::fromUtf8("选取：2对象被选取 尺寸:30.00,12.00"));
    Click(P(-80, -80)); // empty canvas: the rubber band of nothing
    EXPECT_EQ(bar->GetPaneText(0), none);
    Select({a});
    // Recorded before the change, since the step holds the state to go back to. The scaling then
    // doubles the width from 20 to 40 and keeps the height.
    ASSERT_TRUE(doc->RecordModifyUndo());
    doc->MoveSelection(0, 0, 0, true);
    doc->ScaleSelection(VX_Point(0, 0), 2.0, 1.0, 1.0, true);
    EXPECT_EQ(bar->GetPaneText(0), QString::fromUtf8("选取：1对象：矩形尺寸：40.00,10.00"));
    doc->Undo(); // the undo refreshes the selection it gives back
    EXPECT_EQ(bar->GetPaneText(0), QString::fromUtf8("选取：1对象：矩形尺寸：20.00,10.00"));
}
