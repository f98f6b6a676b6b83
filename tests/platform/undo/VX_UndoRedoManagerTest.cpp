// Undo manager: records come back as recorded, kinds 3 and 4 put states back in place, and the
// redo stack is emptied only by a user's new record.
#include "VX_UndoRedoManager.h"
#include "EntityText.h"
#include "VX_Bezier.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The id and border are set up before a test takes its first text or record, and different x
// values keep the texts of two paths apart.
std::unique_ptr<VX_Bezier> MakePath(double x)
{
    auto seg = std::make_unique<VX_BezierSegment>(
        std::vector<VX_BezierNode>{VX_BezierNode({x, 0}), VX_BezierNode({x + 10, 5})});
    auto path = std::make_unique<VX_Bezier>(std::move(seg));
    path->InitId();
    path->CalculateBorder();
    return path;
}

// The list holds plain pointers, so the paths must be declared before it. Members are destroyed in
// reverse order, which means the manager goes before the entities its records point to.
class UndoManagerTest : public ::testing::Test
{
protected:
    std::unique_ptr<VX_Bezier> a = MakePath(0);
    std::unique_ptr<VX_Bezier> b = MakePath(20);
    VX_EntityList both{a.get(), b.get()};
    VX_UndoRedoManager m;
};

TEST_F(UndoManagerTest, EmptyStacksReportNothing)
{
    // An unlikely start value shows that a failed call leaves the kind untouched.
    int op = -5;
    VX_EntityList e;
    VX_IndexList i;
    EXPECT_FALSE(m.IsUndoable());
    EXPECT_FALSE(m.IsRedoable());
    EXPECT_FALSE(m.GetUndoType(op));
    EXPECT_FALSE(m.Undo(op, e, i));
    EXPECT_FALSE(m.Redo(op, e, i));
    EXPECT_EQ(op, -5);
}

TEST_F(UndoManagerTest, RecordsComeBackWithTheirListsTopFirst)
{
    VX_IndexList positions{2, 5};
    m.RecordUndoOperate(OpType::Removed, &both, &positions, 1);
    m.RecordUndoOperate(OpType::Compound, nullptr, nullptr, 1);
    int op = 0;
    // Looking at the kind does not take the record off the stack: the first undo below still
    // returns it.
    ASSERT_TRUE(m.GetUndoType(op));
    EXPECT_EQ(op, OpType::Compound);
    // The lists start with content to show that an undo replaces what it is given; a record made
    // without lists empties them.
    VX_EntityList e{b.get()};
    VX_IndexList i{9};
    ASSERT_TRUE(m.Undo(op, e, i));
    EXPECT_EQ(op, OpType::Compound);
    EXPECT_TRUE(e.empty());
    EXPECT_TRUE(i.empty());
    ASSERT_TRUE(m.Undo(op, e, i));
    EXPECT_EQ(op, OpType::Removed);
    EXPECT_EQ(e, both);
    EXPECT_EQ(i, positions);
    // Kinds other than 3 and 4 leave the opposite record to the caller.
    EXPECT_FALSE(m.IsRedoable());
}

TEST_F(UndoManagerTest, UnknownKindsAreNotRecorded)
{
    // One value is zero, one is too large and one is negative; both stacks must refuse them
    // silently.
    for (int op : {0, 8, -1}) {
        m.RecordUndoOperate(op, &both, nullptr, 1);
        m.RecordRedoOperate(op, &both, nullptr);
    }
    EXPECT_FALSE(m.IsUndoable());
    EXPECT_FALSE(m.IsRedoable());
}

TEST_F(UndoManagerTest, UserRecordEmptiesRedoButRedoingRecordDoesNot)
{
    m.RecordRedoOperate(OpType::Added, nullptr, nullptr);
    // The last argument tells who records: 0 is a redo in progress and keeps the remaining redo
    // records, 1 is a new user action and drops them.
    m.RecordUndoOperate(OpType::Removed, &both, nullptr, 0);
    EXPECT_EQ(m.GetRedoCount(), 1u);
    m.RecordUndoOperate(OpType::Removed, &both, nullptr, 1);
    EXPECT_EQ(m.GetRedoCount(), 0u);
    EXPECT_EQ(m.GetUndoCount(), 2u);
}

