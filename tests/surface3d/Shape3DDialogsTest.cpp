// The 3-D shape dialogs: lengths shown in the display unit and kept in the profile in
// millimetres, the cylinder's range and angle messages keeping it open, the ladder's steps
// changed at once by Add, Modify and Delete, and Modify's absolute position in the display unit.
#include <DocFixture.h>

#include <resources/PenParamIds.h>
#include <resources/Resource.h>
#include <resources/Surface3DIds.h>
#include <surface3d/Shape3DDialogs.h>
#include <view/dialogs/ModalRun.h>

#include <DisplayUnit.h>
#include <LadderPlane.h>
#include <LanguageText.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// The answerer plays the user: it gets the open dialog, edits or clicks its controls and closes
// it, so DoModal needs nobody at the screen.
class Shape3DDialogs : public DocFixture
{
protected:
    void TearDown() override
    {
        // The answerers capture locals of the test by reference, and those are gone by now, so the
        // answerer is dropped first. The unit goes back to millimetres because some tests switch
        // it to inches.
        ModalRun::SetAnswerer({});
        SetUnit(UNIT_MM);
        DocFixture::TearDown();
    }
    static QLineEdit* EditOf(QDialog& d, unsigned id) { return FindControl<QLineEdit>(&d, id); }
    // Types the texts and presses OK. The result is set to Rejected beforehand, so true can come
    // only from this accept(), and a refusal can be followed by another try on the same dialog.
    // With an empty list the fields are accepted as they stand.
    static bool Accept(QDialog& d, std::initializer_list<std::pair<unsigned, const char*>> edits)
    {
        for (auto [id, text] : edits)
            EditOf(d, id)->setText(QString::fromUtf8(text));
        d.setResult(QDialog::Rejected);
        d.accept();
        return d.result() == QDialog::Accepted;
    }
    static void Click(QDialog& d, unsigned id) { FindControl<QAbstractButton>(&d, id)->click(); }
    // The -1.0 passed along is a value no check here expects, so it cannot pass for a kept length
    // or angle.
    double Profile(const char* key) { return GetApp().GetProfileDouble("Mark3DSetting", key, -1.0); }
};

} // namespace

TEST_F(Shape3DDialogs, ACylinderInInchesIsKeptInMillimetresAndShownInInchesAgain)
{
    SetUnit(UNIT_INCH);
    {
        // The scope ends the first dialog before the second is made, so the second shows what was
        // kept and not what the first still holds.
        CCylinderDlg dlg;
        ModalRun::SetAnswerer([](QDialog& d) {
            EXPECT_TRUE(Accept(d, {{IDC_CYL_RADIUS, "1"}, {IDC_CYL_HEIGHT, "2"}}));
        });
        ASSERT_TRUE(dlg.DoModal());
        EXPECT_EQ(dlg.m_radius, 1.0) << "the members keep the display unit";
        EXPECT_EQ(dlg.m_height, 2.0);
    }
    // 1 inch is 25.4 mm and 2 inches are 50.8 mm: the conversion happens on the way to the
    // profile, while the members above stay at 1 and 2.
    EXPECT_DOUBLE_EQ(Profile("CylinderRadius"), 25.4);
    EXPECT_DOUBLE_EQ(Profile("CylinderHeight"), 50.8);
    CCylinderDlg again;
    ModalRun::SetAnswerer([](QDialog& d) {
        EXPECT_EQ(EditOf(d, IDC_CYL_RADIUS)->text(), QStringLiteral("1"));
        EXPECT_EQ(EditOf(d, IDC_CYL_HEIGHT)->text(), QStringLiteral("2"));
        // One label marked as a unit label and reading something other than "mm" is enough.
        bool inchLabel = false;
        for (QLabel* l : d.findChildren<QLabel*>())
            inchLabel = inchLabel || (l->property("unitLabel").toBool() && l->text() != QStringLiteral("mm"));
        EXPECT_TRUE(inchLabel) << "the unit labels name the inch";
        d.reject();
    });
    EXPECT_FALSE(again.DoModal());
}

