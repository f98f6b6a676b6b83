// The Edit and Arrange operations of the document: structure, clipboard, names, locks, fit to
// path, align, centre, distribute and order moves, each one undo step.
#include "DocumentFixture.h"

#include <document/editing/DistributeLayout.h>

#include <VX_ArcText.h>
#include <VX_Barcode.h>
#include <VX_Bezier.h>
#include <VX_CCPManager.h>
#include <VX_Dot.h>
#include <VX_Ellipse.h>
#include <VX_Group.h>

namespace {

// Fixture for the edit tests. Its helpers add objects and then clear the selection, so a test acts
// only on what it selects itself, and they read boxes and the selection back as plain values that
// can be compared.
class Editing : public ClipboardFixture
{
protected:
    VX_Ellipse* AddEllipse(double x, double y, int pen)
    {
        // The pen is set after registering, so the pen asked for stands whatever pen the
        // registration gave the object.
        auto* e = new VX_Ellipse(EllipseData{0, 5, 3, 0, 0, {x, y}});
        doc->RegisterNewEntity(e, 45, false);
        e->SetLayer(pen, doc->GetLayerColor(pen));
        ClearSel();
        return e;
    }
    // Hands back the same pointer it was given, which is why callers may cast the result straight
    // back to the type they created.
    VX_Entity* Register(VX_Entity* e)
    {
        doc->RegisterNewEntity(e, 45);
        ClearSel();
        return e;
    }
    static VX_Rect Box(const VX_Entity* e)
    {
        VX_Rect b;
        e->GetBox(b);
        return b;
    }
    // A copy in selection order. It can be compared with a literal list and does not change when a
    // later step alters the selection.
    std::vector<VX_Entity*> Selection() const
    {
        return {doc->GetSelectionList().begin(), doc->GetSelectionList().end()};
    }
    void UndoAll()
    {
        while (doc->CanUndo())
            doc->Undo();
    }
};

// The order goes from before, r, e, after to before, after, path: the sources leave their places
// and the new path is appended, not put where the first source was.
TEST_F(Editing, CombineMakesOnePathOnTheCurrentPenLastInOrderAndOneUndoGivesTheSourcesBack)
{
    VX_Rectangle* before = AddRect(-50, 0);
    VX_Rectangle* r = AddRect(0, 0);
    VX_Ellipse* e = AddEllipse(40, 0, 1);
    VX_Rectangle* after = AddRect(60, 0);
    // Pen 3 differs from the ellipse's pen 1, so the check on the path shows that it takes the
    // current pen and not that of this source.
    doc->GetLayerManager().SetCurrentLayer(3);
    Select({r, e});
    const std::string start = JobText();
    // Counted before the edit, because combining takes both sources out of the order.
    const int segments = r->GetSegmentCounts() + e->GetSegmentCounts();

    doc->CombineSelection();

    ASSERT_EQ(Order().size(), 3u);
    EXPECT_EQ(Order()[0], before);
    EXPECT_EQ(Order()[1], after);
    auto* path = dynamic_cast<VX_Bezier*>(Order()[2]);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->GetSegmentCounts(), segments); // each source segment its own subpath
    EXPECT_EQ(path->GetLayerID(), 3);
    EXPECT_EQ(Selection(), std::vector<VX_Entity*>{path});
    EXPECT_EQ(rows.rows, Order());
    const std::string combined = JobText();

    // A single undo has to restore the text, the order and the selection together. The redo is
    // then compared with the text saved right after the edit, so it must rebuild the same path on
    // the same pen.
    doc->Undo();
    EXPECT_EQ(JobText(), start);
    EXPECT_EQ(Order(), (std::vector<VX_Entity*>{before, r, e, after}));
    EXPECT_EQ(Selection(), (std::vector<VX_Entity*>{r, e}));
    doc->Redo();
    EXPECT_EQ(JobText(), combined);
}

