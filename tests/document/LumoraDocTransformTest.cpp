// Selection transforms: thresholds, hints and repaint areas, the rotation-centre marker, copies that one undo
// removes, the box queries.
#include <DocFixture.h>

#include <resources/Resource.h>

#include <VX_Group.h>

#include <cmath>

namespace {

class Transform : public DocFixture
{
protected:
    VX_Rect Box(const VX_Entity* e)
    {
        VX_Rect b;
        e->GetBox(b);
        return b;
    }
};

// The limit lies at 0.00001 and belongs to the moves that are carried out: 0.000009 leaves both
// the object and the view alone, while exactly 0.00001 moves the rectangle and sends one hint.
TEST_F(Transform, MoveBelowTheThresholdDoesNothing)
{
    VX_Rectangle* r = AddRect(0, 0);
    Select({r});
    view.hints.clear();
    doc->MoveSelection(0.000009, 0, 0, true);
    EXPECT_DOUBLE_EQ(Box(r).xmin, 0.0);
    EXPECT_TRUE(view.hints.empty());
    doc->MoveSelection(0.00001, 0, 0, true);
    EXPECT_DOUBLE_EQ(Box(r).xmin, 0.00001);
    EXPECT_EQ(view.hints, std::vector<long>{45});
}

// Every transform runs twice, first without and then with redrawing. The silent run must send no
// hint. The redrawn one sends exactly one, 45 for most transforms and 8 for leaning. The rectangle
// is not reset, so each case starts from the result of the one before.
TEST_F(Transform, HintsAndAreas)
{
    VX_Rectangle* r = AddRect(0, 0, 10, 10);
    Select({r});
    struct Case
    {
        const char* name;
        std::function<void(bool)> run;
        long hint;
    };
    const std::vector<Case> cases = {
        {"move", [&](bool d) { doc->MoveSelection(1, 0, 0, d); }, 45},
        {"scale",
         [&](bool d) {
             doc->ScaleSelection({0, 0}, 2, 1, 1, d);
         },
         45},
        {"rotate",
         [&](bool d) {
             doc->RotateSelection({0, 0}, 0.5, d, 0);
         },
         45},
        {"mirror",
         [&](bool d) {
             doc->MirrorSelection({0, 0}, {0, 1}, d);
         },
         45},
        {"lean",
         [&](bool d) {
             doc->LeanSelection(0, {0, 0}, 0.5, d, 0);
         },
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.hints.clear();
        view.areas.clear();
        c.run(false);
        EXPECT_TRUE(view.hints.empty());
        // Read after the silent run, which has already changed the rectangle, so that this is the
        // area just before the redrawn change.
        VX_Rect before = doc->GetSelectionArea();
        c.run(true);
        ASSERT_EQ(view.hints, std::vector<long>{c.hint});
        // The repainted area has to enclose the union of both positions; with the new one alone
        // the old drawing would stay on the screen. The comparisons are strict, so an area without
        // any margin fails.
        VX_Rect both = before;
        both.UnionVX_Rect(doc->GetSelectionArea());
        // Old and new area, with a margin of pixels around them.
        EXPECT_LT(view.areas[0].xmin, both.xmin);
        EXPECT_GT(view.areas[0].xmax, both.xmax);
        EXPECT_LT(view.areas[0].ymin, both.ymin);
        EXPECT_GT(view.areas[0].ymax, both.ymax);
    }
}

// Both factors are smaller in size than 1e-8 and are raised to it, so a rectangle 10 wide becomes
// 1e-7 wide and does not collapse to nothing. Each round adds a fresh rectangle, since the one
// before is already shrunk.
TEST_F(Transform, ScaleFactorsNearZeroBecomeTheMinimum)
{
    for (double sx : {0.0, -0.000000001}) {
        VX_Rectangle* r = AddRect(0, 0, 10, 10);
        Select({r});
        doc->ScaleSelection({0, 0}, sx, 1, 1, false);
        EXPECT_NEAR(Box(r).xmax - Box(r).xmin, 10 * 1e-8, 1e-12) << sx;
    }
}

// The tool counts how often its marker is switched. A redrawn rotation switches it twice, once
// before and once after the change, and a silent one not at all, so the total stays at 2.
TEST_F(Transform, RotationMarkerIsHiddenAndShownAroundARedrawnChange)
{
    auto* tool = new CountingTool(doc, 1);
    doc->PushAction(tool);
    VX_Rectangle* r = AddRect(0, 0);
    Select({r});
    doc->SetEditState(1);
    doc->RotateSelection({0, 0}, 1.0, true, 0);
    EXPECT_EQ(tool->markerToggles, 2);
    doc->RotateSelection({0, 0}, 1.0, false, 0);
    EXPECT_EQ(tool->markerToggles, 2);
}

// The copies follow the originals in the order of the selection, not of the document: c was
// selected first, so the first copy starts at x = 40. They take the next three serial numbers as
// names and replace the originals as the selection.
TEST_F(Transform, CopiesOfThreeObjectsAreNamedSelectedAndOneUndoRemovesThem)
{
    doc->PushAction(new CountingTool(doc, 1));
    VX_Rectangle* a = AddRect(0, 0);
    VX_Rectangle* b = AddRect(20, 0);
    VX_Rectangle* c = AddRect(40, 0);
    Select({c, a, b});
    // Read before copying, because each copy uses up a number.
    const unsigned next = doc->GetEntitySerial();
    doc->AddTransformedCopies();
    const auto order = Order();
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order[3]->GetEntityName(), QString::number(next));
    EXPECT_EQ(order[4]->GetEntityName(), QString::number(next + 1));
    EXPECT_EQ(order[5]->GetEntityName(), QString::number(next + 2));
    EXPECT_DOUBLE_EQ(Box(order[3]).xmin, 40.0); // selection order
    EXPECT_EQ(doc->GetSelectionList(), (VX_EntityList{order[3], order[4], order[5]}));
    EXPECT_FALSE(a->IsSelected());
    EXPECT_NE(order[3]->GetId(), c->GetId());
    EXPECT_EQ(rows.rows, order);
    // One step takes back all three copies; a step for each copy would leave two of them in the
    // list.
    doc->Undo();
    EXPECT_EQ(Order(), (std::vector<VX_Entity*>{a, b, c}));
}

// The copied member is a separate object with its own id and a name. It has to be in the pool
// exactly once: missing there it would have no owner, and twice it would be deleted twice.
TEST_F(Transform, CopiesOfAGroupGiveItsMembersIdsNamesAndAnOwner)
{
    doc->PushAction(new CountingTool(doc, 1));
    auto* g = new VX_Group;
    auto* member = new VX_Rectangle;
    g->AddEntity(member);
    doc->AddToPool(member);
    doc->RegisterNewEntity(g, 45);
    Select({g});
    doc->AddTransformedCopies();
    auto* copy = dynamic_cast<VX_Group*>(Order().back());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->Count(), 1);
    VX_Entity* copiedMember = copy->GetEntityList().front();
    EXPECT_NE(copiedMember->GetId(), member->GetId());
    EXPECT_FALSE(copiedMember->GetEntityName().isEmpty());
    const auto& pool = doc->GetEntityPool();
    EXPECT_EQ(std::count(pool.begin(), pool.end(), copiedMember), 1);
}