TEST_F(Shape3DDialogs, TheCylinderRefusesBadNumbersAndAnglesAndStaysOpen)
{
    struct Case
    {
        const char* name;
        std::initializer_list<std::pair<unsigned, const char*>> edits;
        unsigned label;     ///< the field the message names, 0: the number message
        const char* limits; ///< empty: accepted
    };
    // The end angle's lower limit is the start angle just typed, so 90/90 and 90/45 are both
    // refused with "90 - 360". The "-" in the rows without a label only makes the limits
    // non-empty, which marks a refusal; its text is not compared. The accepted row comes last, so
    // the refused ones run before this test has kept any angles.
    const Case cases[] = {
        {"90/90", {{IDC_CYL_START, "90"}, {IDC_CYL_END, "90"}}, IDC_CYL_END_LABEL, "90.000000 - 360.000000"},
        {"end below start",
         {{IDC_CYL_START, "90"}, {IDC_CYL_END, "45"}},
         IDC_CYL_END_LABEL,
         "90.000000 - 360.000000"},
        {"start 400", {{IDC_CYL_START, "400"}}, IDC_CYL_START_LABEL, "0.000000--360.000000"},
        {"radius 0.005", {{IDC_CYL_RADIUS, "0.005"}}, IDC_CYL_RADIUS_LABEL, "0.010000--10000.000000"},
        {"height nan", {{IDC_CYL_HEIGHT, "nan"}}, 0, "-"},
        {"radius text", {{IDC_CYL_RADIUS, "abc"}}, 0, "-"},
        {"radius inf", {{IDC_CYL_RADIUS, "inf"}}, 0, "-"},
        {"90/360", {{IDC_CYL_START, "90"}, {IDC_CYL_END, "360"}}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must find exactly one message, so those of the case before are dropped.
        boxes.clear();
        CCylinderDlg dlg;
        QString label;
        ModalRun::SetAnswerer([&](QDialog& d) {
            // The label is read while the dialog is open and copied out, since the expected
            // message is put together after DoModal.
            if (c.label)
                label = FindControl<QLabel>(&d, c.label)->text();
            const bool closed = Accept(d, c.edits);
            EXPECT_EQ(closed, *c.limits == '\0');
        });
        dlg.DoModal();
        if (*c.limits == '\0') {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        if (c.label)
            EXPECT_EQ(boxes[0].text,
                      label + QLatin1Char(' ') + GetLanguageText(IDS_RANGE_IS) + QString::fromUtf8(c.limits));
        else
            EXPECT_EQ(boxes[0].text, GetLanguageText(IDS_ENTER_NUMBER));
    }
    // Start 400 was typed earlier but refused; 90 and 360 come from the last row.
    EXPECT_EQ(Profile("CylinderStartAngle"), 90.0) << "only the accepted answer is kept";
    EXPECT_EQ(Profile("CylinderEndAngle"), 360.0);
}

TEST_F(Shape3DDialogs, TheLadderChangesItsStepsAtOnce)
{
    // The dialog works on this object through a plain pointer, so it is declared first and
    // outlives the dialog.
    CLadderPlane ladder;
    CLadderPlaneDlg dlg;
    dlg.m_pLadder = &ladder;
    ModalRun::SetAnswerer([&](QDialog& d) {
        auto* list = FindControl<QTreeWidget>(&d, IDC_LADDER_LIST);
        // A step narrower than 0.01 is not added, and nothing is said.
        EditOf(d, IDC_LADDER_WIDTH)->setText(QStringLiteral("0.005"));
        Click(d, IDC_LADDER_ADD);
        EXPECT_EQ(ladder.GetPlaneArraySize(), 0);
        EXPECT_EQ(list->topLevelItemCount(), 0);
        // Two steps; the last added is selected.
        EditOf(d, IDC_LADDER_WIDTH)->setText(QStringLiteral("20"));
        Click(d, IDC_LADDER_ADD);
        // Only Z is changed between the two Adds, so the second step takes 10 for X and Y from the
        // fields, giving (10, 10, 5), and the width 20 typed before.
        EditOf(d, IDC_LADDER_Z)->setText(QStringLiteral("5"));
        Click(d, IDC_LADDER_ADD);
        // A failed ASSERT inside the lambda leaves only the lambda, not the test; here it keeps
        // GetPlane(1) below from being reached without a second step.
        ASSERT_EQ(ladder.GetPlaneArraySize(), 2);
        EXPECT_EQ(dlg.GetSelectedIndex(), 1);
        EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("(10.000,10.000,5.000)"));
        EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("20.000"));
        // Modify has no minimum: width 0.005 is taken.
        EditOf(d, IDC_LADDER_WIDTH)->setText(QStringLiteral("0.005"));
        Click(d, IDC_LADDER_MODIFY);
        EXPECT_EQ(ladder.GetPlane(1)->m_width, 0.005);
        EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("0.005"));
        // A click on row 0 loads its step.
        dlg.SelectRow(0);
        dlg.OnClickList();
        EXPECT_EQ(EditOf(d, IDC_LADDER_Z)->text(), QStringLiteral("10"));
        EXPECT_EQ(EditOf(d, IDC_LADDER_WIDTH)->text(), QStringLiteral("20"));
        // Deleting row 0 of 2 leaves one row and none selected; Delete then does nothing.
        Click(d, IDC_LADDER_DELETE);
        EXPECT_EQ(ladder.GetPlaneArraySize(), 1);
        EXPECT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(dlg.GetSelectedIndex(), -1);
        Click(d, IDC_LADDER_DELETE);
        EXPECT_EQ(ladder.GetPlaneArraySize(), 1);
        d.reject();
    });
    EXPECT_FALSE(dlg.DoModal());
    ASSERT_EQ(ladder.GetPlaneArraySize(), 1);
    // The step at Z 10 was deleted, so the one at Z 5 has moved to index 0, and rejecting the
    // dialog brings nothing back.
    EXPECT_EQ(ladder.GetPlane(0)->m_origin.z, 5.0) << "Cancel keeps what the buttons did";
}