TEST_F(Editing, BreakApartGivesOnePathPerSegmentNamedInSequence)
{
    VX_Rectangle* a = AddRect(0, 0);
    VX_Ellipse* e = AddEllipse(40, 0, 0);
    Select({a, e});
    doc->CombineSelection();
    VX_Entity* path = Order().back();
    const int n = path->GetSegmentCounts();
    ASSERT_EQ(n, 2);
    // Read just before the edit: the serial is the number the next new object gets, so the two
    // pieces are expected to be called next and next + 1.
    const unsigned next = doc->GetEntitySerial();

    doc->BreakApartSelection();

    ASSERT_EQ(Order().size(), 2u);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(Order()[i]->GetType(), EntityType::Bezier);
        EXPECT_EQ(Order()[i]->GetEntityName(), QString::number(next + i));
        EXPECT_TRUE(Order()[i]->IsSelected());
    }
    // Only the break is undone. Comparing pointers shows that the very path object returns to the
    // order, not an equal copy of it.
    doc->Undo();
    EXPECT_EQ(Order(), std::vector<VX_Entity*>{path});
}

TEST_F(Editing, GroupTakesTheSecondAndFifthOfSixAndPutsTheGroupLast)
{
    std::vector<VX_Entity*> six;
    for (int i = 0; i < 6; ++i)
        six.push_back(AddRect(20.0 * i, 0));
    // Two different pens, so that a group that gave its members one common pen would show in the
    // checks below.
    six[1]->SetLayer(4, 0);
    six[4]->SetLayer(5, 0);
    Select({six[1], six[4]});
    const std::string start = JobText();

    doc->GroupSelection();

    const std::vector<VX_Entity*> order = Order();
    ASSERT_EQ(order.size(), 5u);
    // The objects left over close up and keep their relative order: 0, 2, 3, 5, with the group
    // fifth.
    EXPECT_EQ((std::vector<VX_Entity*>(order.begin(), order.begin() + 4)),
              (std::vector<VX_Entity*>{six[0], six[2], six[3], six[5]}));
    auto* group = dynamic_cast<VX_Group*>(order.back());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Count(), 2);
    EXPECT_EQ(six[1]->GetLayerID(), 4);
    EXPECT_EQ(six[4]->GetLayerID(), 5);
    // After grouping, a member no longer carries the selected flag itself.
    EXPECT_FALSE(six[1]->IsSelected());
    doc->Undo();
    EXPECT_EQ(JobText(), start);
}

// The order runs a, b, c, x, y; then a, x, y, inner; then x, y, outer. Once outer is moved to the
// front, ungrouping must give a, inner, x, y. With the group left at the end, members put in its
// place could not be told from members appended.
TEST_F(Editing, UngroupPutsTheMembersInTheGroupsPlaceSelectedAndKeepsInnerGroups)
{
    VX_Rectangle* a = AddRect(0, 0);
    VX_Rectangle* b = AddRect(20, 0);
    VX_Rectangle* c = AddRect(40, 0);
    VX_Rectangle* x = AddRect(60, 0);
    VX_Rectangle* y = AddRect(80, 0);
    Select({b, c});
    doc->GroupSelection();
    VX_Entity* inner = Order().back();
    Select({a, inner});
    doc->GroupSelection();
    VX_Entity* outer = Order().back();
    // Put the group first of three.
    ASSERT_TRUE(doc->MoveEntitiesInOrder(-1, {2}));
    ASSERT_EQ(Order(), (std::vector<VX_Entity*>{outer, x, y}));
    Select({outer});
    const std::string start = JobText();

    doc->UngroupSelection();

    EXPECT_EQ(Order(), (std::vector<VX_Entity*>{a, inner, x, y}));
    EXPECT_EQ(Selection(), (std::vector<VX_Entity*>{a, inner}));
    // Only the outer level is dissolved; the inner group stays one object with its own members.
    EXPECT_EQ(inner->GetType(), EntityType::Group);
    EXPECT_EQ(rows.rows, Order());
    // The refresh follows the new selection (not the group).
    EXPECT_EQ(rows.selected, (std::vector<int>{0, 1}));
    doc->Undo();
    EXPECT_EQ(JobText(), start);
    EXPECT_EQ(Order().front(), outer);
}

