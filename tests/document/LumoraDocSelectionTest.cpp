// Selection, tool stack and capability flags: the selection summary, the guard of a locked first object, the
// ten-tool limit.
#include "DocumentFixture.h"

#include <VX_Ellipse.h>
#include <VX_Group.h>

namespace {

using Selection = DocumentFixture;

// The rectangle covers 0..10 by 0..4, and the ellipse with half axes 5 and 3 around (30, 10)
// covers 25..35 by 7..13. The common box is 0..35 by 0..13, which puts the rotation base point at
// (17.5, 6.5). Two different kinds give property bar type 0.
TEST_F(Selection, SummaryOfMixedKindsGivesTypeZeroAndTheBoxCentre)
{
    VX_Rectangle* r = AddRect(0, 0, 10, 4);
    auto* el = new VX_Ellipse(EllipseData{0, 5, 3, 0, 0, {30, 10}});
    doc->RegisterNewEntity(el, 45);
    Select({r, el});
    EXPECT_EQ(doc->GetPropertyBarType(), 0);
    EXPECT_EQ(doc->GetRotateBasePt(), VX_Point(17.5, 6.5, 0));
    EXPECT_EQ(doc->CanMultiConvert(), r->CanToBezier() && el->CanToBezier() ? 1 : 0);
    EXPECT_EQ(doc->CanOffset(), doc->CanMultiConvert());
    EXPECT_EQ(doc->GetEditState(), 0);

    // One object alone gives its own type, and multi-convert needs more than one. The reported row
    // is 1 because rows count from 0 and the ellipse was added second.
    Select({el});
    EXPECT_EQ(doc->GetPropertyBarType(), EntityType::EllipseArc);
    EXPECT_EQ(doc->CanMultiConvert(), 0);
    EXPECT_EQ(rows.selected, std::vector<int>{1});
}

TEST_F(Selection, GroupAndEmptySelectionFlags)
{
    auto* g = new VX_Group;
    doc->RegisterNewEntity(g, 45);
    Select({g});
    EXPECT_EQ(doc->HasGroupSelected(), 1);
    Select({});
    EXPECT_EQ(doc->HasGroupSelected(), 0);
    EXPECT_EQ(doc->CanConvert(), 0);
    EXPECT_EQ(doc->CanOffset(), 0);
    EXPECT_EQ(doc->GetEditState(), 0);
}

// Edit state 3 comes from the first selected object, so the unlocked rectangle behind it is
// protected too. The stored job text is compared as a whole, which catches a change to either
// object in whatever the job file holds.
TEST_F(Selection, LockedFirstObjectRefusesEverySetterAndRecordsNothing)
{
    VX_Rectangle* locked = AddRect(0, 0);
    VX_Rectangle* free = AddRect(20, 0);
    locked->SetLock(true);
    Select({locked, free});
    ASSERT_EQ(doc->GetEditState(), 3);
    EXPECT_EQ(doc->CanOffset(), 0);
    const std::string before = JobText();
    const std::size_t undo = doc->GetUndoManager().GetUndoCount();
    // Cleared after the setup, so that the flag and the hints can only come from the refused calls
    // below.
    doc->SetModifiedFlag(false);
    view.hints.clear();

    doc->SetRectRoundness(0.5, 0.5, 0.5, 0.5);
    doc->SetSelectionLayer(3);
    doc->SetAlignType(2, 2, 2, 1, 1);
    doc->SetSelectionFill(0, FillData{}, 1);
    doc->MoveSelection(5, 0, 0, true);
    doc->ScaleSelection({}, 2, 2, 1, true);
    doc->MirrorSelectionAboutCentre(true);
    doc->DeleteSelection();

    EXPECT_EQ(JobText(), before);
    EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), undo);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(view.hints.empty());
}

// Selecting an object that is already selected succeeds without a second entry. Deselecting
// reports whether there was something to remove, so the second call returns false, and a null
// object is refused in both directions.
TEST_F(Selection, SelectingTwiceKeepsOneEntryAndDeselectingAnAbsentObjectFails)
{
    VX_Rectangle* r = AddRect(0, 0);
    EXPECT_TRUE(doc->SelectEntity(r, true));
    EXPECT_TRUE(doc->SelectEntity(r, true));
    EXPECT_EQ(doc->GetSelectedCount(), 1);
    EXPECT_TRUE(doc->SelectEntity(r, false));
    EXPECT_FALSE(r->IsSelected());
    EXPECT_FALSE(doc->SelectEntity(r, false));
    EXPECT_FALSE(doc->SelectEntity(nullptr, true));
    EXPECT_FALSE(doc->AddRemoveEntity(nullptr, true));
}

