// The shaping commands through the program: their dialogs refuse what is out of range and keep
// the job, OK runs the operation as one undo step, the shaping window's button picks the target
// and asks after the press, and the offset strip's Apply follows the selection.
#include "../tools/ToolFixture.h"

#include <frame/MainFrame.h>
#include <frame/OffsetBarDlg.h>
#include <frame/SculptDlg.h>
#include <resources/EditIds.h>
#include <resources/FrameIds.h>
#include <resources/Resource.h>
#include <view/dialogs/BrokenLineDlg.h>
#include <view/dialogs/DotEnergyOptimizeDlg.h>
#include <view/dialogs/ModalRun.h>
#include <view/dialogs/OptimizeDlg.h>
#include <view/dialogs/SolidArrayDlg.h>
#include <view/dialogs/ToleranceDlg.h>

#include <CmdUI.h>
#include <LanguageText.h>
#include <VX_Bezier.h>
#include <VX_Dot.h>
#include <VX_Line.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Each test installs an answerer that plays the user: ModalRun calls it with the dialog a command
// opens, and the answerer fills the edits and presses OK itself. Messages raised on the way
// collect in boxes, so a refusal shows both as a dialog that stays open and as a new entry there.
class ShapingCommands : public ToolFixture
{
protected:
    // The answerers capture locals of the test by reference. The answerer is cleared first, since
    // a dialog run after the test body would otherwise call a lambda whose captures are gone.
    void TearDown() override
    {
        ModalRun::SetAnswerer({});
        ToolFixture::TearDown();
    }
    // Both parts must hold: RouteUpdate has to return true and the flag must still be set, so an
    // id that routing does not take counts as disabled.
    bool Enabled(unsigned id)
    {
        CCmdUI ui(id);
        return Main()->RouteUpdate(ui) && ui.m_enabled;
    }
    void Run(unsigned id) { Main()->RouteCommand(id); }
    /// Sets the edits, presses OK and tells whether the dialog closed.
    static bool Accept(QDialog& d, std::initializer_list<std::pair<unsigned, const char*>> edits)
    {
        // Only the listed edits change. A later call on the same dialog builds on what earlier
        // calls typed, which several tests use to leave a good value standing.
        for (auto [id, text] : edits)
            FindControl<QLineEdit>(&d, id)->setText(QString::fromUtf8(text));
        // The result is reset because one dialog is tried several times. A refusing accept()
        // returns without closing and leaves Rejected in place; without the reset, an earlier
        // success could pass for a new one.
        d.setResult(QDialog::Rejected);
        d.accept();
        return d.result() == QDialog::Accepted;
    }
    static QString LabelOf(QDialog& d, unsigned id) { return FindControl<QLabel>(&d, id)->text(); }
    // Composes the whole expected refusal: label, a space, the range phrase, then the limits with
    // no space of their own. The limits must match the program's number format exactly, such as
    // "1--10000" for counts and "0.001000--10000.000000" for lengths.
    static QString Range(const QString& label, const char* limits)
    {
        return label + " " + GetLanguageText(IDS_RANGE_IS) + QString::fromUtf8(limits);
    }
};

} // namespace