TEST_F(Editing, ConvertReplacesTheRectangleByAPathAtTheEndAndLeavesTheDotInPlace)
{
    VX_Rectangle* r = AddRect(0, 0);
    auto* dot = static_cast<VX_Dot*>(Register(new VX_Dot(DotData{{5, 5, 0}})));
    VX_Rectangle* other = AddRect(40, 0);
    Select({r, dot});

    // The order r, dot, other becomes dot, other, path. The dot has no curve made from it, so it
    // keeps both its place and its selection, and the count of two is the dot plus the new path.
    doc->ConvertSelectionToCurve();

    ASSERT_EQ(Order().size(), 3u);
    EXPECT_EQ(Order()[0], dot);
    EXPECT_EQ(Order()[1], other);
    EXPECT_EQ(Order()[2]->GetType(), EntityType::Bezier);
    EXPECT_TRUE(dot->IsSelected());
    EXPECT_EQ(doc->GetSelectedCount(), 2);
    doc->Undo();
    EXPECT_EQ(Order(), (std::vector<VX_Entity*>{r, dot, other}));
}

// Numbers are given depth first, with a group numbered after its members: a gets n, c n+1, d n+2,
// the inner group n+3, b n+4 and the outer group n+5.
TEST_F(Editing, PasteNumbersNestedGroupMembersFirstAndEachPasteIsANewSet)
{
    VX_Rectangle* a = AddRect(0, 0);
    VX_Rectangle* c = AddRect(20, 0);
    VX_Rectangle* d = AddRect(40, 0);
    VX_Rectangle* b = AddRect(60, 0);
    Select({c, d});
    doc->GroupSelection();
    VX_Entity* s = Order().back();
    Select({a, s, b});
    doc->GroupSelection();
    doc->CopySelection();
    // Taken before the paste, since afterwards the last object in the order is the copy.
    const VX_Rect copied = Box(Order().back());
    const unsigned n = doc->GetEntitySerial();

    doc->PasteEntities();

    auto* g = dynamic_cast<VX_Group*>(Order().back());
    ASSERT_NE(g, nullptr);
    const auto& members = g->GetEntityList();
    ASSERT_EQ(members.size(), 3u);
    // The inner group is expected second, as it was selected (a, s, b), although the job order
    // before the outer grouping was a, b, s.
    auto* inner = dynamic_cast<VX_Group*>(*std::next(members.begin()));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(members.front()->GetEntityName(), QString::number(n));
    EXPECT_EQ(inner->GetEntityList().front()->GetEntityName(), QString::number(n + 1));
    EXPECT_EQ(inner->GetEntityList().back()->GetEntityName(), QString::number(n + 2));
    EXPECT_EQ(inner->GetEntityName(), QString::number(n + 3));
    EXPECT_EQ(members.back()->GetEntityName(), QString::number(n + 4));
    EXPECT_EQ(g->GetEntityName(), QString::number(n + 5));
    // No offset set: the copy lies where the original was.
    EXPECT_DOUBLE_EQ(Box(g).xmin, copied.xmin);
    EXPECT_DOUBLE_EQ(Box(g).ymin, copied.ymin);

    // The order now holds the original and two copies. The undo takes back just the second paste,
    // which leaves two.
    doc->PasteEntities();
    EXPECT_EQ(Order().size(), 3u);
    EXPECT_NE(Order()[1], Order()[2]);
    doc->Undo();
    EXPECT_EQ(Order().size(), 2u);
}

TEST_F(Editing, AnImportedGroupsMembersAreNumberedDepthFirstAndJoinThePool)
{
    // G holds A, S (C, D) and B, none of them known to the document yet.
    auto* inner = new VX_Group;
    auto* outer = new VX_Group;
    auto *a = new VX_Rectangle, *c = new VX_Rectangle, *d = new VX_Rectangle, *b = new VX_Rectangle;
    inner->AddEntity(c);
    inner->AddEntity(d);
    outer->AddEntity(a);
    outer->AddEntity(inner);
    outer->AddEntity(b);
    const unsigned n = doc->GetEntitySerial();
    const std::size_t pool = doc->GetEntityPool().size();

    // The members are numbered and pooled here, while the outer group is added by the next call.
    // Together they make six more in the pool: four rectangles and two groups.
    doc->RenumberImported(outer);
    doc->AddToPool(outer); // the container is the caller's

    EXPECT_EQ(a->GetEntityName(), QString::number(n));
    EXPECT_EQ(c->GetEntityName(), QString::number(n + 1));
    EXPECT_EQ(d->GetEntityName(), QString::number(n + 2));
    EXPECT_EQ(inner->GetEntityName(), QString::number(n + 3));
    EXPECT_EQ(b->GetEntityName(), QString::number(n + 4));
    EXPECT_EQ(doc->GetEntityPool().size(), pool + 6);
    EXPECT_TRUE(Order().empty()); // members never enter the order
}

