// The transform dialog: its lifetime, the pages' fields by plane and unit, each page's apply and
// apply-to-copy with their undo steps, the refused inputs and the spin rules.
#include <DocFixture.h>

#include <frame/transform/LeanPage.h>
#include <frame/transform/MirrorPage.h>
#include <frame/transform/PositionPage.h>
#include <frame/transform/RotatePage.h>
#include <frame/transform/ScalePage.h>
#include <frame/transform/StepButton.h>
#include <frame/transform/TransformDlg.h>
#include <resources/FrameIds.h>
#include <resources/Resource.h>
#include <resources/TransformIds.h>
#include <view/LumoraView.h>

#include <CmdUI.h>
#include <DisplayUnit.h>
#include <LanguageText.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// sendEvent delivers synchronously, so the widget has handled both the press and the release by
// the time this returns. An ignored key event goes on to the parent widgets, which is how Enter in
// a line edit can reach the dialog.
void Key(QWidget* w, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Runs each page against one known rectangle and judges the outcome by its box, by the undo count
// and by the job text. Controls are looked up by id on their page, so a page can be driven while
// another tab is in front.
class TransformDlgTest : public DocFixture
{
protected:
    // The unit goes back to millimetres here rather than at the end of a test, so a test that
    // stops early in inches does not pass them on to the next one.
    void TearDown() override
    {
        SetUnit(UNIT_MM);
        DocFixture::TearDown();
    }
    /// The 20 x 10 mm rectangle at (10, 10), selected, and the dialog opened on it.
    CTransformDlg* OpenOnRect()
    {
        // The arguments are corner and size, which gives the box x 10 to 30 and y 10 to 20 with
        // its centre at (20, 15). The expected numbers in the tests below start from there. The
        // selection comes before the command because the command is disabled without one.
        rect = AddRect(10, 10, 20, 10);
        Select({rect});
        Main()->RouteCommand(ID_ARRANGE_TRANSFORM);
        return Main()->GetTransformDlg();
    }
    VX_Rect Box(const VX_Entity* e) const
    {
        VX_Rect b;
        e->GetBox(b);
        return b;
    }
    // setText bypasses any validator on the edit, so empty and out-of-range texts reach the page's
    // own checks. The ASSERT leaves just this helper; the calling test runs on.
    static void Type(CTransformPage* page, unsigned id, const QString& text)
    {
        QLineEdit* edit = FindControl<QLineEdit>(page, id);
        ASSERT_NE(edit, nullptr) << id;
        edit->setText(text);
    }
    static double Shown(CTransformPage* page, unsigned id)
    {
        return FindControl<QLineEdit>(page, id)->text().toDouble();
    }
    // click() acts on an enabled button even if its tab is not in front, but does nothing on a
    // disabled one.
    static void Click(CTransformPage* page, unsigned id) { FindControl<QAbstractButton>(page, id)->click(); }
    // The anchor buttons have consecutive ids. The tests fix these numbers: 1 is the middle of the
    // top edge, 2 the top right, 6 the bottom left, 7 the left and 8 the centre.
    static void Anchor(CTransformPage* page, int anchor) { Click(page, IDC_ANCHOR_FIRST + anchor); }
    std::size_t UndoCount() { return doc->GetUndoManager().GetUndoCount(); }
    // Planes are numbered 0 for XY, 1 for XZ and 2 for YZ. This sets the view's mode directly,
    // without going through the plane commands.
    void SetPlane(int plane) { GetActiveView()->GetZoom().SetViewMode(plane); }

    VX_Rectangle* rect = nullptr;
};

// The tolerance absorbs the rounding left by rotations and scale factors. A test that needs exact
// equality compares the coordinate itself.
void ExpectBox(const VX_Rect& b, double xmin, double xmax, double ymin, double ymax)
{
    EXPECT_NEAR(b.xmin, xmin, 1e-9);
    EXPECT_NEAR(b.xmax, xmax, 1e-9);
    EXPECT_NEAR(b.ymin, ymin, 1e-9);
    EXPECT_NEAR(b.ymax, ymax, 1e-9);
}

TEST_F(TransformDlgTest, CommandNeedsAnEditableSelection)
{
    AddRect(0, 0);
    // A fresh CCmdUI for each call keeps the answer of one query from carrying over into the next.
    auto enabled = [&] {
        CCmdUI ui(ID_ARRANGE_TRANSFORM);
        Main()->RouteUpdate(ui);
        return ui.m_enabled;
    };
    // Adding the rectangle does not select it, so the command is still off here.
    EXPECT_FALSE(enabled());
    Select({doc->GetEntityList().front()});
    EXPECT_TRUE(enabled());
    theApp.m_userLevel = 0;
    EXPECT_FALSE(enabled());
    // The level is global to the application, so it is put back for the tests that follow.
    theApp.m_userLevel = 2;
}

TEST_F(TransformDlgTest, OpensOnThePositionPageWithTheBoxCornerAndKeepsItsStateWhenHidden)
{
    CTransformDlg* dlg = OpenOnRect();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->parentWidget(), Main());
    EXPECT_EQ(dlg->Tabs()->currentIndex(), 0);
    // This order also fixes the tab numbers used in other tests, such as 1 for rotate and 3 for
    // scale.
    const QStringList tabs = {"位置", "旋转", "镜像", "缩放", "倾斜"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dlg->Tabs()->tabText(i), tabs[i]);
    CPositionPage* page = dlg->PositionPage();
    EXPECT_EQ(FindControl<QLineEdit>(page, IDC_POS_X)->text(), "10.000");
    EXPECT_EQ(FindControl<QLineEdit>(page, IDC_POS_Y)->text(), "10.000");
    // Anchor 6 is the bottom-left corner, hence the 10 and 10 above. The pages checked below start
    // at the centre, 8, instead.
    EXPECT_EQ(page->Anchor(), 6);
    EXPECT_FALSE(FindControl<QLineEdit>(page, IDC_POS_Z)->isVisible());
    EXPECT_EQ(dlg->ScalePage()->Anchor(), 8);
    EXPECT_EQ(dlg->MirrorPage()->Anchor(), 8);
    EXPECT_EQ(dlg->LeanPage()->Anchor(), 8);

    // Enter and Esc do nothing; the close box hides.
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        // A plain QDialog rejects itself on Esc and presses its default button on Enter, so the
        // dialog has to hold both keys back.
        Key(FindControl<QLineEdit>(page, IDC_POS_X), key);
        EXPECT_TRUE(dlg->isVisible()) << key;
    }
    dlg->Tabs()->setCurrentIndex(3);
    // Typed but not applied: this text and the chosen tab are the state that must outlive hiding
    // the dialog.
    Type(dlg->ScalePage(), IDC_SCL_X, "33");
    dlg->close();
    EXPECT_FALSE(dlg->isVisible());
    // Moving the hidden dialog into the corner makes the centring on reopening observable;
    // otherwise it could simply have stayed where it was.
    dlg->move(0, 0);
    Main()->RouteCommand(ID_ARRANGE_TRANSFORM);
    EXPECT_EQ(Main()->GetTransformDlg(), dlg);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->Tabs()->currentIndex(), 3);
    EXPECT_EQ(FindControl<QLineEdit>(dlg->ScalePage(), IDC_SCL_X)->text(), "33");
    // The centres are whole pixels, so halving odd sizes may shift them slightly; the limit of 2
    // allows for that.
    EXPECT_LE((dlg->geometry().center() - Main()->frameGeometry().center()).manhattanLength(), 2);
}