TEST_F(ShapingCommands, OptimiseRefusesABadCountThenOrdersByRows)
{
    // The corners are added out of order on purpose, so the job starts as tr, bl, tl, br and the
    // row order expected later cannot come about by chance.
    VX_Rectangle* tr = AddRect(20, 20, 2, 2);
    VX_Rectangle* bl = AddRect(0, 0, 2, 2);
    VX_Rectangle* tl = AddRect(0, 20, 2, 2);
    VX_Rectangle* br = AddRect(20, 0, 2, 2);
    ASSERT_TRUE(Enabled(ID_ARRANGE_OPTIMIZE_ORDER));
    bool refused = false;
    ModalRun::SetAnswerer([&](QDialog& d) {
        auto& dlg = dynamic_cast<COptimizeDlg&>(d);
        // The count edit is used with the mode at index 1, so the mode is set before the edit is
        // checked and filled.
        FindControl<QComboBox>(&d, IDC_OPTIMIZE_MODE)->setCurrentIndex(1);
        EXPECT_TRUE(FindControl<QLineEdit>(&d, IDC_OPTIMIZE_COUNT)->isEnabled());
        // 10001 is one above the limit. The refusal leaves the dialog open, and the same dialog
        // then takes 2.
        refused = !Accept(dlg, {{IDC_OPTIMIZE_COUNT, "10001"}});
        EXPECT_TRUE(Accept(dlg, {{IDC_OPTIMIZE_COUNT, "2"}}));
    });
    Run(ID_ARRANGE_OPTIMIZE_ORDER);
    // This also proves that the answerer ran, since the flag stays false if no dialog opens.
    EXPECT_TRUE(refused);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Range(GetLanguageText(IDS_OPTIMIZE_ROW_COUNT), "1--10000"));
    // Two rows make the path snake: the lower row runs left to right (bl, br) and the upper one
    // comes back right to left (tr, tl).
    EXPECT_EQ(Order(), (std::vector<VX_Entity*>{bl, br, tr, tl}));
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(Order(), (std::vector<VX_Entity*>{tr, bl, tl, br}));
}

TEST_F(ShapingCommands, DotEnergyRefusesEachTimeByItsLabelThenSetsThePoints)
{
    auto* dot = new VX_Dot(DotData{{0, 0, 0}});
    doc->RegisterNewEntity(dot, 45);
    EXPECT_TRUE(Enabled(ID_ARRANGE_DOT_ENERGY));
    ModalRun::SetAnswerer([&](QDialog& d) {
        EXPECT_FALSE(Accept(d, {{IDC_DOT_LONGEST, "0"}}));
        // The longest time is made valid here so that the check gets as far as the shortest, which
        // is one above its limit. That is why the second message carries the other label.
        EXPECT_FALSE(Accept(d, {{IDC_DOT_LONGEST, "200"}, {IDC_DOT_SHORTEST, "600000001"}}));
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].text, Range(LabelOf(d, IDC_DOT_LONGEST_LABEL), "1--600000000"));
        EXPECT_EQ(boxes[1].text, Range(LabelOf(d, IDC_DOT_SHORTEST_LABEL), "1--600000000"));
        EXPECT_EQ(FindControl<QLabel>(&d, IDC_DOT_LONGEST_UNIT)->text(), "us");
        // The longest time is still 200 from the refused attempt, so only the shortest needs a new
        // value. The pair 20 and 200 is what the command then works with.
        EXPECT_TRUE(Accept(d, {{IDC_DOT_SHORTEST, "20"}}));
    });
    Run(ID_ARRANGE_DOT_ENERGY);
    EXPECT_EQ(dot->GetOnLaserTime(), 20u) << "at the field centre: the shortest time";

    AddRect(0, 0);
    // The rectangle was added last, so it is Order().back(). A selection mixing it with the dot
    // must disable the command.
    Select({dot, Order().back()});
    EXPECT_FALSE(Enabled(ID_ARRANGE_DOT_ENERGY)) << "not only points";
}