TEST_F(Editing, RenameRecordsOneStepAndNothingWhileTheFirstObjectIsLocked)
{
    VX_Rectangle* a = AddRect(0, 0);
    VX_Rectangle* b = AddRect(20, 0);
    // Drops the steps left by adding the objects, so that the undo below can only concern the
    // rename.
    doc->GetUndoManager().Clear();
    Select({a, b});
    doc->SetEntityName("front");
    EXPECT_EQ(a->GetEntityName(), "front");
    QString name;
    doc->GetEntityName(name);
    EXPECT_EQ(name, "front");
    doc->Undo();
    EXPECT_NE(a->GetEntityName(), "front");

    doc->GetUndoManager().Clear();
    Select({a, b});
    doc->LockSelection();
    // Cleared again after locking, so that CanUndo answers for the refused rename alone.
    doc->GetUndoManager().Clear();
    doc->SetEntityName("locked");
    EXPECT_NE(a->GetEntityName(), "locked");
    EXPECT_FALSE(doc->CanUndo());
    // The variable still holds "front" from the earlier read, so an empty result means the call
    // cleared it and did not merely leave it alone.
    doc->GetEntityName(name);
    EXPECT_TRUE(name.isEmpty());
}

TEST_F(Editing, LockAndUnlockActOnTheWholeSelectionAndUnlockAllFreesExactlyTheLocked)
{
    VX_Rectangle* a = AddRect(0, 0);
    VX_Rectangle* b = AddRect(20, 0);
    VX_Rectangle* c = AddRect(40, 0);
    VX_Rectangle* free = AddRect(60, 0);
    Select({a, b, c});
    doc->LockSelection();
    EXPECT_TRUE(a->IsLocked() && b->IsLocked() && c->IsLocked());
    EXPECT_EQ(doc->GetEditState(), 3);
    doc->UnlockSelection();
    EXPECT_FALSE(a->IsLocked() || b->IsLocked() || c->IsLocked());
    EXPECT_EQ(doc->GetEditState(), 0);

    Select({b});
    doc->LockSelection();
    // Selecting an unlocked object first proves that UnlockAll replaces the selection with the
    // objects it freed: b ends up selected and this one does not.
    Select({free});
    doc->UnlockAll();
    EXPECT_FALSE(b->IsLocked());
    EXPECT_EQ(Selection(), std::vector<VX_Entity*>{b});
    doc->Undo();
    EXPECT_TRUE(b->IsLocked());

    // Nothing locked: the selection is cleared and nothing recorded.
    doc->GetUndoManager().Clear();
    Select({a});
    // Set on the objects directly, past the document, so no undo step arises. b needs it because
    // the undo above locked it again.
    a->SetLock(false);
    b->SetLock(false);
    doc->UnlockAll();
    EXPECT_EQ(doc->GetSelectedCount(), 0);
    EXPECT_FALSE(doc->CanUndo());
}

TEST_F(Editing, FitToPathLaysTheTextOnThePathAndDetachTakesItOff)
{
    auto* text = static_cast<VX_ArcText*>(Register(new VX_ArcText(tagVXLOGFONT{}, {0, 0, 0}, "ABC")));
    VX_Rectangle* path = AddRect(0, 20, 40, 10);
    doc->GetUndoManager().Clear();
    Select({text});

    doc->AttachToPath(path);
    // CanBeBreak is true while the text lies on a path and CanAttachBaseline while it is free; the
    // test reads the two as opposite states.
    EXPECT_TRUE(text->CanBeBreak());
    EXPECT_EQ(text->GetTextAlignType(), VX_ArcText::LayoutBaseline);
    EXPECT_EQ(Order().size(), 2u); // the path stays an object of its own
    doc->Undo();
    EXPECT_TRUE(text->CanAttachBaseline());

    Select({text});
    doc->AttachToPath(path);
    doc->DetachFromPath();
    EXPECT_TRUE(text->CanAttachBaseline());
    // Attaching and detaching are separate steps: one undo brings back the attached text, not the
    // free one.
    doc->Undo();
    EXPECT_TRUE(text->CanBeBreak());

    // Not a text: nothing changes and nothing is recorded.
    auto* code = Register(new VX_Barcode());
    doc->GetUndoManager().Clear();
    Select({code});
    doc->AttachToPath(path);
    EXPECT_FALSE(doc->CanUndo());
}