TEST_F(TransformDlgTest, PositionMovesTheAnchorToTheTypedPointAndUndoPutsItBack)
{
    CPositionPage* page = OpenOnRect()->PositionPage();
    // Choosing an anchor rewrites the fields with that anchor's position, here the top-right
    // corner, so it has to come before the typing.
    Anchor(page, 2);
    EXPECT_DOUBLE_EQ(Shown(page, IDC_POS_X), 30);
    EXPECT_DOUBLE_EQ(Shown(page, IDC_POS_Y), 20);
    Type(page, IDC_POS_X, "100");
    Type(page, IDC_POS_Y, "50");
    const std::size_t before = UndoCount();
    Click(page, IDC_TRANSFORM_APPLY);
    // The top-right corner goes from (30, 20) to (100, 50), a shift of 70 and 30, so x 10 to 30
    // becomes 80 to 100 and y 10 to 20 becomes 40 to 50.
    ExpectBox(Box(rect), 80, 100, 40, 50);
    EXPECT_EQ(UndoCount(), before + 1);
    // The refresh shows the anchor's new place.
    EXPECT_DOUBLE_EQ(Shown(page, IDC_POS_X), 100);
    doc->Undo();
    ExpectBox(Box(rect), 10, 30, 10, 20);
}

TEST_F(TransformDlgTest, RelativeCopiesToTheLeftTouchEachOtherAndEachUndoRemovesOne)
{
    CPositionPage* page = OpenOnRect()->PositionPage();
    page->RelativeCheck()->click();
    // In relative mode the anchor fills in an offset of one box size in its direction: left gives
    // minus the width, -20, and no change in y.
    Anchor(page, 7);
    EXPECT_DOUBLE_EQ(Shown(page, IDC_POS_X), -20);
    EXPECT_DOUBLE_EQ(Shown(page, IDC_POS_Y), 0);
    Click(page, IDC_TRANSFORM_APPLY_COPY);
    Click(page, IDC_TRANSFORM_APPLY_COPY);
    const auto order = Order();
    ASSERT_EQ(order.size(), 3u);
    // The second click starts from the first copy and not from the original, so the left edges run
    // 10, -10, -30 and neighbouring boxes share an edge.
    ExpectBox(Box(order[1]), -10, 10, 10, 20);
    ExpectBox(Box(order[2]), -30, -10, 10, 20);
    // The newest copy is the one selected, which is what makes repeated clicks step onward.
    EXPECT_EQ(doc->GetSelectionList(), VX_EntityList{order[2]});
    doc->Undo();
    EXPECT_EQ(Order().size(), 2u);
    doc->Undo();
    EXPECT_EQ(Order().size(), 1u);
    ExpectBox(Box(rect), 10, 30, 10, 20);
}

