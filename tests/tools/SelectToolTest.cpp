// The tool framework and the Select tool: grip rectangles, snapping order and tolerances,
// click/Shift/rubber-band selection, grip presses that push transform tools, the bounded tool
// stack, paste through the popup's commands and the guide-line choices.
#include "ToolFixture.h"

#include <resources/Resource.h>
#include <tools/VX_ActionSelect.h>

#include <VX_Dot.h>

#include <QPainter>

namespace {

class SelectTool : public ToolFixture
{
protected:
    VX_ActionSelect* Select() const { return dynamic_cast<VX_ActionSelect*>(doc->GetCurrentAction()); }
};

TEST_F(SelectTool, GripRectanglesAndHitTest)
{
    VX_Rectangle* r = AddRect(0, 0, 10, 5);
    DocFixture::Select({r});
    const QPoint tl = P(0, 5), br = P(10, 0);
    const int l = tl.x() - 4, t = tl.y() - 4, rr = br.x() + 5, b = br.y() + 5;
    const int cx = (l + rr) / 2, cy = (t + b) / 2;
    const QRect expected[9] = {
        {l - 7, t - 7, 7, 7}, {rr, t - 7, 7, 7},     {rr, b, 7, 7},
        {l - 7, b, 7, 7},     {cx - 3, t - 7, 7, 7}, {rr, cy - 3, 7, 7},
        {cx - 3, b, 7, 7},    {l - 7, cy - 3, 7, 7}, {cx - 3, cy - 3, 7, 7},
    };
    VX_ActionDrawEdit* tool = Tool();
    for (int g = 0; g < 9; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(tool->GetGripRect(g), expected[g]);
        EXPECT_EQ(tool->HitTestGrip(expected[g].center().x(), expected[g].center().y()), g);
    }
    EXPECT_TRUE(tool->GetGripRect(9).isEmpty());
    EXPECT_EQ(tool->HitTestGrip(tl.x(), tl.y()), -1); // the box's own corner pixel

    // Rotate grips: the centre grip sits at the rotation centre, wherever it was put.
    doc->SetEditState(1);
    doc->SetRotateBasePt(VX_Point(20, 20));
    const QPoint c = P(20, 20);
    EXPECT_EQ(tool->GetGripRect(8), QRect(c.x() - 3, c.y() - 3, 7, 7));

    // A locked first object offers no grip anywhere.
    r->SetLock(true);
    doc->OnSelectionChanged();
    EXPECT_EQ(doc->GetEditState(), 3);
    for (int g = 0; g < 9; ++g)
        EXPECT_EQ(tool->HitTestGrip(expected[g].center().x(), expected[g].center().y()), -1);
}

TEST_F(SelectTool, GripsShowOnceHideOnceAndComeBackAfterARender)
{
    DocFixture::Select({AddRect(0, 0, 10, 5)});
    auto draw = [this](int mode) {
        QPainter* dc = lview->BeginBuffer();
        ASSERT_NE(dc, nullptr);
        Tool()->Draw(dc, mode);
        lview->EndBuffer();
    };
    const QPoint grip = Tool()->GetGripRect(0).center();
    lview->RedrawView(); // a full render draws the grips from the tool's state
    EXPECT_EQ(doc->GripsShownFlag(), 1);
    const QRgb shown = lview->GetBackBuffer().pixel(grip);
    draw(0); // already shown: drawing again must not erase them
    EXPECT_EQ(lview->GetBackBuffer().pixel(grip), shown);
    draw(4);
    EXPECT_EQ(doc->GripsShownFlag(), 0);
    const QRgb hidden = lview->GetBackBuffer().pixel(grip);
    EXPECT_NE(hidden, shown);
    draw(4);
    EXPECT_EQ(lview->GetBackBuffer().pixel(grip), hidden);
    lview->RedrawView();
    EXPECT_EQ(lview->GetBackBuffer().pixel(grip), shown);
}

TEST_F(SelectTool, ScaleGripsNeverOverlapForAPointSelection)
{
    auto* dot = new VX_Dot(DotData{VX_Point(5, 5)});
    doc->RegisterNewEntity(dot, HINT_DOCUMENT_CHANGED); // the pool owns it
    DocFixture::Select({dot});
    VX_ActionDrawEdit* tool = Tool();
    for (int a = 0; a < 9; ++a)
        for (int b = a + 1; b < 9; ++b)
            EXPECT_FALSE(tool->GetGripRect(a).intersects(tool->GetGripRect(b))) << a << " " << b;
}

TEST_F(SelectTool, SnapOrderAndPixelTolerances)
{
    SetGrid(10.0);
    VX_ActionDrawEdit* tool = Tool();
    lview->SetSnapToGrid(1);
    VX_Point out;
    // 10 mm grid at 2 pixels per mm: (3, 3) is about 8.5 pixels from (0, 0), (4, 4) 11.3.
    EXPECT_EQ(tool->Snap(P(3, 3).x(), P(3, 3).y(), out), VX_ActionDrawEdit::SnapGrid);
    EXPECT_EQ(out, VX_Point(0, 0, 0));
    EXPECT_EQ(tool->Snap(P(4, 4).x(), P(4, 4).y(), out), VX_ActionDrawEdit::SnapNone);

    // Two objects with an end point in reach: the first in document order wins; with the
    // grid on, a grid point in reach wins over both.
    AddRect(50.5, 50, 10, 10);
    AddRect(50, 50, 10, 10);
    lview->SetSnapToObjects(1);
    const QPoint near = P(50.3, 50);
    EXPECT_EQ(tool->Snap(near.x(), near.y(), out), VX_ActionDrawEdit::SnapGrid);
    EXPECT_EQ(out, VX_Point(50, 50, 0));
    lview->SetSnapToGrid(0);
    EXPECT_EQ(tool->Snap(near.x(), near.y(), out), VX_ActionDrawEdit::SnapEnd);
    EXPECT_EQ(out.x, 50.5);

    // Guide lines come last, and only while they are shown.
    lview->SetSnapToObjects(0);
    lview->SetSnapToGuideLines(1);
    doc->GetGuideLines().push_back(std::make_unique<GuideLine>(GuideLine{{-100, 30}, {100, 30}}));
    lview->SetGuideLinesShown(1);
    EXPECT_EQ(tool->Snap(P(7, 33).x(), P(7, 33).y(), out), VX_ActionDrawEdit::SnapGuide);
    EXPECT_EQ(out.y, 30.0);
    lview->SetGuideLinesShown(0);
    EXPECT_EQ(tool->Snap(P(7, 33).x(), P(7, 33).y(), out), VX_ActionDrawEdit::SnapNone);
}

TEST_F(SelectTool, ClickShiftClickAndGripModes)
{
    VX_Rectangle* a = AddRect(0, 0, 10, 5);
    VX_Rectangle* b = AddRect(30, 0, 10, 5);
    const std::size_t undos = Undos();

    Click(P(0, 2.5)); // on a's left edge: selects it (a press-and-drag would move it)
    EXPECT_EQ(doc->GetSelectionList(), VX_EntityList{a});
    EXPECT_EQ(doc->GetEditState(), 0);
    EXPECT_EQ(CurrentId(), ToolId::Select);
    EXPECT_EQ(doc->GetActionDepth(), 1);

    Click(P(0, 2.5)); // on the selected object: rotate grips
    EXPECT_EQ(doc->GetEditState(), 1);
    Click(P(0, 2.5)); // again: back to scale grips (through a rotation click)
    EXPECT_EQ(doc->GetEditState(), 0);

    Click(P(30, 2.5), Qt::ShiftModifier);
    EXPECT_EQ(doc->GetSelectedCount(), 2);
    Click(P(0, 2.5), Qt::ShiftModifier);
    EXPECT_EQ(doc->GetSelectionList(), VX_EntityList{b});

    Click(P(-60, -60)); // empty canvas
    EXPECT_EQ(doc->GetSelectedCount(), 0);
    EXPECT_EQ(Undos(), undos) << "selecting records nothing";
    EXPECT_EQ(doc->GetActionDepth(), 1);
}

TEST_F(SelectTool, RubberBandWindowAndCrossing)
{
    VX_Rectangle* a = AddRect(0, 0, 10, 5);
    VX_Rectangle* b = AddRect(20, 0, 10, 5);
    struct Case
    {
        const char* name;
        VX_Point from, to;
        VX_EntityList selected;
    };
    const Case cases[] = {
        {"window, left to right", {-5, 10}, {25, -5}, {a}},
        {"crossing, right to left", {25, -5}, {-5, 10}, {a, b}},
        {"crossing, bottom to top", {-5, -5}, {25, 10}, {a, b}},
        {"click", {-50, -50}, {-50, -50}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Click(P(-60, 60)); // start from nothing selected
        Drag(P(c.from.x, c.from.y), P(c.to.x, c.to.y));
        EXPECT_EQ(doc->GetSelectionList(), c.selected);
        EXPECT_EQ(Select()->GetPhase(), VX_ActionSelect::Phase::Idle);
        EXPECT_EQ(doc->GetActionDepth(), 1);
    }
}

TEST_F(SelectTool, GripPressPushesTheTransformToolAndItPopsItself)
{
    VX_Rectangle* r = AddRect(0, 0, 10, 5);
    DocFixture::Select({r});
    const QPoint grip = Tool()->GetGripRect(2).center();
    Hover(grip);
    PressAt(grip);
    EXPECT_EQ(CurrentId(), ToolId::Scale);
    EXPECT_EQ(doc->GetActionDepth(), 2);
    MoveTo(grip + QPoint(20, 0));
    ReleaseAt(grip + QPoint(20, 0));
    EXPECT_EQ(CurrentId(), ToolId::Select);
    EXPECT_EQ(doc->GetActionDepth(), 1);
    EXPECT_EQ(doc->GetActiveCommandKind(), ToolId::Select);
    EXPECT_EQ(doc->GetCurToolKind(), ToolId::Scale); // the pop leaves the tool kinds as they were
    EXPECT_NEAR(Box(r).Width(), 20.0, 0.6);
}

TEST_F(SelectTool, TheStackNeverGrowsPastTenTools)
{
    VX_Rectangle* r = AddRect(0, 0, 10, 5);
    DocFixture::Select({r});
    // Space in a pushed gesture tool chooses the Select tool by command: it replaces the
    // gesture tool and the one below, so pressing and spacing never piles tools up.
    for (int i = 0; i < 15; ++i) {
        const QPoint centre = Tool()->GetGripRect(8).center();
        Hover(centre);
        PressAt(centre);
        ASSERT_EQ(CurrentId(), ToolId::Move);
        Key(Qt::Key_Space);
        ASSERT_EQ(doc->GetActionDepth(), 1);
        ASSERT_EQ(CurrentId(), ToolId::Select);
        ReleaseAt(centre); // goes to the fresh Select tool
    }
    // Gestures pushed on a full stack are refused.
    for (int i = 0; i < 15; ++i) {
        DragRequest move{ToolId::Move, 8, 0, 0, 0, VX_Point()};
        lview->SetTool(&move, false);
        EXPECT_LE(doc->GetActionDepth(), 10);
    }
    EXPECT_EQ(doc->GetActionDepth(), 10);
    ToolRequest select;
    select.toolId = ToolId::Select;
    lview->SetTool(&select, true);
    EXPECT_EQ(doc->GetActionDepth(), 1);
    EXPECT_EQ(CurrentId(), ToolId::Select);
}

TEST_F(SelectTool, PopupCommandsCopyAndPasteWithOffsetAndNewNames)
{
    CHostcfgSettings s = Hostcfg::GetSettings();
    s.pasteOffsetX = 5.0;
    s.pasteOffsetY = 5.0;
    ASSERT_TRUE(Hostcfg::SetSettings(s));
    VX_Rectangle* r = AddRect(0, 0, 10, 5);
    theApp.m_entityClipboard.Clear();

    for (const auto& [id, enabled] : VX_ActionSelect::EditMenuItems(doc))
        EXPECT_FALSE(enabled) << id;
    DocFixture::Select({r});
    VX_ActionSelect::RunEditCommand(doc, ID_EDIT_COPY);
    for (const auto& [id, enabled] : VX_ActionSelect::EditMenuItems(doc))
        EXPECT_TRUE(enabled) << id;

    const std::size_t undos = Undos();
    VX_ActionSelect::RunEditCommand(doc, ID_EDIT_PASTE);
    VX_ActionSelect::RunEditCommand(doc, ID_EDIT_PASTE);
    ASSERT_EQ(doc->GetEntityList().size(), 3u);
    const VX_Entity* second = *std::next(doc->GetEntityList().begin());
    const VX_Entity* third = doc->GetEntityList().back();
    EXPECT_EQ(doc->GetSelectionList(), VX_EntityList{const_cast<VX_Entity*>(third)});
    EXPECT_DOUBLE_EQ(Box(second).xmin, 5.0);
    EXPECT_DOUBLE_EQ(Box(third).ymin, 5.0); // each paste is a fresh set at the same place
    EXPECT_NE(second->GetEntityName(), r->GetEntityName());
    EXPECT_NE(third->GetEntityName(), second->GetEntityName());
    EXPECT_EQ(Undos(), undos + 2);
    doc->Undo();
    EXPECT_EQ(doc->GetEntityList().size(), 2u);

    DocFixture::Select({r});
    VX_ActionSelect::RunEditCommand(doc, ID_EDIT_CUT);
    EXPECT_EQ(Order(), std::vector<VX_Entity*>{const_cast<VX_Entity*>(second)});
}

TEST_F(SelectTool, GuideLineChoicesAndHiddenGuides)
{
    auto& guides = doc->GetGuideLines();
    guides.push_back(std::make_unique<GuideLine>(GuideLine{{-100, 20}, {100, 20}}));
    guides.push_back(std::make_unique<GuideLine>(GuideLine{{15, -100}, {15, 100}}));
    doc->SetModifiedFlag(false);

    lview->SetGuideLinesShown(1);
    EXPECT_EQ(Select()->HitGuideLine(P(-40, 20) + QPoint(0, 1)), 0);
    EXPECT_EQ(Select()->HitGuideLine(P(15, 50)), 1);
    lview->SetGuideLinesShown(0);
    EXPECT_EQ(Select()->HitGuideLine(P(15, 50)), -1);

    VX_ActionSelect::ApplyGuideLineChoice(doc, 0, false, false, 30.0);
    EXPECT_EQ(guides[0]->p1.y, 30.0);
    EXPECT_EQ(guides[0]->p2.y, 30.0);
    EXPECT_TRUE(doc->IsModified());
    VX_ActionSelect::ApplyGuideLineChoice(doc, 1, false, false, -4.0);
    EXPECT_EQ(guides[1]->p1.x, -4.0);
    VX_ActionSelect::ApplyGuideLineChoice(doc, 0, true, false, 0.0);
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_EQ(guides[0]->p1.x, -4.0);
    VX_ActionSelect::ApplyGuideLineChoice(doc, 5, false, true, 0.0); // no such guide: nothing
    EXPECT_EQ(guides.size(), 1u);
    VX_ActionSelect::ApplyGuideLineChoice(doc, 0, false, true, 0.0);
    EXPECT_TRUE(guides.empty());
}

} // namespace
