// The Edit and Arrange commands of the editor view: their enable rules, the handlers through
// the command route, the keys, the select-by-pen dialog and the path-pick tool.
#include "../tools/ToolFixture.h"

#include <frame/MainFrame.h>
#include <resources/FrameIds.h>
#include <resources/Resource.h>
#include <view/commands/Accelerators.h>
#include <view/commands/EditCommandRules.h>
#include <view/dialogs/AlignDlg.h>
#include <view/dialogs/DistributeDlg.h>
#include <view/dialogs/ModalRun.h>
#include <view/dialogs/SelectByPenDlg.h>

#include <CmdUI.h>
#include <ColorListCtrl.h>
#include <Menu.h>
#include <StatusBar.h>
#include <VX_ArcText.h>
#include <VX_Barcode.h>
#include <VX_Dot.h>
#include <VX_Line.h>

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

namespace {

// --- the enable table ---

EditCommandState Editable()
{
    // The base state for the rule tests: a document, a level above operator, two of two objects
    // selected and the permissive flags set. Fields not set here keep their defaults, which leave
    // Paste and Unlock disabled, and a single segment leaves nothing to break apart. Each test
    // changes this copy to isolate one condition.
    EditCommandState s;
    s.hasDoc = true;
    s.level = 1;
    s.count = 2;
    s.poolCount = 2;
    s.firstSegments = 1;
    s.combineFlag = s.ungroupFlag = s.convertFlag = true;
    s.orderCount = 2;
    s.canAutoConnect = true;
    return s;
}

TEST(EditCommandRules, EachRuleTurnsOnWhatItTests)
{
    // One change to the base state with its full effect. The lists are exact: a command that
    // reacts but is not listed fails the test just as a listed one that does not react.
    struct Case
    {
        const char* what;
        void (*change)(EditCommandState&);
        std::vector<unsigned> off;     ///< commands the change disables; every other stays as it was
        std::vector<unsigned> on = {}; ///< commands the change enables
    };
    const Case cases[] = {
        {"no document",
         [](EditCommandState& s) { s.hasDoc = false; },
         {ID_EDIT_CUT,
          ID_EDIT_COPY,
          ID_EDIT_DELETE,
          ID_EDIT_CENTER,
          ID_ARRANGE_MIRROR_V,
          ID_ARRANGE_MIRROR_H,
          ID_EDIT_SELECT_ALL,
          ID_EDIT_INVERT_SELECTION,
          ID_ARRANGE_COMBINE,
          ID_ARRANGE_GROUP,
          ID_ARRANGE_UNGROUP,
          ID_ARRANGE_LOCK,
          ID_ARRANGE_UNLOCK_ALL,
          ID_ARRANGE_ALIGN,
          ID_ARRANGE_DISTRIBUTE,
          ID_ARRANGE_TO_CURVE,
          ID_ARRANGE_SELECT_BY_PEN,
          ID_ARRANGE_OPTIMIZE_ORDER,
          ID_ARRANGE_DASHED,
          ID_EDIT_ARRAY,
          ID_ARRANGE_AUTO_CONNECT}},
        {"operator",
         [](EditCommandState& s) { s.level = 0; },
         {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_DELETE, ID_EDIT_CENTER, ID_ARRANGE_MIRROR_V, ID_ARRANGE_MIRROR_H,
          ID_ARRANGE_COMBINE, ID_ARRANGE_GROUP, ID_ARRANGE_UNGROUP, ID_ARRANGE_LOCK, ID_ARRANGE_UNLOCK_ALL,
          ID_ARRANGE_ALIGN, ID_ARRANGE_DISTRIBUTE, ID_ARRANGE_TO_CURVE, ID_ARRANGE_SELECT_BY_PEN,
          ID_ARRANGE_OPTIMIZE_ORDER, ID_ARRANGE_DASHED, ID_EDIT_ARRAY, ID_ARRANGE_AUTO_CONNECT}},
        {"one selected",
         [](EditCommandState& s) { s.count = 1; },
         {ID_ARRANGE_GROUP, ID_ARRANGE_ALIGN, ID_ARRANGE_DISTRIBUTE}},
        {"nothing selected",
         [](EditCommandState& s) { s.count = 0; },
         {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_DELETE, ID_EDIT_CENTER, ID_ARRANGE_MIRROR_V, ID_ARRANGE_MIRROR_H,
          ID_ARRANGE_GROUP, ID_ARRANGE_LOCK, ID_ARRANGE_ALIGN, ID_ARRANGE_DISTRIBUTE, ID_EDIT_ARRAY}},
        {"edit state 3",
         [](EditCommandState& s) { s.state3 = true; },
         {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_DELETE, ID_EDIT_CENTER, ID_ARRANGE_MIRROR_V, ID_ARRANGE_MIRROR_H,
          ID_ARRANGE_GROUP, ID_ARRANGE_UNGROUP, ID_EDIT_ARRAY}},
        {"3-D", [](EditCommandState& s) { s.view3D = true; }, {ID_ARRANGE_COMBINE, ID_ARRANGE_DASHED}},
        {"no flags",
         [](EditCommandState& s) { s.combineFlag = s.ungroupFlag = s.convertFlag = false; },
         {ID_ARRANGE_COMBINE, ID_ARRANGE_UNGROUP, ID_ARRANGE_TO_CURVE, ID_ARRANGE_DASHED}},
        {"empty order", [](EditCommandState& s) { s.orderCount = 0; }, {ID_ARRANGE_OPTIMIZE_ORDER}},
        {"nothing to join", [](EditCommandState& s) { s.canAutoConnect = false; }, {ID_ARRANGE_AUTO_CONNECT}},
        {"only points",
         [](EditCommandState& s) { s.commonType = EntityType::Point; },
         {},
         {ID_ARRANGE_DOT_ENERGY}},
        {"only points in 3-D",
         [](EditCommandState& s) {
             // Points alone enable ID_ARRANGE_DOT_ENERGY in the row before. It is missing from the
             // enabled list here because the 3-D view must withhold it.
             s.commonType = EntityType::Point;
             s.view3D = true;
         },
         {ID_ARRANGE_COMBINE, ID_ARRANGE_DASHED}},
        {"locked first",
         [](EditCommandState& s) { s.firstLocked = true; },
         {ID_ARRANGE_LOCK},
         {ID_ARRANGE_UNLOCK}},
        {"empty pool",
         [](EditCommandState& s) { s.poolCount = 0; },
         {ID_EDIT_SELECT_ALL, ID_EDIT_INVERT_SELECTION}},
    };
    const EditCommandState base = Editable();
    for (const Case& c : cases) {
        // A fresh copy for each row, so changes do not add up.
        EditCommandState s = base;
        c.change(s);
        // Runs over the whole command set and not just the ids a row names, which is what catches
        // side effects.
        for (unsigned id : EditCommandIds()) {
            const bool off = std::find(c.off.begin(), c.off.end(), id) != c.off.end();
            const bool on = std::find(c.on.begin(), c.on.end(), id) != c.on.end();
            // For the locked row, ID_ARRANGE_LOCK is in the off list and so expected disabled,
            // ID_ARRANGE_UNLOCK is in the on list and so expected enabled, and the rest must equal
            // their base value. The off list wins if an id were in both.
            EXPECT_EQ(EditCommandEnabled(id, s), (EditCommandEnabled(id, base) || on) && !off)
                << c.what << " " << id;
        }
    }
}

TEST(EditCommandRules, TheNarrowRulesOfPasteUnlockBreakApartAndTheTextCommands)
{
    EditCommandState s = Editable();
    EXPECT_FALSE(EditCommandEnabled(ID_EDIT_PASTE, s));
    s.canPaste = true;
    EXPECT_TRUE(EditCommandEnabled(ID_EDIT_PASTE, s));
    EXPECT_FALSE(EditCommandEnabled(ID_ARRANGE_UNLOCK, s));
    // State 3 disables many edit commands, so it is set together with the lock to show that it
    // does not hold back Unlock.
    s.firstLocked = s.state3 = true;
    EXPECT_TRUE(EditCommandEnabled(ID_ARRANGE_UNLOCK, s)); // though others of the selection are not

    s = Editable();
    s.count = 1;
    EXPECT_FALSE(EditCommandEnabled(ID_ARRANGE_BREAK_APART, s)); // one segment
    // More than one segment is needed: 1 is refused above and 3 is accepted. The 3-D view and the
    // lock are then tried one at a time, with the view flag put back in between, so each is shown
    // to refuse on its own.
    s.firstSegments = 3;
    EXPECT_TRUE(EditCommandEnabled(ID_ARRANGE_BREAK_APART, s));
    s.view3D = true;
    EXPECT_FALSE(EditCommandEnabled(ID_ARRANGE_BREAK_APART, s));
    s.view3D = false;
    s.firstLocked = true;
    EXPECT_FALSE(EditCommandEnabled(ID_ARRANGE_BREAK_APART, s));

    s = Editable();
    s.count = 1;
    s.commonType = EntityType::ArcText;
    s.textCanAttach = true;
    EXPECT_TRUE(EditCommandEnabled(ID_ARRANGE_FIT_TO_PATH, s));
    EXPECT_FALSE(EditCommandEnabled(ID_ARRANGE_DETACH, s));
    // textCanAttach is still true here, so the type alone turns the command off.
    s.commonType = EntityType::Barcode;
    EXPECT_FALSE(EditCommandEnabled(ID_ARRANGE_FIT_TO_PATH, s));
    s.commonType = EntityType::ArcText;
    // Again one condition at a time: the type is text once more and only the count is wrong.
    s.count = 2;
    EXPECT_FALSE(EditCommandEnabled(ID_ARRANGE_FIT_TO_PATH, s));
    s.count = 1;
    // The two text flags are independent inputs: attaching is governed by one and detaching by the
    // other.
    s.textCanAttach = false;
    s.textCanBreak = true;
    EXPECT_TRUE(EditCommandEnabled(ID_ARRANGE_DETACH, s));
    EXPECT_FALSE(EditCommandEnabled(ID_SPECIAL_IMAGE_BORDER, s));
    EXPECT_FALSE(EditCommandEnabled(ID_SPECIAL_TO_IMAGE, s));
}

// --- through the program ---

class EditCommands : public ToolFixture
{
protected:
    void TearDown() override
    {
        // The answerer is set on the class and not on the fixture, so it would otherwise stay in
        // place for the next test that opens a dialog.
        ModalRun::SetAnswerer({});
        ToolFixture::TearDown();
    }
    bool Enabled(unsigned id)
    {
        CCmdUI ui(id);
        // False both when nothing on the route answers for the command and when its handler
        // disables it.
        return Main()->RouteUpdate(ui) && ui.m_enabled;
    }
    void Run(unsigned id) { Main()->RouteCommand(id); }
    QAction* MenuAction(unsigned id) const
    {
        // Other actions, such as those of a tool bar, can carry the same command id, so the parent
        // has to be a menu. The first match is returned, or null if there is none.
        for (QAction* a : Main()->findChildren<QAction*>())
            if (CommandIdOf(a) == id && qobject_cast<QMenu*>(a->parent()))
                return a;
        return nullptr;
    }
};

TEST_F(EditCommands, DeleteCopyPasteGroupAndUndoThroughTheCommandRoute)
{
    VX_Rectangle* a = AddRect(0, 0);
    VX_Rectangle* b = AddRect(30, 0);
    Select({a, b});
    ASSERT_TRUE(Enabled(ID_ARRANGE_GROUP));
    Run(ID_ARRANGE_GROUP);
    // The group takes the place of its two members in the order.
    ASSERT_EQ(Order().size(), 1u);
    EXPECT_TRUE(Enabled(ID_ARRANGE_UNGROUP));
    Run(ID_ARRANGE_UNGROUP);
    // The same two pointers in the same sequence: ungrouping gives back the original objects, not
    // copies.
    EXPECT_EQ(Order(), (std::vector<VX_Entity*>{a, b}));

    // Paste has to be off before the copy, or the check after it would prove nothing.
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
    Run(ID_EDIT_COPY);
    ASSERT_TRUE(Enabled(ID_EDIT_PASTE));
    Run(ID_EDIT_PASTE);
    EXPECT_EQ(Order().size(), 4u);

    // Two objects are selected at this point, so the order drops from 4 to 2, and one undo brings
    // both back.
    Run(ID_EDIT_DELETE);
    EXPECT_EQ(Order().size(), 2u);
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(Order().size(), 4u);
}

/// A line that counts how often its segments are asked for.
class CountedLine : public VX_Line
{
public:
    // The counter is held by reference, so the lines of a test all add to one number.
    CountedLine(const VX_Point& a, const VX_Point& b, int& asked) : VX_Line(a, b), m_asked(asked) {}
    int GetSegmentCounts() const override
    {
        ++m_asked;
        // The true count is still returned, so the commands behave as they would with ordinary
        // lines.
        return VX_Line::GetSegmentCounts();
    }

private:
    int& m_asked;
};

// The menu refresh of a huge selected group walked the group once per command, four times a
// second; the states now come from what the selection change found.
TEST_F(EditCommands, AMenuRefreshAsksNoSelectedObjectForItsSegments)
{
    int asked = 0;
    std::vector<VX_Entity*> lines;
    for (int i = 0; i < 3; ++i) {
        // The lines run from 0 to 5, 10 to 15 and 20 to 25, so none touches the next.
        auto* line = new CountedLine(VX_Point(i * 10.0, 0), VX_Point(i * 10.0 + 5, 0), asked);
        doc->RegisterNewEntity(line, 45);
        lines.push_back(line);
    }
    Select({lines[0], lines[1], lines[2]});
    Run(ID_ARRANGE_GROUP);
    ASSERT_EQ(Order().size(), 1u);
    // Selecting the group is the moment at which its segments may be counted. Three lines give
    // more than one segment, so Break Apart must be enabled.
    Select({Order().front()});
    ASSERT_TRUE(Enabled(ID_ARRANGE_BREAK_APART));

    // Grouping, selecting and the check above may have asked for segments; the reset leaves only
    // the refresh to be measured.
    asked = 0;
    Main()->UpdateCommandUI();
    EXPECT_EQ(asked, 0);
    // Shows that the refresh really did set the menu item, so the zero is not the result of a
    // refresh that did nothing.
    QAction* breakApart = MenuAction(ID_ARRANGE_BREAK_APART);
    ASSERT_NE(breakApart, nullptr);
    EXPECT_TRUE(breakApart->isEnabled());

    // A new selection brings its own count: one line alone does not break apart.
    Run(ID_ARRANGE_UNGROUP);
    Select({lines[0]});
    EXPECT_FALSE(Enabled(ID_ARRANGE_BREAK_APART));
    Main()->UpdateCommandUI();
    // The same action as before must now turn off, which fails if the group's count were kept
    // after the selection changed.
    EXPECT_FALSE(breakApart->isEnabled());
}

TEST_F(EditCommands, AtTheOperatorLevelOnlySelectAllAndInvertStayEnabled)
{
    VX_Rectangle* a = AddRect(0, 0);
    VX_Rectangle* b = AddRect(30, 0);
    // With two unlocked objects selected, commands such as Group and Delete would be enabled at a
    // higher level, so the level is what turns them off.
    Select({a, b});
    GetApp().m_userLevel = 0;
    for (unsigned id : EditCommandIds()) {
        const bool expected = id == ID_EDIT_SELECT_ALL || id == ID_EDIT_INVERT_SELECTION;
        EXPECT_EQ(Enabled(id), expected) << id;
    }
    // Raised again because Delete is disabled at level 0.
    GetApp().m_userLevel = 2;
    // After deleting everything they stay enabled and select nothing.
    Run(ID_EDIT_DELETE);
    // The rule table disables Select All for an empty pool, so the pool count is still above zero
    // here although no object is left to select.
    ASSERT_TRUE(Enabled(ID_EDIT_SELECT_ALL));
    Run(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(doc->GetSelectedCount(), 0);
}

TEST_F(EditCommands, AlignAndDistributeTakeTheDialogsChoicesAndCancelChangesNothing)
{
    VX_Rectangle* a = AddRect(0, 0, 10, 5);
    VX_Rectangle* b = AddRect(30, 20, 20, 8);
    VX_Rectangle* c = AddRect(80, 40, 10, 5);
    Select({a, b});
    // The answerer takes the place of the user at the modal dialog. Rejecting it must leave the
    // first rectangle at x = 0.
    ModalRun::SetAnswerer([](QDialog& d) { d.reject(); });
    Run(ID_ARRANGE_ALIGN);
    EXPECT_DOUBLE_EQ(Box(a).xmin, 0);
    ModalRun::SetAnswerer([](QDialog& d) {
        auto& dlg = dynamic_cast<CAlignDlg&>(d);
        EXPECT_EQ(dlg.Horizontal(), -1); // no choice to start with
        // Sets the first horizontal choice and leaves the vertical one unset, so only x may
        // change.
        dlg.SetChoice(0, -1);
        dlg.accept();
    });
    Run(ID_ARRANGE_ALIGN);
    // The left edge moves from 0 to that of b at 30, so b is the reference, while y stays at 0.
    EXPECT_DOUBLE_EQ(Box(a).xmin, 30);
    EXPECT_DOUBLE_EQ(Box(a).ymin, 0);

    Select({a, b, c});
    // Replaced because another dialog opens now; the cast to a reference throws if the wrong class
    // arrives.
    ModalRun::SetAnswerer([](QDialog& d) {
        auto& dlg = dynamic_cast<CDistributeDlg&>(d);
        EXPECT_EQ(dlg.WithinSelection(), 0);
        // The last argument turns off spreading within the selection. The objects then span -250
        // to 250 and not their own extent, which is 30 to 90 after the align.
        dlg.SetChoice(0, -1, false);
        dlg.accept();
    });
    Run(ID_ARRANGE_DISTRIBUTE);
    // a and b share a left edge after the align: the later one, b, goes first.
    EXPECT_DOUBLE_EQ(Box(b).xmin, -250);
    // The last object is placed by its right edge, so the row fills the range exactly: b starts at
    // -250 and c ends at 250.
    EXPECT_DOUBLE_EQ(Box(c).xmax, 250);
}

TEST_F(EditCommands, SelectByPenChoosesTheDoubleClickedRowOrNothingBelowTheRows)
{
    CSelectByPenDlg dlg(doc);
    dlg.resize(300, 400);
    dlg.show();
    // The dialog is shown without a modal loop, so pending events are handled here to lay out the
    // list before row positions are read.
    Pump();
    CColorListCtrl* list = dlg.List();
    ASSERT_EQ(list->GetItemCount(), 255);
    // Rows are numbered from 0, so the row index is the pen number: row 12 reads 12, and 255 rows
    // cover pens 0 to 254.
    EXPECT_EQ(list->GetItemText(12, 0), "*  12");
    EXPECT_EQ(dlg.GetPen(), 0);
    // A row that is scrolled out of sight has no position in the viewport to click on.
    list->EnsureVisible(12);
    const QPoint row12 = list->GetRowRect(12, false).center();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(row12),
                    list->viewport()->mapToGlobal(QPointF(row12)), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(row12), list->viewport()->mapToGlobal(QPointF(row12)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Qt delivers a press before a double click, so both are sent in that order. They go to the
    // viewport, which is where an item view receives its mouse input.
    QCoreApplication::sendEvent(list->viewport(), &press);
    QCoreApplication::sendEvent(list->viewport(), &dbl);
    EXPECT_EQ(dlg.GetPen(), 12);
    // The double click both chooses the pen and closes the dialog as accepted, with no button
    // pressed.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);

    // Only a few rows: the press lands below them.
    CSelectByPenDlg few(doc);
    // 255 rows would have to be over 23 pixels high each to fill 6000 pixels, so blank space is
    // left at the bottom. The hit test below confirms it before the press is sent.
    few.List()->setFixedHeight(6000);
    few.show();
    Pump();
    const QPoint below(10, few.List()->viewport()->height() - 5);
    ASSERT_LT(few.List()->HitTest(below, nullptr), 0);
    QMouseEvent empty(QEvent::MouseButtonPress, QPointF(below),
                      few.List()->viewport()->mapToGlobal(QPointF(below)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(few.List()->viewport(), &empty);
    // No choice is -1 and not 0, because 0 is a real pen and also the value the dialog starts
    // with.
    EXPECT_EQ(few.GetPen(), -1);

    // Without a document the list stays empty, and the pen keeps its starting value.
    CSelectByPenDlg none(nullptr);
    EXPECT_EQ(none.List()->GetItemCount(), 0);
    EXPECT_EQ(none.GetPen(), 0);
}

TEST_F(EditCommands, SelectByPenSelectsExactlyThatPensUnlockedObjects)
{
    VX_Rectangle* a = AddRect(0, 0);
    VX_Rectangle* b = AddRect(30, 0);
    VX_Rectangle* c = AddRect(60, 0);
    a->SetLayer(1, 0);
    b->SetLayer(2, 0);
    c->SetLayer(1, 0);
    ModalRun::SetAnswerer([](QDialog& d) {
        auto& dlg = dynamic_cast<CSelectByPenDlg&>(d);
        dlg.List()->SelectRow(1, true);
        // clicked is the signal an item view raises for a mouse click, so it is emitted by hand to
        // go with the row selected in code. Row 1 is pen 1.
        emit dlg.List()->clicked(dlg.List()->model()->index(1, 0));
        dlg.accept();
    });
    Run(ID_ARRANGE_SELECT_BY_PEN);
    EXPECT_EQ(doc->GetSelectedCount(), 2);
    // Together with the count of 2 this rules out b, which is on pen 2.
    EXPECT_TRUE(a->IsSelected() && c->IsSelected());
}

TEST_F(EditCommands, FitToPathPicksThePathAndALockedPickAsksFirst)
{
    auto* text = new VX_ArcText(tagVXLOGFONT{}, {0, -40, 0}, "ABC");
    doc->RegisterNewEntity(text, 45);
    VX_Rectangle* locked = AddRect(40, 0, 20, 20);
    VX_Rectangle* path = AddRect(-60, 0, 20, 20);
    auto* code = new VX_Barcode();
    doc->RegisterNewEntity(code, 45);
    locked->SetLock(true);
    Select({text});
    ASSERT_TRUE(Enabled(ID_ARRANGE_FIT_TO_PATH));
    Run(ID_ARRANGE_FIT_TO_PATH);
    ASSERT_EQ(CurrentId(), ToolId::AttachToPath);

    // Queues the reply to the message box that the locked pick will open; boxes records that it
    // appeared.
    answers = {IDYES};
    Click(P(40, 10)); // the locked one's left edge
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(CurrentId(), ToolId::AttachToPath); // Yes: keep picking
    // Still able to attach means that the text has not been laid along the locked rectangle.
    EXPECT_TRUE(text->CanAttachBaseline());

    // The middle of the left edge of the second rectangle, which spans -60 to -40 and 0 to 20.
    // This pick succeeds, so the tool ends and the text can be detached.
    Click(P(-60, 10));
    EXPECT_EQ(CurrentId(), ToolId::Select);
    EXPECT_TRUE(text->CanBeBreak());
    EXPECT_TRUE(Enabled(ID_ARRANGE_DETACH));
    Run(ID_ARRANGE_DETACH);
    // Detaching brings back the starting condition, in which the text could be attached again.
    EXPECT_TRUE(text->CanAttachBaseline());
    (void)path;

    // A bar code is no text: the command stays off.
    Select({code});
    EXPECT_FALSE(Enabled(ID_ARRANGE_FIT_TO_PATH));
}

TEST_F(EditCommands, FitToPathEndsOnAClickOnNothingOrOnAnObjectThatIsNoPath)
{
    auto* text = new VX_ArcText(tagVXLOGFONT{}, {0, -40, 0}, "ABC");
    doc->RegisterNewEntity(text, 45);
    auto* dot = new VX_Dot(DotData{{-50, 30, 0}});
    doc->RegisterNewEntity(dot, 45);
    // A valid path, there so that the last click of each pass would attach the text if the pick
    // were still waiting.
    AddRect(-60, 0, 20, 20);
    const struct
    {
        const char* what;
        VX_Point at;
    } cases[] = {{"nothing", {30, 30, 0}}, {"a point", {-50, 30, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Selected anew in each pass, because the clicks of the pass before may have changed the
        // selection and the command needs exactly one text.
        Select({text});
        Run(ID_ARRANGE_FIT_TO_PATH);
        ASSERT_EQ(CurrentId(), ToolId::AttachToPath);
        // Qt reports this shape for a cursor made from a picture.
        EXPECT_EQ(lview->cursor().shape(), Qt::BitmapCursor); // the pick arrow

        // A marker text: the move must replace it, which proves that the tool writes its own
        // message to the pane.
        Main()->OnSetStatusPaneText(0, "stale");
        MoveTo(P(30, 30));
        EXPECT_NE(Main()->GetStatusBar()->GetPaneText(0), QString("stale"));

        Click(P(c.at.x, c.at.y));
        EXPECT_EQ(CurrentId(), ToolId::Select);
        EXPECT_EQ(lview->cursor().shape(), Qt::ArrowCursor);
        EXPECT_TRUE(text->CanAttachBaseline()) << "not laid along anything";
        // The next click on the path belongs to the Select tool, not to a waiting pick.
        Click(P(-60, 10));
        EXPECT_TRUE(text->CanAttachBaseline());
    }
    // Neither miss asks anything; the question belongs to a locked pick.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(EditCommands, TheMenuItemsCarryTheWholeKeyTableAndATextFieldKeepsItsDelete)
{
    for (const Accelerator& a : AcceleratorTable()) {
        QAction* action = MenuAction(a.command);
        ASSERT_NE(action, nullptr) << a.command;
        // The whole list is compared, so a missing, extra or reordered alternative key fails.
        EXPECT_EQ(action->shortcuts(), a.keys) << a.command;
    }
    // The loop compares the menu only with the table, so a key lost from the table itself would
    // pass there. This pins one of them.
    EXPECT_TRUE(MenuAction(ID_EDIT_CENTER)->shortcuts().contains(QKeySequence(Qt::Key_F5)));
    // Tool-bar buttons carry no keys: the same key twice would fire neither.
    for (QToolBar* bar : Main()->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            EXPECT_TRUE(a->shortcuts().isEmpty()) << CommandIdOf(a);

    // A focused text field takes Delete (and the other editing keys) before any shortcut.
    QLineEdit field;
    for (QKeySequence::StandardKey key : {QKeySequence::Delete, QKeySequence::SelectAll, QKeySequence::Copy,
                                          QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo}) {
        // A standard key may have several bindings on a platform; the first combination of its
        // primary one is used.
        const QKeyCombination k = QKeySequence(key)[0];
        QKeyEvent e(QEvent::ShortcutOverride, k.key(), k.keyboardModifiers());
        // A Qt event starts out accepted, so without this the check would pass even if the field
        // did nothing. Qt sends this event to the focused widget before it matches shortcuts, and
        // accepting it claims the key for the widget.
        e.ignore();
        QCoreApplication::sendEvent(&field, &e);
        EXPECT_TRUE(e.isAccepted()) << QKeySequence(key).toString().toStdString();
    }
}

} // namespace