TEST_F(TransformDlgTest, YzViewShowsYAndZAndMovesInThatPlane)
{
    CTransformDlg* dlg = OpenOnRect();
    CPositionPage* page = dlg->PositionPage();
    SetPlane(2);
    Select({rect}); // the refresh follows the view's plane
    EXPECT_FALSE(FindControl<QLineEdit>(page, IDC_POS_X)->isVisible());
    EXPECT_TRUE(FindControl<QLineEdit>(page, IDC_POS_Y)->isVisible());
    EXPECT_TRUE(FindControl<QLineEdit>(page, IDC_POS_Z)->isVisible());
    // Y takes the first row, where X was.
    page->layout()->activate();
    EXPECT_LT(FindControl<QLineEdit>(page, IDC_POS_Y)->y(), FindControl<QLineEdit>(page, IDC_POS_Z)->y());
    EXPECT_DOUBLE_EQ(Shown(page, IDC_POS_Y), 10); // bottom-left in YZ: ymin, zmin
    EXPECT_DOUBLE_EQ(Shown(page, IDC_POS_Z), 0);
    // The expected x range stays 10 to 30, which shows that a hidden row's text is left out of the
    // move.
    Type(page, IDC_POS_X, "500"); // not shown: no effect
    Type(page, IDC_POS_Y, "12");
    Click(page, IDC_TRANSFORM_APPLY);
    // Y goes from 10 to 12, so the box shifts by 2.
    ExpectBox(Box(rect), 10, 30, 12, 22);
    EXPECT_EQ(dlg->LeanPage()->RowPlane(), 0); // rows of other pages follow when they are used
    // The selection refresh reached just the page in use; this call brings the lean page's rows
    // over as well.
    dlg->ArrangeRowsForPlane(2);
    EXPECT_EQ(dlg->LeanPage()->RowPlane(), 2);
    SetPlane(0);
    dlg->ArrangeRowsForPlane(0);
    EXPECT_TRUE(FindControl<QLineEdit>(page, IDC_POS_X)->isVisible());
    EXPECT_FALSE(FindControl<QLineEdit>(page, IDC_POS_Z)->isVisible());
}

TEST_F(TransformDlgTest, ThePlaneCommandsRearrangeTheOpenDialogsRows)
{
    CTransformDlg* dlg = OpenOnRect();
    const struct
    {
        unsigned command;
        int plane;
    } cases[] = {{ID_VIEW_PLANE_YZ, 2}, {ID_VIEW_PLANE_XZ, 1}, {ID_VIEW_PLANE_XY, 0}};
    for (const auto& c : cases) {
        // Neither a new selection nor a call to ArrangeRowsForPlane follows, so the command itself
        // has to rearrange the rows. XY comes last in the table, which is why X is visible again
        // at the end.
        ASSERT_TRUE(GetActiveView()->OnCmdMsg(c.command)) << c.command;
        // The casts give the list one element type, since the pages are of different classes.
        for (CTransformPage* page :
             {static_cast<CTransformPage*>(dlg->PositionPage()),
              static_cast<CTransformPage*>(dlg->RotatePage()), static_cast<CTransformPage*>(dlg->ScalePage()),
              static_cast<CTransformPage*>(dlg->LeanPage())})
            EXPECT_EQ(page->RowPlane(), c.plane) << c.command;
    }
    EXPECT_TRUE(FindControl<QLineEdit>(dlg->PositionPage(), IDC_POS_X)->isVisible());
}

