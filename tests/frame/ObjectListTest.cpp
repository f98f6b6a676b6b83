// The object list: kinds and icons, the drag insertion rule, the move commands, clicks and the
// pop-up menu, each against the document order they change.
#include <DocFixture.h>

#include <frame/ObjectListCtrl.h>
#include <frame/ObjectListDlg.h>
#include <marking/NameDlg.h>
#include <resources/ObjectListIds.h>

#include <Menu.h>
#include <VX_Ellipse.h>
#include <VX_Line.h>

#include <QHeaderView>
#include <QMenu>

namespace {

// Checks the object list from its lookups up to its mouse handling. Type names, icons and drag
// arithmetic are tested with plain numbers; the other tests fill a job with five rectangles and
// compare job order and row order after an action, both as numbers of those rectangles. A click is
// played by SetSelectedRows() followed by OnClickList(), which carries the rows into the job's
// selection, and a drag by BeginDrag(), DragTo() and Drop(). The menu and the name dialog are
// answered by static callbacks that TearDown clears.
struct KindCase
{
    int type;
    const char* name;
    int icon;
};

} // namespace

using ObjectListKinds = DocFixture;

TEST_F(ObjectListKinds, NamesAndIconsByTypeUnknownIsIconZero)
{
    // Names and icons do not map one to one: types 2 and 27 share a name but not an icon, and 7
    // and 8 share an icon but not a name. Icon 0 also belongs to known kinds such as type 1, so it
    // does not mark an unknown type by itself.
    const KindCase cases[] = {{1, "点", 0},        {5, "矩形", 2},  {8, "圆弧", 3},   {20, "群组", 17},
                              {14, "延时", 9},     {27, "直线", 1}, {29, "MLine", 1}, {21, "组合", 14},
                              {19, "Z轴命令", 18}, {7, "椭圆", 3},  {2, "直线", 0},   {3, "多边形", 0},
                              {99, "未知", 0},     {-1, "未知", 0}};
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(GetEntityTypeName(c.type), QString::fromUtf8(c.name));
        EXPECT_EQ(GetEntityTypeIcon(c.type), c.icon);
    }
}

// The arguments are the row under the pointer, the row count, the row's top and bottom, and the
// pointer's y. The result counts gaps between rows, so it runs from 0 to the row count.
TEST(ObjectListDrag, InsertionRowByHalfOfTheRowAndNoRow)
{
    // Row from y 40 to 59: its middle is 49.
    EXPECT_EQ(CObjectListCtrl::InsertionRow(3, 5, 40, 59, 45), 3); // upper half: before it
    EXPECT_EQ(CObjectListCtrl::InsertionRow(3, 5, 40, 59, 49), 4); // the middle: after it
    EXPECT_EQ(CObjectListCtrl::InsertionRow(3, 5, 40, 59, 58), 4);
    // Row -1 stands for no row, and the top and bottom passed with it play no part.
    EXPECT_EQ(CObjectListCtrl::InsertionRow(-1, 5, 0, 0, 500), 5); // no row: the row count
}