// The small probe lies inside the larger rectangle and leaves the common box at 10..30 by 5..15.
// The vertical command takes its y range from 5..7 to 13..15, and the horizontal one its x range
// from 10..12 to 28..30. The large rectangle is symmetric about both lines and stays where it is.
TEST_F(Transform, MirrorCommandsUseTheLineThroughTheBoxCentre)
{
    VX_Rectangle* r = AddRect(10, 5, 20, 10); // x 10..30, y 5..15
    VX_Rectangle* probe = AddRect(10, 5, 2, 2);
    Select({r, probe});
    EXPECT_TRUE(doc->OnCmdMsg(ID_ARRANGE_MIRROR_V)); // about y = 10
    EXPECT_DOUBLE_EQ(Box(probe).ymax, 15.0);
    EXPECT_TRUE(doc->OnCmdMsg(ID_ARRANGE_MIRROR_H)); // about x = 20
    EXPECT_DOUBLE_EQ(Box(probe).xmax, 30.0);
    EXPECT_DOUBLE_EQ(Box(r).xmin, 10.0);
    doc->Undo();
    doc->Undo();
    EXPECT_DOUBLE_EQ(Box(probe).xmin, 10.0);
}

// With nothing selected both getters write zeros over the starting ones. The position is the
// centre of the box, 10 + 20 / 2 = 20 and 5 + 10 / 2 = 10, which for this rectangle happens to
// equal its size of 20 by 10.
TEST_F(Transform, SelectionPositionAndSize)
{
    double x = 1, y = 1, z = 1;
    doc->GetSelectionPosition(&x, &y, &z);
    EXPECT_EQ(x + y + z, 0.0);
    doc->GetSelectionSize(&x, &y, &z);
    EXPECT_EQ(x + y + z, 0.0);
    VX_Rectangle* r = AddRect(10, 5, 20, 10);
    Select({r});
    doc->GetSelectionPosition(&x, &y, &z);
    EXPECT_EQ(VX_Point(x, y, z), VX_Point(20, 10, 0));
    doc->GetSelectionSize(&x, &y, &z);
    EXPECT_EQ(VX_Point(x, y, z), VX_Point(20, 10, 0));
}

} // namespace