// a covers x 0 to 10 and y 0 to 5, b covers x 30 to 50 and y 20 to 28. b is selected last, so it
// is the reference and stays put. An argument of -1 leaves that axis alone.
TEST_F(Editing, AlignMovesToTheLastSelectedObjectOneUndoStepPerAxis)
{
    VX_Rectangle* a = AddRect(0, 0, 10, 5);
    VX_Rectangle* b = AddRect(30, 20, 20, 8);
    doc->GetUndoManager().Clear();
    Select({a, b});
    doc->AlignSelection(0, -1);
    EXPECT_DOUBLE_EQ(Box(a).xmin, 30);
    EXPECT_DOUBLE_EQ(Box(b).xmin, 30);
    EXPECT_DOUBLE_EQ(Box(a).ymin, 0); // only horizontally
    doc->Undo();
    EXPECT_FALSE(doc->CanUndo());
    EXPECT_DOUBLE_EQ(Box(a).xmin, 0);

    Select({a, b});
    doc->AlignSelection(2, 0); // right edges, then top edges (the larger Y)
    EXPECT_DOUBLE_EQ(Box(a).xmax, 50);
    EXPECT_DOUBLE_EQ(Box(a).ymax, 28);
    // The vertical step was recorded last and goes first: the top returns from 28 to 5 while the
    // right edge stays at 50. The second undo brings that back to 10.
    doc->Undo();
    EXPECT_DOUBLE_EQ(Box(a).ymax, 5);
    EXPECT_DOUBLE_EQ(Box(a).xmax, 50);
    doc->Undo();
    EXPECT_DOUBLE_EQ(Box(a).xmax, 10);
}

TEST_F(Editing, CentreMovesTheSelectionAreaOntoTheOrigin)
{
    VX_Rectangle* a = AddRect(10, 10, 10, 10);
    VX_Rectangle* b = AddRect(40, 30, 10, 10);
    Select({a, b});
    // The selection covers x 10 to 50 and y 10 to 40, so its centre is (30, 25) and both objects
    // move by (-30, -25). They move as one, which keeps the distance between them.
    doc->CenterSelection();
    EXPECT_DOUBLE_EQ(Box(a).xmin, -20);
    EXPECT_DOUBLE_EQ(Box(b).xmax, 20);
    EXPECT_DOUBLE_EQ(Box(a).ymin, -15);
    EXPECT_DOUBLE_EQ(Box(b).ymax, 15);
}

// --- distribute ---

using DistributeLayout::Extent;

// Turns the shifts into resulting near edges. Shifts gives one value per input, in input order and
// not in placing order, so each can be added to the extent with the same index.
std::vector<double> Placed(const std::vector<Extent>& in, int mode, bool y, double lo, double hi)
{
    const std::vector<double> d = DistributeLayout::Shifts(in, mode, y, lo, hi);
    std::vector<double> out;
    for (std::size_t i = 0; i < in.size(); ++i)
        out.push_back(in[i].lo + d[i]);
    return out;
}