TEST(ObjectListDrag, MovedOrderMatchesTheDocumentIndex)
{
    struct Case
    {
        std::vector<int> dragged;
        int insertion;
        std::vector<int> order;
        // Position, among the rows that stay, of the one the dragged rows are put behind; -1 means
        // in front of them all.
        int index;
    };
    // Dragging {1, 2} to gap 4 leaves 0, 3, 4. Of these, 0 and 3 lie before the gap, so the block
    // goes behind 3 and the index is 2 - 1 = 1. For {0, 4} at gap 2 just row 1 stays before the
    // gap, which gives index 0. Dropping {2} at its own gap 2 leaves the order as it was.
    const Case cases[] = {
        {{1, 2}, 4, {0, 3, 1, 2, 4}, 1}, {{1, 3}, 0, {1, 3, 0, 2, 4}, -1}, {{0}, 5, {1, 2, 3, 4, 0}, 3},
        {{4}, 5, {0, 1, 2, 3, 4}, 3},    {{2}, 2, {0, 1, 2, 3, 4}, 1},     {{0, 4}, 2, {1, 0, 4, 2, 3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.insertion);
        EXPECT_EQ(CObjectListCtrl::MovedOrder(5, c.dragged, c.insertion), c.order);
        EXPECT_EQ(CObjectListCtrl::DropIndex(c.insertion, c.dragged), c.index);
    }
}

class ObjectListTest : public DocFixture
{
protected:
    void SetUp() override
    {
        DocFixture::SetUp();
        list = GetObjectListDlg();
        ASSERT_NE(list, nullptr);
        // The place in objects is the number that the order checks use.
        for (int i = 0; i < 5; ++i)
            objects.push_back(AddRect(i * 20, 0));
    }
    void TearDown() override
    {
        // The callbacks are static and refer to locals of the finished test, so they must go
        // before the next one.
        CObjectListDlg::SetPopupMenuAnswerer({});
        CNameDlg::SetAnswerer({});
        DocFixture::TearDown();
    }
    /// The document order as numbers of the objects made in SetUp.
    std::vector<int> DocOrder() const
    {
        std::vector<int> out;
        // An object that SetUp did not make comes out as 5, so it cannot pass for one of the five.
        for (VX_Entity* e : Order())
            out.push_back(static_cast<int>(std::find(objects.begin(), objects.end(), e) - objects.begin()));
        return out;
    }
    // Rows are matched by name, so the five names must differ. A row with another name adds
    // nothing, and the shorter result then fails the comparison.
    std::vector<int> ListOrder() const
    {
        std::vector<int> out;
        for (int r = 0; r < list->GetRowCount(); ++r)
            for (int i = 0; i < 5; ++i)
                if (list->RowText(r, 0) == objects[static_cast<std::size_t>(i)]->GetEntityName())
                    out.push_back(i);
        return out;
    }
    // Setting the rows changes the control; OnClickList() then passes them on to the job, as a
    // click would.
    void SelectRows(const std::vector<int>& chosen)
    {
        list->GetListCtrl()->SetSelectedRows(chosen);
        list->OnClickList();
    }

    CObjectListDlg* list = nullptr;
    std::vector<VX_Entity*> objects;
};

TEST_F(ObjectListTest, EveryKindIsNamedByItsOwnName)
{
    // The rectangles from SetUp are removed first, so the rows tested begin at 0.
    Select({objects[0], objects[1], objects[2], objects[3], objects[4]});
    doc->DeleteSelection();
    // Both are VX_Ellipse objects: the closed one with radii 5 and 3 is listed as an ellipse, the
    // one from angle 0 to 1.5 as an arc. The name therefore depends on the data and not on the
    // class alone.
    EllipseData whole{0, 5, 3, 0, 0, {0, 0, 0}}, arc{2, 5, 5, 0, 1.5, {20, 0, 0}};
    doc->RegisterNewEntity(new VX_Ellipse(whole), 45);
    doc->RegisterNewEntity(new VX_Ellipse(arc), 45);
    doc->RegisterNewEntity(new VX_Line(VX_Point(0, 0), VX_Point(10, 5)), 45);
    ASSERT_EQ(list->GetRowCount(), 3);
    EXPECT_EQ(list->RowText(0, 1), QString("椭圆"));
    EXPECT_EQ(list->RowText(1, 1), QString("圆弧"));
    EXPECT_EQ(list->RowText(2, 1), QString("直线"));
}

TEST_F(ObjectListTest, RowsFollowTheJobAndItsSelection)
{
    ASSERT_EQ(list->GetRowCount(), 5);
    EXPECT_EQ(list->RowText(0, 1), "矩形");
    EXPECT_EQ(list->RowText(2, 0), objects[2]->GetEntityName());
    Select({objects[1], objects[3]});
    EXPECT_EQ(list->GetListCtrl()->SelectedRows(), (std::vector<int>{1, 3}));
    doc->DeleteSelection();
    EXPECT_EQ(list->GetRowCount(), 3);
    // Undo has to bring back the places of the deleted objects and their selection as well, which
    // the rows then show.
    doc->Undo();
    EXPECT_EQ(ListOrder(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list->GetListCtrl()->SelectedRows(), (std::vector<int>{1, 3}));
    // Clicked rows select their objects in the job.
    SelectRows({0, 2});
    EXPECT_EQ(doc->GetSelectedCount(), 2);
    EXPECT_TRUE(objects[0]->IsSelected() && objects[2]->IsSelected() && !objects[1]->IsSelected());
}

// A selection may not mix locked and unlocked objects. The first clicked row decides: {0, 1, 2}
// with 1 locked keeps 0 and 2, while {1, 2} keeps just 1. The control's own rows are corrected
// along with the job.
TEST_F(ObjectListTest, ClickedRowsOfMixedLockTakeTheFirstRowsState)
{
    objects[1]->SetLock(true);
    SelectRows({0, 1, 2});
    EXPECT_EQ(list->GetListCtrl()->SelectedRows(), (std::vector<int>{0, 2}));
    EXPECT_EQ(doc->GetSelectedCount(), 2);
    SelectRows({1, 2});
    EXPECT_EQ(list->GetListCtrl()->SelectedRows(), (std::vector<int>{1}));
    EXPECT_TRUE(objects[1]->IsSelected());
}

TEST_F(ObjectListTest, MoveCommandsReorderJobAndRowsAlike)
{
    struct Case
    {
        unsigned command;
        std::vector<int> rows;
        std::vector<int> order;
    };
    // Selected rows move as one block in their order. With {0, 3} moved up, 0 is already at the
    // top and 3 closes up behind it; with {1, 2} moved down, the block passes 3. Moving the last
    // row down leaves the order unchanged.
    const Case cases[] = {
        {ID_OBJECT_MOVE_TOP, {2, 4}, {2, 4, 0, 1, 3}},   {ID_OBJECT_MOVE_BOTTOM, {0, 2}, {1, 3, 4, 0, 2}},
        {ID_OBJECT_MOVE_PREVIOUS, {2}, {0, 2, 1, 3, 4}}, {ID_OBJECT_MOVE_PREVIOUS, {0, 3}, {0, 3, 1, 2, 4}},
        {ID_OBJECT_MOVE_NEXT, {1}, {0, 2, 1, 3, 4}},     {ID_OBJECT_MOVE_NEXT, {4}, {0, 1, 2, 3, 4}},
        {ID_OBJECT_MOVE_NEXT, {1, 2}, {0, 3, 1, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        SelectRows(c.rows);
        list->OnMenuCommand(c.command);
        EXPECT_EQ(DocOrder(), c.order);
        EXPECT_EQ(ListOrder(), c.order);
        EXPECT_EQ(list->GetListCtrl()->SelectedRows().size(), c.rows.size());
        // Puts the start order back, so that the rows of the table do not depend on each other.
        doc->Undo();
        EXPECT_EQ(DocOrder(), (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(ListOrder(), (std::vector<int>{0, 1, 2, 3, 4}));
    }
}

TEST_F(ObjectListTest, DraggingTwoRowsOntoTheLowerHalfOfRowThree)
{
    CObjectListCtrl* ctrl = list->GetListCtrl();
    // A fixed size gives the rows their places and leaves empty space under the fifth, which the
    // second drag needs.
    ctrl->resize(300, 400);
    SelectRows({1, 2});
    const QRect row3 = ctrl->visualRect(ctrl->model()->index(3, 0));
    // Starts on row 1, one of the two selected rows, so both are dragged.
    ASSERT_TRUE(ctrl->BeginDrag(ctrl->visualRect(ctrl->model()->index(1, 0)).center()));
    EXPECT_EQ(ctrl->CursorId(), static_cast<int>(IDC_CURSOR_DRAG_ROWS));
    // One pixel above the bottom edge is in the lower half of row 3, hence gap 4.
    ctrl->DragTo(QPoint(10, row3.bottom() - 1));
    EXPECT_EQ(ctrl->InsertionRowNow(), 4);
    // A pointer to the left of the control cannot drop, and the cursor says so.
    ctrl->DragTo(QPoint(-5, row3.bottom() - 1));
    EXPECT_EQ(ctrl->CursorId(), static_cast<int>(IDC_CURSOR_NO_DROP));
    // Above the top edge the list is to scroll; moving back inside must stop it again.
    ctrl->DragTo(QPoint(10, -3));
    EXPECT_EQ(ctrl->ScrollDirection(), 1);
    ctrl->DragTo(QPoint(10, row3.bottom() - 1));
    EXPECT_EQ(ctrl->ScrollDirection(), 0);
    ctrl->Drop(QPoint(10, row3.bottom() - 1));
    EXPECT_FALSE(ctrl->IsDragging());
    EXPECT_EQ(DocOrder(), (std::vector<int>{0, 3, 1, 2, 4}));
    EXPECT_EQ(ListOrder(), (std::vector<int>{0, 3, 1, 2, 4}));
    EXPECT_TRUE(doc->IsModified());
    // Below the last row there is no row: nothing moves.
    SelectRows({0});
    ASSERT_TRUE(ctrl->BeginDrag(QPoint(10, 5)));
    ctrl->DragTo(QPoint(10, 390));
    ctrl->Drop(QPoint(10, 390));
    EXPECT_EQ(DocOrder(), (std::vector<int>{0, 3, 1, 2, 4}));
    // Takes back the first drag, which shows that the drop below the last row recorded no undo
    // step of its own.
    doc->Undo();
    EXPECT_EQ(ListOrder(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(ObjectListTest, PopupMenuOnlyWithASelectionAboveLevelZero)
{
    int shown = 0;
    CObjectListDlg::SetPopupMenuAnswerer([&](QMenu*) {
        ++shown;
        // Zero stands for a menu closed without a choice, so no command runs.
        return 0u;
    });
    SelectRows({});
    list->OnRightButton(QPoint());
    EXPECT_EQ(shown, 0);
    SelectRows({1});
    // The selection of row 1 stays, so the level alone keeps the menu from opening.
    GetApp().m_userLevel = 0;
    list->OnRightButton(QPoint());
    EXPECT_EQ(shown, 0);
    GetApp().m_userLevel = 2;
    list->OnRightButton(QPoint());
    EXPECT_EQ(shown, 1);
}

TEST_F(ObjectListTest, SetNameRenamesTheRowAndUndoBringsTheOldName)
{
    const QString old = objects[2]->GetEntityName();
    bool renameEnabled = false;
    CObjectListDlg::SetPopupMenuAnswerer([&](QMenu* menu) {
        for (QAction* a : menu->actions())
            if (CommandIdOf(a) == ID_OBJECT_SET_NAME)
                renameEnabled = a->isEnabled();
        // The id is returned even when the item is greyed, so the second part also shows that a
        // disabled rename does nothing.
        return static_cast<unsigned>(ID_OBJECT_SET_NAME);
    });
    // The name comes in by reference, filled with the present one; changing it and returning IDOK
    // is what the user does by typing and confirming.
    CNameDlg::SetAnswerer([&](QString& name) {
        EXPECT_EQ(name, old);
        name = QStringLiteral("logo");
        return IDOK;
    });
    SelectRows({2});
    // Runs the whole chain: the menu answers with the rename command, the name dialog answers with
    // "logo", and job and row take the new name.
    list->OnRightButton(QPoint());
    EXPECT_TRUE(renameEnabled);
    EXPECT_EQ(list->RowText(2, 0), "logo");
    EXPECT_EQ(objects[2]->GetEntityName(), "logo");
    doc->Undo();
    EXPECT_EQ(list->RowText(2, 0), old);
    // With two selected the item is greyed and nothing is renamed.
    SelectRows({1, 2});
    list->OnRightButton(QPoint());
    EXPECT_FALSE(renameEnabled);
    EXPECT_EQ(objects[1]->GetEntityName(), list->RowText(1, 0));
}
