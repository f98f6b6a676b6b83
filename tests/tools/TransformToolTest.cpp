// The transform tools started from grips and objects: move onto the grid, scale by a corner
// grip, rotate by a rotate grip, each one undo step that undoes and redoes; a click records
// nothing; the scale and lean factors of drag vectors.
#include "ToolFixture.h"

#include <tools/VX_ActionLean.h>
#include <tools/VX_ActionScale.h>

#include <StatusBar.h>

#include <cmath>

namespace {

class TransformTool : public ToolFixture
{
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        SetGrid(1.0);
        r = AddRect(0, 0, 10, 5);
        Select({r});
    }
    /// The drag of Drag, with status pane 0 as it reads before the release.
    QString DragReadingPaneZero(const QPoint& from, const QPoint& to)
    {
        Hover(from);
        PressAt(from);
        MoveTo((from + to) / 2);
        MoveTo(to);
        const QString pane = Main()->GetStatusBar()->GetPaneText(0);
        ReleaseAt(to);
        return pane;
    }
    void ExpectBox(const VX_Rect& expected, double tol = 1e-9)
    {
        const VX_Rect b = Box(r);
        EXPECT_NEAR(b.xmin, expected.xmin, tol);
        EXPECT_NEAR(b.xmax, expected.xmax, tol);
        EXPECT_NEAR(b.ymin, expected.ymin, tol);
        EXPECT_NEAR(b.ymax, expected.ymax, tol);
    }
    /// The gesture was one undo step: undo restores the start, redo the result.
    void ExpectOneUndoStep(std::size_t undosBefore, const VX_Rect& result, double tol = 1e-9)
    {
        EXPECT_EQ(Undos(), undosBefore + 1);
        EXPECT_EQ(doc->GetActionDepth(), 1);
        doc->Undo();
        ExpectBox({0, 10, 0, 5});
        doc->Redo();
        ExpectBox(result, tol);
    }

    VX_Rectangle* r = nullptr;
};

TEST_F(TransformTool, MoveLandsTheGrabbedCornerOnTheGrid)
{
    lview->SetSnapToGrid(1);
    const std::size_t undos = Undos();
    // A press on the selected rectangle's corner grabs the corner itself.
    const QString status = DragReadingPaneZero(P(0.3, 4.7), P(20.2, 11.8));
    ExpectBox({20, 30, 7, 12});
    EXPECT_EQ(status, QString::fromUtf8("移动距离:X:20.0000,Y:7.0000"));
    // The release changes the selection, whose summary then takes the pane.
    EXPECT_EQ(Main()->GetStatusBar()->GetPaneText(0), QString::fromUtf8("选取：1对象：矩形尺寸：10.00,5.00"));
    ExpectOneUndoStep(undos, {20, 30, 7, 12});
}

TEST_F(TransformTool, ScaleByACornerGrip)
{
    lview->SetSnapToGrid(1);
    const std::size_t undos = Undos();
    const QPoint grip = Tool()->GetGripRect(2).center(); // bottom right; the base is top left
    Drag(grip, P(20, -5));
    ExpectBox({0, 20, -5, 5});
    ExpectOneUndoStep(undos, {0, 20, -5, 5});
}

TEST_F(TransformTool, RotateByARotateGripAboutTheCentre)
{
    const std::size_t undos = Undos();
    const QPoint centre = Tool()->GetGripRect(8).center();
    Click(centre); // the centre grip clicked: rotate grips
    EXPECT_EQ(doc->GetEditState(), 1);
    EXPECT_EQ(Undos(), undos) << "a click changes nothing and records nothing";

    const QPoint grip = Tool()->GetGripRect(1).center(); // top right
    const VX_Point c(5, 2.5);
    const VX_Point v = lview->LPtoWP(grip) - c;
    const VX_Point target = c + VX_Point(-v.y, v.x); // a quarter turn counter-clockwise
    const QString status = DragReadingPaneZero(grip, P(target.x, target.y));
    ExpectBox({2.5, 7.5, -2.5, 7.5}, 0.3);
    ASSERT_TRUE(status.startsWith(QString::fromUtf8("旋转角度:"))) << status.toStdString();
    EXPECT_NEAR(status.mid(5).toDouble(), 90.0, 3.0);
    EXPECT_EQ(doc->GetEditState(), 1);
    ExpectOneUndoStep(undos, {2.5, 7.5, -2.5, 7.5}, 0.3);
}

TEST_F(TransformTool, AClickOnAGripRecordsNothing)
{
    const std::size_t undos = Undos();
    for (int g : {2, 5, 8}) {
        const QPoint p = Tool()->GetGripRect(g).center();
        Click(p);
        EXPECT_EQ(Undos(), undos) << g;
        EXPECT_EQ(doc->GetActionDepth(), 1);
    }
    ExpectBox({0, 10, 0, 5});
}

TEST_F(TransformTool, ScaleFactorsOfDragVectors)
{
    struct Case
    {
        const char* name;
        int grip;
        double dh, dv;
        bool ctrl;
        double sx, sy;
    };
    // A 10 x 5 box; corner grip 2 grabs (10, 0) with the base at (0, 5).
    const Case cases[] = {
        {"uniform takes the larger", 2, 10, -1, false, 2.0, 2.0},
        {"Ctrl keeps them apart", 2, 10, -1, true, 2.0, 1.2},
        {"across the base mirrors that axis", 2, -30, -1, false, -2.0, 2.0},
        {"right middle past the left edge", 5, -15, 3, false, -0.5, 1.0},
        {"top middle scales V only", 4, 7, 5, false, 1.0, 2.0},
    };
    const VX_Point base2(0, 5), grabbed2(10, 0);
    const VX_Point base5(0, 2.5), grabbed5(10, 2.5);
    const VX_Point base4(5, 0), grabbed4(5, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VX_Point& base = c.grip == 2 ? base2 : c.grip == 5 ? base5 : base4;
        const VX_Point& grabbed = c.grip == 2 ? grabbed2 : c.grip == 5 ? grabbed5 : grabbed4;
        double sx = 0, sy = 0;
        VX_ActionScale::Factors(c.grip, base, grabbed, c.dh, c.dv, c.ctrl, sx, sy);
        EXPECT_DOUBLE_EQ(sx, c.sx);
        EXPECT_DOUBLE_EQ(sy, c.sy);
    }
}

TEST_F(TransformTool, LeanFactorsOfDragVectors)
{
    struct Case
    {
        int grip;
        double dh, dv;
        int axis;
        double factor;
    };
    const Case cases[] = {{4, 5, 9, 0, 0.5}, {6, 5, 9, 0, -0.5}, {5, 9, 2, 1, 0.2}, {7, 9, 2, 1, -0.2}};
    for (const Case& c : cases) {
        int axis = -1;
        double factor = 0;
        ASSERT_TRUE(VX_ActionLean::LeanOf(c.grip, c.dh, c.dv, 10.0, axis, factor)) << c.grip;
        EXPECT_EQ(axis, c.axis);
        EXPECT_DOUBLE_EQ(factor, c.factor);
    }
    int axis = 0;
    double factor = 0;
    EXPECT_FALSE(VX_ActionLean::LeanOf(2, 1, 1, 10.0, axis, factor));
}

} // namespace
