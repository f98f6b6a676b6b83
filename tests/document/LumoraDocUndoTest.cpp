// Undo and redo through the document: every kind of record goes back and forth, positions and rows come back,
// compound steps act as one.
#include "DocumentFixture.h"

#include <document/DocumentIds.h>

#include <CmdUI.h>

namespace {

// The tests drive the fixture's doc and, after each step, compare Order() with the sequence
// expected, with the rows a listener has gathered, or JobText() with a copy taken earlier.
class Undo : public DocumentFixture
{
protected:
    // The rectangles stand 20 apart in x, and an index in the returned vector is also the object's
    // place in the order. Each one leaves its own undo record.
    std::vector<VX_Rectangle*> AddRects(int n)
    {
        std::vector<VX_Rectangle*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(AddRect(20.0 * i, 0));
        return out;
    }
    void ExpectRowsFollowTheOrder() { EXPECT_EQ(rows.rows, Order()); }
};

TEST_F(Undo, DrawUndoRedo)
{
    VX_Rectangle* r = AddRect(0, 0);
    ASSERT_TRUE(doc->CanUndo());
    doc->Undo();
    EXPECT_TRUE(Order().empty());
    // The undone rectangle leaves the order but stays in the pool exactly once, which lets the
    // redo below bring back the same pointer.
    EXPECT_EQ(std::count(doc->GetEntityPool().begin(), doc->GetEntityPool().end(), r), 1);
    ExpectRowsFollowTheOrder();
    EXPECT_EQ(doc->GetSelectedCount(), 0);
    ASSERT_TRUE(doc->CanRedo());
    doc->Redo();
    EXPECT_EQ(Order(), std::vector<VX_Entity*>{r});
    ExpectRowsFollowTheOrder();
    EXPECT_FALSE(doc->CanRedo());
}

TEST_F(Undo, DeletedObjectsReturnToTheirPlacesWhateverTheSelectionOrder)
{
    struct Case
    {
        int count;
        std::vector<int> remove; // in the order they are selected
    };
    // The first two cases remove the same pair in opposite selection orders. {4, 0, 3} adds the
    // first object and two neighbours, where positions restored in the wrong sequence would shift
    // one another.
    for (const Case& c : {Case{7, {2, 5}}, Case{7, {5, 2}}, Case{6, {4, 0, 3}}}) {
        SCOPED_TRACE(c.count);
        // The cases share one document, so each begins by deleting what the previous one left, and
        // before is taken only after the new rectangles are in.
        doc->SelectAll();
        doc->DeleteSelection();
        const auto rects = AddRects(c.count);
        const std::vector<VX_Entity*> before = Order();
        ClearSel();
        for (int i : c.remove)
            doc->SelectEntity(rects[static_cast<std::size_t>(i)], true);
        doc->OnSelectionChanged();
        doc->DeleteSelection();
        EXPECT_EQ(Order().size(), static_cast<std::size_t>(c.count) - c.remove.size());
        ExpectRowsFollowTheOrder();
        EXPECT_EQ(doc->GetSelectedCount(), 0); // also without a current tool
        doc->Undo();
        EXPECT_EQ(Order(), before);
        ExpectRowsFollowTheOrder();
        EXPECT_EQ(doc->GetSelectedCount(), static_cast<int>(c.remove.size()));
        doc->Redo();
        EXPECT_EQ(Order().size(), static_cast<std::size_t>(c.count) - c.remove.size());
        // A second undo shows that the redo left a record that can be undone again.
        doc->Undo();
        EXPECT_EQ(Order(), before);
    }
}

TEST_F(Undo, ModifyUndoRestoresInPlaceWithTheToolAsked)
{
    auto* tool = new CountingTool(doc, 1);
    doc->PushAction(tool);
    VX_Rectangle* r = AddRect(0, 0);
    const std::string before = JobText();
    Select({r});
    // The former state has to be recorded before the move changes it. SetRectRoundness is called
    // without such a record by the test, and two undos must take back both changes.
    doc->RecordModifyUndo();
    doc->MoveSelection(3, 4, 0, false);
    doc->SetRectRoundness(0.5, 0.5, 0.5, 0.5);
    const std::string after = JobText();
    doc->Undo();
    doc->Undo();
    EXPECT_EQ(JobText(), before);
    EXPECT_EQ(doc->GetSelectionList(), (VX_EntityList{r}));
    EXPECT_GT(tool->clears, 0);
    doc->Redo();
    doc->Redo();
    EXPECT_EQ(JobText(), after);
}

TEST_F(Undo, PenChangeUndoesThroughTheSavedState)
{
    VX_Rectangle* r = AddRect(0, 0);
    Select({r});
    doc->SetSelectionLayer(9);
    EXPECT_EQ(r->GetLayerID(), 9);
    doc->Undo();
    EXPECT_EQ(r->GetLayerID(), 0);
    doc->Redo();
    EXPECT_EQ(r->GetLayerID(), 9);
}

TEST_F(Undo, CompoundOfRemoveAndAddIsOneStep)
{
    const auto rects = AddRects(3);
    // An operation that replaces object 1 by a new one: remove (2), add (1), join (7).
    Select({rects[1]});
    doc->DeleteSelection();
    auto* replacement = new VX_Rectangle;
    doc->RegisterNewEntity(replacement, 45);
    // The compound record comes last because it joins the two records made just before it. If the
    // undo took back only the addition, rects[1] would still be missing and the count would stay
    // above 3.
    doc->GetUndoManager().RecordUndoOperate(OpType::Compound, nullptr, nullptr, 1);
    const std::vector<VX_Entity*> after = Order();

    doc->Undo();
    EXPECT_EQ(Order(), (std::vector<VX_Entity*>{rects[0], rects[1], rects[2]}));
    ExpectRowsFollowTheOrder();
    EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), 3u); // the three additions before it
    doc->Redo();
    EXPECT_EQ(Order(), after);
    ExpectRowsFollowTheOrder();
    doc->Undo();
    EXPECT_EQ(Order().size(), 3u);
}