TEST_F(UndoManagerTest, ModifiedRestoresInPlaceAndRedoReapplies)
{
    const std::string before = EntityText(*a) + EntityText(*b);
    // The state is saved at this call, so it has to come before the changes.
    m.RecordUndoOperate(OpType::Modified, &both, nullptr, 1);
    a->Move(3, 4, 0);
    b->Rotate({0, 0}, 1.0, 0);
    b->SetLayer(7, qRgb(1, 2, 3));
    const std::string after = EntityText(*a) + EntityText(*b);
    // Without a real difference the comparisons below would pass even if undo did nothing.
    ASSERT_NE(before, after);

    int op = 0;
    VX_EntityList e;
    VX_IndexList i;
    // Undo writes the saved state into the same objects, so the pointers in the list stay valid,
    // and it records the replaced state for redo by itself.
    ASSERT_TRUE(m.Undo(op, e, i));
    EXPECT_EQ(op, OpType::Modified);
    EXPECT_EQ(e, both);
    EXPECT_EQ(EntityText(*a) + EntityText(*b), before);
    ASSERT_TRUE(m.GetRedoType(op));
    EXPECT_EQ(op, OpType::Modified);

    ASSERT_TRUE(m.Redo(op, e, i));
    EXPECT_EQ(EntityText(*a) + EntityText(*b), after);
    // The redo has in turn put its record back on the undo stack and used up the only redo record.
    EXPECT_TRUE(m.IsUndoable());
    EXPECT_FALSE(m.IsRedoable());
}

TEST_F(UndoManagerTest, ModifiedRestoresTheBaseRecordInPlace)
{
    m.RecordUndoOperate(OpType::Modified, &both, nullptr, 1);
    a->SetLayer(9, qRgb(9, 9, 9));
    // The array is changed to 3 by 2 so that the return to the initial 1 by 1 can be seen.
    a->SetArrayInfo(3, 2, 1.5, 2.5);
    a->SetLock(true);
    int op = 0;
    VX_EntityList e;
    VX_IndexList i;
    ASSERT_TRUE(m.Undo(op, e, i));
    EXPECT_EQ(a->GetLayerID(), 0);
    EXPECT_FALSE(a->IsLocked());
    int c = 0, r = 0;
    double dx = 0, dy = 0;
    a->GetArrayInfo(c, r, dx, dy);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 1);
    ASSERT_TRUE(m.Redo(op, e, i));
    EXPECT_EQ(a->GetLayerID(), 9);
    EXPECT_TRUE(a->IsLocked());
}

TEST_F(UndoManagerTest, SelectedMarkIsNotPartOfTheSavedState)
{
    a->SetSelected(true);
    m.RecordUndoOperate(OpType::Modified, &both, nullptr, 1);
    a->SetSelected(false);
    int op = 0;
    VX_EntityList e;
    VX_IndexList i;
    ASSERT_TRUE(m.Undo(op, e, i));
    // The path was selected when recorded and not when undone; the present mark wins, so undo does
    // not disturb the selection.
    EXPECT_FALSE(a->IsSelected());
}

TEST_F(UndoManagerTest, RenamedSwapsNamesBothWays)
{
    a->SetEntityName("1");
    b->SetEntityName("2");
    // Both names are stored, though only one changes afterwards, so undo must also leave the
    // unchanged one as it was.
    m.RecordUndoOperate(OpType::Renamed, &both, nullptr, 1);
    a->SetEntityName("left");
    int op = 0;
    VX_EntityList e;
    VX_IndexList i;
    ASSERT_TRUE(m.Undo(op, e, i));
    EXPECT_EQ(op, OpType::Renamed);
    EXPECT_EQ(a->GetEntityName(), "1");
    EXPECT_EQ(b->GetEntityName(), "2");
    ASSERT_TRUE(m.Redo(op, e, i));
    EXPECT_EQ(a->GetEntityName(), "left");
    EXPECT_EQ(b->GetEntityName(), "2");
    // A second undo shows that redo stored the name it replaced, so the pair can be repeated.
    ASSERT_TRUE(m.Undo(op, e, i));
    EXPECT_EQ(a->GetEntityName(), "1");
}

TEST_F(UndoManagerTest, NullEntriesAreDropped)
{
    VX_EntityList withNull{a.get(), nullptr, b.get()};
    m.RecordUndoOperate(OpType::Modified, &withNull, nullptr, 1);
    int op = 0;
    VX_EntityList e;
    VX_IndexList i;
    ASSERT_TRUE(m.Undo(op, e, i));
    // The null is left out when recording, and the order of the remaining entities is kept.
    EXPECT_EQ(e, both);
}

} // namespace