TEST_F(Shape3DDialogs, TheLadderOpensOnItsStepsWithTheFirstShown)
{
    SetUnit(UNIT_INCH);
    CLadderPlane ladder;
    // In inches the steps lie at Z 1, 2 and 3, each 1 long (25.4) and 0.5 wide (12.7). The ladder
    // takes ownership of each plane.
    for (double z : {25.4, 50.8, 76.2})
        ladder.AddPlane(std::make_unique<COnePlane>(CPoint3D(0, 0, z), 25.4, 12.7));
    CLadderPlaneDlg dlg;
    dlg.m_pLadder = &ladder;
    ModalRun::SetAnswerer([&](QDialog& d) {
        auto* list = FindControl<QTreeWidget>(&d, IDC_LADDER_LIST);
        EXPECT_EQ(list->topLevelItemCount(), 3);
        EXPECT_EQ(dlg.GetSelectedIndex(), 0);
        EXPECT_EQ(EditOf(d, IDC_LADDER_Z)->text(), QStringLiteral("1"));
        EXPECT_EQ(EditOf(d, IDC_LADDER_WIDTH)->text(), QStringLiteral("0.5"));
        EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("(0.000,0.000,3.000)"));
        // Modify of the selected step takes the edits back to millimetres.
        EditOf(d, IDC_LADDER_LENGTH)->setText(QStringLiteral("2"));
        Click(d, IDC_LADDER_MODIFY);
        // The typed 2 inches become 2 x 25.4 = 50.8 mm, up from the 25.4 the step was made with.
        EXPECT_DOUBLE_EQ(ladder.GetPlane(0)->m_length, 50.8);
        d.reject();
    });
    dlg.DoModal();
}

TEST_F(Shape3DDialogs, ModifyOffersTheCurrentPositionInTheDisplayUnit)
{
    SetUnit(UNIT_INCH);
    CModel3DModifyDlg dlg;
    // In inches this is X 1 and Y -2. The field shows 0 until the absolute button is clicked, and
    // only then the current position.
    dlg.m_current = CPoint3D(25.4, -50.8, 0);
    ModalRun::SetAnswerer([&](QDialog& d) {
        EXPECT_EQ(EditOf(d, IDC_MODIFY_X)->text(), QStringLiteral("0"));
        Click(d, IDC_MODIFY_ABSOLUTE);
        EXPECT_EQ(EditOf(d, IDC_MODIFY_X)->text(), QStringLiteral("1"));
        EXPECT_EQ(EditOf(d, IDC_MODIFY_Y)->text(), QStringLiteral("-2"));
        EditOf(d, IDC_MODIFY_ANGLE)->setText(QStringLiteral("nan"));
        // The "nan" is already in the field, so no edits are passed. The refusal leaves the dialog
        // usable, and the next Accept succeeds with 30.
        EXPECT_FALSE(Accept(d, {}));
        EXPECT_TRUE(Accept(d, {{IDC_MODIFY_ANGLE, "30"}}));
    });
    ASSERT_TRUE(dlg.DoModal());
    // With the absolute button clicked the mode is 0, and with no axis chosen the axis is -1. X is
    // 1.0 and not 25.4: the members keep the display unit.
    EXPECT_EQ(dlg.m_positionMode, 0);
    EXPECT_EQ(dlg.m_rotateAxis, -1);
    EXPECT_EQ(dlg.m_x, 1.0);
    EXPECT_EQ(dlg.m_angle, 30.0);
}