TEST_F(Undo, OrderAndOrderOptimisedRecords)
{
    const auto rects = AddRects(3);
    const std::vector<VX_Entity*> before = Order();
    VX_EntityList former(before.begin(), before.end());
    // The record gets the former order before the list is reversed. The reversed order is never
    // handed over, so the undo itself has to keep it for the redo.
    doc->GetUndoManager().RecordUndoOperate(OpType::Order, &former, nullptr, 1);
    doc->GetEntityList().reverse();
    doc->Undo();
    EXPECT_EQ(Order(), before);
    ExpectRowsFollowTheOrder();
    doc->Redo();
    EXPECT_EQ(Order(), (std::vector<VX_Entity*>{rects[2], rects[1], rects[0]}));

    // Optimisation: modified states, then the order, then the marker.
    Select({rects[0]});
    doc->RecordModifyUndo();
    rects[0]->SetEntityName("moved");
    // After the redo the list stands at 2, 1, 0, and this copy records that. The reversal below
    // gives 0, 1, 2, which is why the redo is compared with before.
    VX_EntityList reversed(doc->GetEntityList());
    doc->GetUndoManager().RecordUndoOperate(OpType::Order, &reversed, nullptr, 1);
    doc->GetUndoManager().RecordUndoOperate(OpType::OrderOptimised, nullptr, nullptr, 1);
    doc->GetEntityList().reverse();
    doc->Undo();
    EXPECT_EQ(Order(), (std::vector<VX_Entity*>{rects[2], rects[1], rects[0]}));
    EXPECT_NE(rects[0]->GetEntityName(), "moved");
    doc->Redo();
    EXPECT_EQ(Order(), before);
    EXPECT_EQ(rects[0]->GetEntityName(), "moved");
}

TEST_F(Undo, UndoMarksTheDocumentModifiedAndEmptyStacksDoNothing)
{
    // Nothing is asserted for the empty stacks; the calls only have to return.
    doc->Undo();
    doc->Redo();
    AddRect(0, 0);
    doc->SetModifiedFlag(false);
    doc->Undo();
    EXPECT_TRUE(doc->IsModified());
    doc->SetModifiedFlag(false);
    doc->Redo();
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(Undo, EditCommandsReachTheDocument)
{
    AddRect(0, 0);
    CCmdUI ui(ID_EDIT_UNDO);
    ASSERT_TRUE(doc->OnUpdateCmdMsg(ui));
    EXPECT_TRUE(ui.m_enabled);
    // At user level 0 the command is still answered, hence the true result, but it is shown
    // disabled. The level is raised again before the command is run.
    rows.userLevel = 0;
    CCmdUI locked(ID_EDIT_UNDO);
    ASSERT_TRUE(doc->OnUpdateCmdMsg(locked));
    EXPECT_FALSE(locked.m_enabled);
    rows.userLevel = 2;
    EXPECT_TRUE(doc->OnCmdMsg(ID_EDIT_UNDO));
    EXPECT_TRUE(Order().empty());
    EXPECT_TRUE(doc->OnCmdMsg(ID_EDIT_REDO));
    EXPECT_EQ(Order().size(), 1u);
}

TEST_F(Undo, NewChangeEmptiesRedo)
{
    AddRect(0, 0);
    doc->Undo();
    ASSERT_TRUE(doc->CanRedo());
    AddRect(5, 5);
    EXPECT_FALSE(doc->CanRedo());
}

} // namespace