// Numbers start at 0 and each call hands out the next one. A pen index outside the table, below or
// above, gives colour 0 instead of reading past its ends.
TEST_F(Selection, NumbersAndPenColours)
{
    EXPECT_EQ(doc->NextEntityNumber(), 0u);
    EXPECT_EQ(doc->NextEntityNumber(), 1u);
    EXPECT_EQ(doc->GetLayerColor(256), 0u);
    EXPECT_EQ(doc->GetLayerColor(-1), 0u);
    EXPECT_EQ(doc->GetLayerColor(4), doc->GetLayerManager().GetLayerColor(4));
}

TEST_F(Selection, ToolStackTracksIdsAndRefusesAnEleventhTool)
{
    int deleted = 0;
    // The counts below assume an empty stack, so whatever is running is popped first.
    while (doc->GetCurrentAction()) // the view started its Select tool
        doc->PopAction();
    doc->PushAction(new CountingTool(doc, 1, &deleted));
    doc->PushAction(new CountingTool(doc, 3, &deleted));
    EXPECT_EQ(doc->GetCurToolKind(), 2); // node editors count as 2
    EXPECT_EQ(doc->GetPrevToolKind(), 1);
    // Tool 7 is pushed and popped again, which deletes it. The active command is then read from
    // the tool now on top, kind 3, while the current id still says 7.
    doc->PushAction(new CountingTool(doc, 7, &deleted));
    doc->PopAction();
    EXPECT_EQ(doc->GetActiveCommandKind(), 3);
    EXPECT_EQ(doc->GetCurToolKind(), 7); // a pop leaves the current id
    EXPECT_EQ(deleted, 1);

    // Two tools are left at this point, so eight more fill the stack to ten. The document takes
    // ownership even of a tool it refuses: the eleventh is deleted at once, which raises the count
    // from 1 to 2, and the top tool stays in place.
    while (doc->GetActionDepth() < 10)
        doc->PushAction(new CountingTool(doc, 19, &deleted));
    VX_Action* top = doc->GetCurrentAction();
    doc->PushAction(new CountingTool(doc, 20, &deleted));
    EXPECT_EQ(doc->GetActionDepth(), 10);
    EXPECT_EQ(doc->GetCurrentAction(), top);
    EXPECT_EQ(deleted, 2);
    doc->PushAction(nullptr);
    EXPECT_EQ(doc->GetActionDepth(), 10);
    while (doc->GetCurrentAction()) // they count into `deleted`, which ends with the test
        doc->PopAction();
}

// Row 1 is locked and comes first, so the selection accepts locked rows only. Row 2 is unlocked
// and is handed back in the rejected list, while the call as a whole still succeeds.
TEST_F(Selection, SelectFromObjectListKeepsTheFirstRowsLockState)
{
    VX_Rectangle* a = AddRect(0, 0);
    VX_Rectangle* locked = AddRect(20, 0);
    VX_Rectangle* c = AddRect(40, 0);
    locked->SetLock(true);
    std::vector<int> rejected;
    EXPECT_TRUE(doc->SelectFromObjectList({1, 2}, rejected));
    EXPECT_EQ(rejected, std::vector<int>{2});
    EXPECT_TRUE(locked->IsSelected());
    EXPECT_FALSE(c->IsSelected());
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(doc->GetEditState(), 3);
}

// Of three rectangles select-all takes the two unlocked ones. Inverting a selection of the first
// leaves just the second, since the locked one is passed over there as well.
TEST_F(Selection, SelectAllSkipsLockedAndInvertTakesTheRest)
{
    VX_Rectangle* a = AddRect(0, 0);
    VX_Rectangle* b = AddRect(20, 0);
    VX_Rectangle* locked = AddRect(40, 0);
    locked->SetLock(true);
    doc->SelectAll();
    EXPECT_EQ(doc->GetSelectedCount(), 2);
    Select({a});
    doc->InvertSelection();
    EXPECT_EQ(doc->GetSelectionList(), (VX_EntityList{b}));
}

} // namespace