TEST_F(TransformDlgTest, RotateAboutTheRelativeCentreTwiceIsAHalfTurn)
{
    CTransformDlg* dlg = OpenOnRect();
    dlg->Tabs()->setCurrentIndex(1);
    CRotatePage* page = dlg->RotatePage();
    page->RelativeCheck()->click();
    Anchor(page, 8);
    // A relative offset of 0, 0 from the centre anchor puts the pivot at the centre itself, (20,
    // 15).
    EXPECT_DOUBLE_EQ(Shown(page, IDC_ROT_X), 0);
    EXPECT_DOUBLE_EQ(Shown(page, IDC_ROT_Y), 0);
    Type(page, IDC_ROT_ANGLE, "90");
    Click(page, IDC_TRANSFORM_APPLY);
    // A quarter turn swaps the half sizes 10 and 5 about (20, 15), giving x 15 to 25 and y 5 to
    // 25.
    ExpectBox(Box(rect), 15, 25, 5, 25);
    Click(page, IDC_TRANSFORM_APPLY);
    ExpectBox(Box(rect), 10, 30, 10, 20);
    // After a half turn the box equals the starting one, so a corner is needed to tell the turn
    // from no change at all.
    const VX_Point first = rect->GetCorner(0);
    EXPECT_NEAR(first.x, 30, 1e-9); // (10, 20) turned half about (20, 15)
    EXPECT_NEAR(first.y, 10, 1e-9);
}

TEST_F(TransformDlgTest, NonNumericFieldChangesNothingAndNamesItsLabel)
{
    CTransformDlg* dlg = OpenOnRect();
    struct Case
    {
        const char* name;
        CTransformPage* page;
        unsigned edit;
        QString label;
    };
    const Case cases[] = {
        {"rotate", dlg->RotatePage(), IDC_ROT_ANGLE, "角度:"},
        {"scale", dlg->ScalePage(), IDC_SCL_X, "X:"},
        {"lean", dlg->LeanPage(), IDC_LEAN_X, "X:"},
        {"position", dlg->PositionPage(), IDC_POS_Y, "Y"},
        {"mirror", dlg->MirrorPage(), IDC_MIR_RATIO_X, "X"},
    };
    // Comparing the whole job text catches a change to any stored part of it, not just to the
    // rectangle's box.
    const std::string job = JobText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Type(c.page, c.edit, "");
        for (unsigned button : {IDC_TRANSFORM_APPLY, IDC_TRANSFORM_APPLY_COPY}) {
            boxes.clear();
            const std::size_t before = UndoCount();
            Click(c.page, button);
            ASSERT_EQ(boxes.size(), 1u);
            // The space after the label matters: "X " does not match a message that begins with
            // "X:", so the pages' differing label texts are kept apart.
            EXPECT_TRUE(boxes[0].text.startsWith(c.label + " ")) << boxes[0].text.toStdString();
            EXPECT_EQ(UndoCount(), before);
            EXPECT_EQ(JobText(), job);
        }
        Type(c.page, c.edit, "1");
    }
}

TEST_F(TransformDlgTest, ScaleToTypedSizeAboutTheCentre)
{
    CTransformDlg* dlg = OpenOnRect();
    dlg->Tabs()->setCurrentIndex(3);
    CScalePage* page = dlg->ScalePage();
    EXPECT_DOUBLE_EQ(Shown(page, IDC_SCL_X), 20);
    Type(page, IDC_SCL_X, "40");
    Type(page, IDC_SCL_Y, "10");
    Click(page, IDC_TRANSFORM_APPLY);
    // The x factor is 40 / 20 = 2 about x = 20, giving 0 to 40. The typed height equals the old
    // one, so y stays as it was.
    ExpectBox(Box(rect), 0, 40, 10, 20);
    // Proportional takes the smaller factor: 10 x 10 asked, 0.25 and 1, gives 10 x 2.5.
    page->ProportionalCheck()->click();
    Type(page, IDC_SCL_X, "10");
    Type(page, IDC_SCL_Y, "10");
    Click(page, IDC_TRANSFORM_APPLY);
    // The result of 10 x 2.5 lies about the unchanged centre (20, 15), hence y 13.75 to 16.25.
    ExpectBox(Box(rect), 15, 25, 13.75, 16.25);
}