TEST(DistributeLayoutTest, EachModePutsTheFirstAtOneEndAndTheLastAtTheOther)
{
    // Widths 10, 30, 20; the widest reaches furthest right and lies in the middle.
    const std::vector<Extent> in{{0, 10}, {5, 35}, {12, 32}};
    // The third extent is the one in the middle and tells the modes apart. By left edges it lies
    // halfway between -250 and 220, at -15. By centres it is halfway between -245 and 235, at -5,
    // less half its width of 20, again -15. By gaps it starts at -250 + 10 + 220 = -20. By right
    // edges it ends halfway between 250 and -240, at 5, so it starts at -15.
    struct Case
    {
        int mode;
        bool y;
        std::vector<double> los; ///< resulting near edges, in input order
    } cases[] = {
        // Left edges: order by left edge, the one reaching furthest right last, its right at 250.
        {0, false, {-250, 220, -15}},
        // Centres: first centre at -250 + 5, last (the tracked) centre at 250 - 15.
        {1, false, {-250, 220, -15}},
        // Equal gaps: (500 - 60) / 2 = 220 between neighbours.
        {2, false, {-250, 220, -20}},
        // Right edges, descending; the smallest left edge last, at -250.
        {3, false, {-250, 220, -15}},
        // On Y, top edges run from the top (the larger value) down.
        {0, true, {-250, 220, -15}},
        {3, true, {-250, 220, -15}},
    };
    for (const Case& c : cases) {
        const std::vector<double> got = Placed(in, c.mode, c.y, -250, 250);
        for (std::size_t i = 0; i < in.size(); ++i)
            EXPECT_NEAR(got[i], c.los[i], 1e-9) << "mode " << c.mode << " y " << c.y << " object " << i;
    }
}

TEST(DistributeLayoutTest, TiesPlaceTheLaterObjectFirstAndFewerThanTwoStay)
{
    // Equal left edges, neither reaching furthest right: the later one goes first.
    const std::vector<Extent> in{{0, 10}, {0, 10}, {50, 80}};
    // The last object is 30 wide and must end at 100, so it starts at 70. The second input takes 0
    // and the first lands halfway, at 35.
    const std::vector<double> got = Placed(in, 0, false, 0, 100);
    EXPECT_DOUBLE_EQ(got[1], 0);
    EXPECT_DOUBLE_EQ(got[0], 35);
    EXPECT_DOUBLE_EQ(got[2], 70);
    // The leftmost object that also reaches furthest right is placed last, at the right end.
    const std::vector<double> wide = Placed({{0, 100}, {10, 20}, {30, 40}}, 0, false, -250, 250);
    // The wide object ends at 250 and so starts at 150; the middle one goes halfway between -250
    // and 150, at -50.
    EXPECT_DOUBLE_EQ(wide[1], -250);
    EXPECT_DOUBLE_EQ(wide[2], -50);
    EXPECT_DOUBLE_EQ(wide[0] + 100, 250);
    // One object has no neighbour to be spaced from, and an unknown mode such as 7 is no error:
    // both give zero shifts, one for each input.
    EXPECT_EQ(DistributeLayout::Shifts({{3, 4}}, 0, false, -250, 250), std::vector<double>{0.0});
    EXPECT_EQ(DistributeLayout::Shifts(in, 7, false, -250, 250), std::vector<double>(3, 0.0));
}

TEST_F(Editing, DistributeWithinTheSelectionKeepsItsOuterEdgesAndEqualisesTheGaps)
{
    VX_Rectangle* a = AddRect(0, 0, 10, 5);
    VX_Rectangle* b = AddRect(12, 0, 20, 5);
    VX_Rectangle* c = AddRect(90, 0, 10, 5);
    doc->GetUndoManager().Clear();
    Select({a, b, c});
    // The last argument 1 takes the selection's own span, 0 to 100. The widths add up to 40, so
    // each of the two gaps is 30 and b starts at 10 + 30 = 40.
    doc->DistributeSelection(2, 1, 1);
    EXPECT_DOUBLE_EQ(Box(a).xmin, 0);
    EXPECT_DOUBLE_EQ(Box(b).xmin, 40);
    EXPECT_DOUBLE_EQ(Box(c).xmax, 100);
    doc->Undo();
    EXPECT_FALSE(doc->CanUndo()); // both axes one step
    EXPECT_DOUBLE_EQ(Box(b).xmin, 12);

    Select({a, b, c});
    // With the last argument 0 the span is -250 to 250 instead of the selection's own, so the
    // outer objects move out to those ends.
    doc->DistributeSelection(0, -1, 0);
    EXPECT_DOUBLE_EQ(Box(a).xmin, -250);
    EXPECT_DOUBLE_EQ(Box(c).xmax, 250);
}

// --- order ---