TEST_F(ShapingCommands, DashesRefuseTinyLengthsAndTooManyDashesBeforeAnyChange)
{
    auto* line = new VX_Line(VX_Point(0, 0), VX_Point(1, 0));
    doc->RegisterNewEntity(line, 45);
    ASSERT_TRUE(Enabled(ID_ARRANGE_DASHED));
    ModalRun::SetAnswerer([&](QDialog& d) {
        EXPECT_EQ(FindControl<QLineEdit>(&d, IDC_DASH_LENGTH)->text(), "0.2");
        EXPECT_FALSE(Accept(d, {{IDC_DASH_LENGTH, "0"}}));
        // The length goes back to a good 0.2, so this time the gap is what gets refused.
        EXPECT_FALSE(Accept(d, {{IDC_DASH_LENGTH, "0.2"}, {IDC_DASH_GAP, "-1"}}));
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].text, Range(LabelOf(d, IDC_DASH_LENGTH_LABEL), "0.001000--10000.000000"));
        EXPECT_TRUE(Accept(d, {{IDC_DASH_GAP, "0.2"}}));
    });
    Run(ID_ARRANGE_DASHED);
    ASSERT_EQ(Order().size(), 1u);
    EXPECT_EQ(Order().front()->GetType(), EntityType::MultiLine);

    // A million dashes would be made: refused, the job as it was.
    boxes.clear();
    auto* longLine = new VX_Line(VX_Point(0, 0), VX_Point(0, 5000));
    doc->RegisterNewEntity(longLine, 45);
    ModalRun::SetAnswerer([&](QDialog& d) {
        // Each length is within its own range, so only the total can be refused: 0.001 + 0.001
        // repeats every 0.002, and 5000 / 0.002 is 2,500,000 dashes.
        EXPECT_FALSE(Accept(d, {{IDC_DASH_LENGTH, "0.001"}, {IDC_DASH_GAP, "0.001"}}));
    });
    Run(ID_ARRANGE_DASHED);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(GetLanguageText(IDS_TOO_MANY_DASHES)));
    // Comparing the pointer shows that the very same line is still in the job, not a rebuilt copy.
    EXPECT_EQ(Order().back(), longLine);
}

TEST_F(ShapingCommands, ArrayRefusesRowsCountsAndTooManyCopies)
{
    VX_Rectangle* square = AddRect(0, 0, 4, 4);
    Select({square});
    ASSERT_TRUE(Enabled(ID_EDIT_ARRAY));
    ModalRun::SetAnswerer([&](QDialog& d) {
        EXPECT_FALSE(Accept(d, {{IDC_SARRAY_ROWS, "0"}}));
        // Rows and columns are each at their highest allowed value, but together they ask for
        // 1,000,000 copies, so the product is checked apart from the single ranges.
        EXPECT_FALSE(Accept(d, {{IDC_SARRAY_ROWS, "1000"}, {IDC_SARRAY_COLUMNS, "1000"}}));
        FindControl<QComboBox>(&d, IDC_SARRAY_KIND)->setCurrentIndex(1);
        // The spin box itself lets 1 through, so the refusal has to come from the dialog's own
        // check on OK. The count is no line edit, hence the empty list for Accept.
        FindControl<QSpinBox>(&d, IDC_SARRAY_COUNT)->setValue(1);
        EXPECT_FALSE(Accept(d, {}));
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_EQ(boxes[0].text, Range(LabelOf(d, IDC_SARRAY_ROWS_LABEL), "1--1000"));
        EXPECT_TRUE(boxes[1].text.startsWith(GetLanguageText(IDS_TOO_MANY_COPIES)));
        EXPECT_EQ(boxes[2].text, Range(LabelOf(d, IDC_SARRAY_COUNT_LABEL), "2--1000"));
        // Back at the first kind, the count of 1 still in the spin box no longer matters and OK
        // goes through.
        FindControl<QComboBox>(&d, IDC_SARRAY_KIND)->setCurrentIndex(0);
        EXPECT_TRUE(Accept(d, {{IDC_SARRAY_ROWS, "2"}, {IDC_SARRAY_COLUMNS, "3"}}));
    });
    Run(ID_EDIT_ARRAY);
    // 2 rows by 3 columns give 6 objects with the original counted in. One undo takes all the
    // copies away.
    EXPECT_EQ(Order().size(), 6u);
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(Order(), (std::vector<VX_Entity*>{square}));
}