TEST_F(TransformDlgTest, EachApplyToCopyIsUndoneByOneStep)
{
    CTransformDlg* dlg = OpenOnRect();
    // These settings make the rotate, scale, mirror and lean pages do real work. The position page
    // keeps the values it shows, and applying it to a copy still has to add an entity and an undo
    // step.
    Type(dlg->RotatePage(), IDC_ROT_ANGLE, "30");
    Type(dlg->ScalePage(), IDC_SCL_X, "40");
    Click(dlg->MirrorPage(), IDC_MIR_VERTICAL);
    Type(dlg->LeanPage(), IDC_LEAN_X, "20");
    const std::string job = JobText();
    for (int tab = 0; tab < 5; ++tab) {
        SCOPED_TRACE(tab);
        dlg->Tabs()->setCurrentIndex(tab);
        auto* page = dynamic_cast<CTransformPage*>(dlg->Tabs()->widget(tab));
        // Applying to a copy can move the selection to the copy, which the undo then removes, so
        // each round selects the original again.
        Select({rect});
        const std::size_t before = UndoCount();
        Click(page, IDC_TRANSFORM_APPLY_COPY);
        ASSERT_EQ(Order().size(), 2u);
        EXPECT_EQ(UndoCount(), before + 1);
        ExpectBox(Box(rect), 10, 30, 10, 20); // the original stays
        doc->Undo();
        EXPECT_EQ(JobText(), job);
    }
}

TEST_F(TransformDlgTest, MirrorRatioBelowOneIsRefusedAndTheSpinSkipsNegatives)
{
    CMirrorPage* page = OpenOnRect()->MirrorPage();
    const std::string job = JobText();
    struct Case
    {
        unsigned edit, message;
    };
    for (const Case& c : {Case{IDC_MIR_RATIO_X, IDS_MIRROR_RATIO_X_BELOW_1},
                          Case{IDC_MIR_RATIO_Y, IDS_MIRROR_RATIO_Y_BELOW_1}}) {
        for (unsigned button : {IDC_TRANSFORM_APPLY, IDC_TRANSFORM_APPLY_COPY}) {
            // Both ratios are set back to 100 first, so the one typed as 0 is the sole reason for
            // the refusal.
            Type(page, IDC_MIR_RATIO_X, "100");
            Type(page, IDC_MIR_RATIO_Y, "100");
            Type(page, c.edit, "0");
            boxes.clear();
            const std::size_t before = UndoCount();
            Click(page, button);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, GetLanguageText(c.message));
            // The refused ratio is replaced by the smallest permitted value, in the field alone:
            // the job and the undo list stay as they were.
            EXPECT_EQ(FindControl<QLineEdit>(page, c.edit)->text(), "1");
            EXPECT_EQ(UndoCount(), before);
            EXPECT_EQ(JobText(), job);
        }
    }
    // Stepping down goes from 1 to 0, and from 0 to 1 instead of -1. The spin can thus show 0,
    // although applying a ratio of 0 is refused.
    Type(page, IDC_MIR_RATIO_X, "1");
    page->RatioSpin(0)->Step(-1);
    EXPECT_EQ(FindControl<QLineEdit>(page, IDC_MIR_RATIO_X)->text(), "0");
    page->RatioSpin(0)->Step(-1);
    EXPECT_EQ(FindControl<QLineEdit>(page, IDC_MIR_RATIO_X)->text(), "1");
    page->RatioSpin(0)->Step(1);
    EXPECT_EQ(FindControl<QLineEdit>(page, IDC_MIR_RATIO_X)->text(), "2");
}