TEST_F(Editing, MoveEntitiesInOrderPutsTheRowsAfterAPlaceOfTheRemainingOrder)
{
    std::vector<VX_Entity*> e;
    for (int i = 0; i < 6; ++i)
        e.push_back(AddRect(20.0 * i, 0));
    using V = std::vector<VX_Entity*>;
    // The index counts in the order without the moved rows, here e0, e1, e3, e5, and the rows go
    // in after that place. Index 2 means after e3, and -1 means in front of everything.
    struct Case
    {
        const char* what;
        int index;
        V expected;
    } cases[] = {
        {"top", -1, {e[2], e[4], e[0], e[1], e[3], e[5]}},
        {"up one", 0, {e[0], e[2], e[4], e[1], e[3], e[5]}},
        {"down one", 2, {e[0], e[1], e[3], e[2], e[4], e[5]}},
        {"bottom", 3, {e[0], e[1], e[3], e[5], e[2], e[4]}},
    };
    for (const Case& c : cases) {
        doc->GetUndoManager().Clear();
        ASSERT_TRUE(doc->MoveEntitiesInOrder(c.index, {2, 4})) << c.what;
        EXPECT_EQ(Order(), c.expected) << c.what;
        // Each case starts from the original order, so the move has to be undone before the next
        // one.
        doc->Undo();
        EXPECT_EQ(Order(), e) << c.what;
    }
    // Refused: nothing changes, nothing is recorded.
    const struct
    {
        int index;
        std::vector<int> rows;
    } refused[] = {{-2, {2}}, {4, {2, 4}}, {0, {}}, {0, {4, 2}}, {0, {2, 2}}, {0, {6}}, {0, {-1}}};
    // With two rows taken out, four objects remain, so 3 is the last valid index and 4 is refused.
    // Rows must be present, strictly ascending and within 0 to 5, which rules out the empty,
    // descending, repeated and out-of-range lists.
    doc->GetUndoManager().Clear();
    for (const auto& r : refused) {
        EXPECT_FALSE(doc->MoveEntitiesInOrder(r.index, r.rows)) << r.index;
        EXPECT_EQ(Order(), e);
    }
    EXPECT_FALSE(doc->CanUndo());
}

} // namespace

TEST_F(Editing, ObjectsNearGiveAGroupForItsMembersOnceAndKeepJobOrder)
{
    // The order after grouping: a, d, the group of b and c, which lie far apart.
    std::vector<VX_Rectangle*> r;
    for (const double x : {0.0, 100.0, 200.0, 300.0})
        r.push_back(AddRect(x, 0));
    VX_Rectangle *a = r[0], *d = r[3];
    Select({r[1], r[2]});
    doc->GroupSelection();
    const std::vector<VX_Entity*> order = Order();
    ASSERT_EQ(order.size(), 3u);
    ASSERT_EQ(order[1], d);
    VX_Entity* group = order[2];
    ASSERT_TRUE(group->IsContainer());
    struct Case
    {
        VX_Rect area;
        std::vector<VX_Entity*> found;
    };
    const std::vector<VX_Entity*> all = order;
    // The areas are given as x from, x to, y from, y to. In the last one the start lies beyond the
    // end, so nothing is found although d begins at 300.
    const Case cases[] = {
        {{-1, 1, -1, 1}, {a}},       // a corner of a
        {{195, 205, 2, 3}, {group}}, // inside c only
        {{105, 195, 2, 3}, {group}}, // both members: the group once
        {{-10, 400, -10, 10}, all},  // everything, in job order
        {{50, 60, 0, 5}, {}},        // between a and b
        {{305, 304, 0, 5}, {}},      // an empty area
    };
    // One vector serves every call, so a case passes only if ObjectsNear replaces its contents:
    // the empty results come after one that lists every object.
    std::vector<VX_Entity*> found;
    for (const Case& t : cases) {
        doc->ObjectsNear(0, t.area, found);
        EXPECT_EQ(found, t.found) << t.area.xmin << ".." << t.area.xmax;
    }
    // The side view of the XZ plane sees the same objects along x.
    doc->ObjectsNear(1, VX_Rect(195, 205, -1, 1), found);
    EXPECT_EQ(found, std::vector<VX_Entity*>{group});
}