TEST_F(ShapingCommands, TheShapingButtonPicksTheTargetAndAsksAfterAMissedClick)
{
    VX_Rectangle* a = AddRect(0, 0, 10, 10);
    VX_Rectangle* b = AddRect(5, 5, 10, 10);
    Select({a, b});
    auto* sculpt = Main()->GetSculptDlg();
    ASSERT_NE(sculpt, nullptr);
    Run(ID_ARRANGE_SCULPT);
    ASSERT_TRUE(sculpt->isVisible());
    EXPECT_TRUE(sculpt->BooleanButton()->isEnabled());
    sculpt->KindGroup()->button(0)->click();
    sculpt->BooleanButton()->click();
    ASSERT_EQ(CurrentId(), ToolId::Sculpt);

    // Queued before the click, because the question is answered from this list as soon as it comes
    // up.
    answers = {IDYES};
    Click(P(60, 60)); // nothing there
    EXPECT_TRUE(boxes.empty()) << "no question while the press is handled";
    // The question is put off until the event loop runs again, so it appears only once the click
    // has been dealt with.
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, GetLanguageText(IDS_NOTHING_PICKED_AGAIN));
    EXPECT_EQ(CurrentId(), ToolId::Sculpt) << "Yes: pick again";

    // x = 15 lies on the right edge of b, which spans 5 to 15, and outside a, which ends at 10, so
    // only b can be hit.
    Click(P(15, 10)); // the second square's right edge
    EXPECT_EQ(CurrentId(), ToolId::Select);
    ASSERT_EQ(Order().size(), 1u);
    VX_Rect box;
    Order().front()->GetBox(box);
    // The one object left spans both squares, from 0 to 15.
    EXPECT_NEAR(box.xmax - box.xmin, 15, 1e-6);
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(Order(), (std::vector<VX_Entity*>{a, b}));
    // The command is a toggle: it opened the window above and hides it here.
    Run(ID_ARRANGE_SCULPT);
    EXPECT_FALSE(sculpt->isVisible());
}

TEST_F(ShapingCommands, TheOffsetStripAppliesToTheSelectionAndFollowsIt)
{
    COffsetBarDlg* strip = Main()->GetOffsetBarDlg();
    ASSERT_NE(strip, nullptr);
    VX_Rectangle* square = AddRect(0, 0, 10, 10);
    ClearSel();
    EXPECT_FALSE(strip->ApplyButton()->isEnabled());
    Select({square});
    EXPECT_TRUE(strip->ApplyButton()->isEnabled());
    // 0.01 is below the least offset. The strip does not refuse it but raises it to 0.025, writes
    // that back into the edit and goes on.
    strip->DistanceEdit()->setText("0.01");
    strip->ApplyButton()->click();
    EXPECT_EQ(strip->DistanceEdit()->text(), "0.025") << "the least offset";
    ASSERT_EQ(Order().size(), 1u);
    VX_Rect box;
    Order().front()->GetBox(box);
    // The outline lies 0.025 outside the square on both sides: 10 + 2 * 0.025 = 10.05.
    EXPECT_NEAR(box.xmax - box.xmin, 10.05, 1e-6);
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(Order(), (std::vector<VX_Entity*>{square}));
}

TEST_F(ShapingCommands, ApplyWhileACurveIsDrawnFinishesItFirst)
{
    COffsetBarDlg* strip = Main()->GetOffsetBarDlg();
    lview->OnDrawCurve();
    // A drag that ends where it starts is a plain click, so these three calls place three nodes.
    Drag(P(0, 0), P(0, 0));
    Drag(P(20, 0), P(20, 0));
    Drag(P(20, 20), P(20, 20));
    // The curve is already in the job while the tool still adds nodes to it, which is the state
    // Apply has to cope with.
    ASSERT_EQ(CurrentId(), ToolId::DrawCurve);
    ASSERT_EQ(Order().size(), 1u);
    VX_Entity* curve = Order().front();
    Select({curve});
    strip->ApplyButton()->click();
    EXPECT_EQ(CurrentId(), ToolId::Select);
    ASSERT_EQ(Order().size(), 1u) << "the finished curve gave way to its outline";
    EXPECT_NE(Order().front(), curve);
    auto* path = dynamic_cast<VX_Bezier*>(Order().front());
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(path->IsClosedPath());
    Run(ID_EDIT_UNDO);
    // A single undo takes back the outline only. The curve returns as the finished object with its
    // three nodes, not as a half-drawn one.
    EXPECT_EQ(Order(), (std::vector<VX_Entity*>{curve}));
    EXPECT_EQ(static_cast<VX_Bezier*>(curve)->GetAt(0)->GetSize(), 3) << "every node drawn is kept";
}