TEST_F(TransformDlgTest, MirrorFlipsAndScalesByExactRatios)
{
    CMirrorPage* page = OpenOnRect()->MirrorPage();
    // Vertical about the top edge: the box lies above its old top.
    Anchor(page, 1);
    page->VerticalCheck()->click();
    Click(page, IDC_TRANSFORM_APPLY);
    // Mirrored about y = 20, the range 10 to 20 becomes 20 to 30.
    ExpectBox(Box(rect), 10, 30, 20, 30);
    doc->Undo();
    // No flip, 100 % and 50 % about the centre: x untouched, y exactly halved.
    page->VerticalCheck()->click();
    Anchor(page, 8);
    Type(page, IDC_MIR_RATIO_Y, "50");
    const std::size_t before = UndoCount();
    Click(page, IDC_TRANSFORM_APPLY);
    EXPECT_EQ(UndoCount(), before + 1);
    // Half of the height 10 about y = 15 gives 12.5 to 17.5.
    ExpectBox(Box(rect), 10, 30, 12.5, 17.5);
    // Exact comparison on purpose: a ratio of 100 % must not even bring in rounding.
    EXPECT_EQ(Box(rect).xmin, 10.0);
    // Nothing to do: nothing recorded.
    Type(page, IDC_MIR_RATIO_Y, "100");
    Click(page, IDC_TRANSFORM_APPLY);
    EXPECT_EQ(UndoCount(), before + 1);
}

TEST_F(TransformDlgTest, LeanIsClampedShownAndSigned)
{
    CLeanPage* page = OpenOnRect()->LeanPage();
    Type(page, IDC_LEAN_X, "80");
    Click(page, IDC_TRANSFORM_APPLY);
    // The angle of 80 is cut to 75 and written back, so the field shows the value that was
    // applied.
    EXPECT_DOUBLE_EQ(Shown(page, IDC_LEAN_X), 75);
    // Axis 0 about the centre: x moves by tan 75 degrees times the height above the centre.
    const double shift = std::tan(75 * 3.141592653589793 / 180) * 5;
    ExpectBox(Box(rect), 10 - shift, 30 + shift, 10, 20);

    // A step up from 73 stops at 75 and a step down from -72 stops at -75, so the spin keeps to
    // the limit at both ends.
    Type(page, IDC_LEAN_Y, "73");
    page->Spin(1)->Step(1);
    EXPECT_DOUBLE_EQ(Shown(page, IDC_LEAN_Y), 75);
    Type(page, IDC_LEAN_Y, "-72");
    page->Spin(1)->Step(-1);
    EXPECT_DOUBLE_EQ(Shown(page, IDC_LEAN_Y), -75);

    QLineEdit* y = FindControl<QLineEdit>(page, IDC_LEAN_Y);
    // Sent as single keys because setText would not show whether the edit lets a minus sign and a
    // decimal point through while typing.
    y->clear();
    for (QChar ch : QStringLiteral("-12.5"))
        Key(y, ch == '-' ? Qt::Key_Minus : ch == '.' ? Qt::Key_Period : Qt::Key_0 + ch.digitValue(), ch);
    EXPECT_EQ(y->text(), "-12.5");
}

TEST_F(TransformDlgTest, InchDisplayShowsInchesAndMovesByThem)
{
    // Set before the dialog opens, so the fields are filled in inches from the start.
    SetUnit(UNIT_INCH);
    CPositionPage* page = OpenOnRect()->PositionPage();
    // 10 mm is about 0.3937 inch. The field holds a rounded text, so the expected value goes
    // through the page's own rounding.
    EXPECT_NEAR(Shown(page, IDC_POS_X), CTransformPage::Rounded(10 / 25.4), 1e-12);
    page->RelativeCheck()->click();
    Anchor(page, 8);
    Type(page, IDC_POS_X, "1");
    Click(page, IDC_TRANSFORM_APPLY);
    // One inch is 25.4 mm, so x 10 to 30 becomes 35.4 to 55.4. The y offset was left at 0.
    ExpectBox(Box(rect), 35.4, 55.4, 10, 20);
    // Back to millimetres: labels and shown lengths follow.
    SetUnit(UNIT_MM);
    Main()->GetTransformDlg()->ApplyUnitLabels();
    // The field is filled afresh with the centre's offset of 0; the typed 1 is not converted to
    // 25.4.
    EXPECT_DOUBLE_EQ(Shown(page, IDC_POS_X), 0);
    Anchor(page, 2);
    // Still in relative mode, the top-right anchor gives one width to the right, 20 mm.
    EXPECT_DOUBLE_EQ(Shown(page, IDC_POS_X), 20);
}

} // namespace
