// A tool interrupted mid-gesture (Space, another Draw command, Draw > Select) leaves the view
// exactly as a fresh render draws it, with a stack of one idle tool and no mouse grab.
#include "ToolFixture.h"

#include <QImage>
#include <QWidget>

namespace {

// The table entries are plain functions outside the class, so the protected helpers they call are
// made public here. All combinations of gesture and interruption run on one instance of this
// fixture.
class ToolEnd : public ToolFixture
{
public:
    // The case tables below drive the fixture.
    using ToolFixture::Click;
    using ToolFixture::CurrentId;
    using ToolFixture::doc;
    using ToolFixture::Drag;
    using ToolFixture::Hover;
    using ToolFixture::Key;
    using ToolFixture::lview;
    using ToolFixture::MoveTo;
    using ToolFixture::P;
    using ToolFixture::PressAt;
    using ToolFixture::Tool;

protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        SetGrid(1.0);
        lview->SetSnapToGrid(1);
    }

public:
    /// A rectangle drawn with its tool: selected, scale grips shown; then the Select tool.
    void SelectedRectangle(int editState)
    {
        lview->OnDrawRectangle();
        // Gives a box from (-20, -10) to (20, 10), the coordinates that the move gesture below
        // relies on.
        Drag(P(-20, -10), P(20, 10));
        lview->OnDrawSelect();
        if (editState != 0) {
            doc->SetEditState(editState);
            // Draws the grips of the new edit state before the gesture starts, so the screen and
            // the state agree when the press comes.
            lview->RedrawView();
        }
    }
    /// Press on grip `grip` of the selection and drag a little.
    void DragGrip(int grip)
    {
        // Taken once, before the press, because the press may make another tool current and Tool()
        // would then return that one.
        const QPoint at = Tool()->GetGripRect(grip).center();
        Hover(at);
        PressAt(at);
        MoveTo(at + QPoint(14, 9));
        // The second move has the feedback of the first to replace. There is no release: the
        // interruption must find the button still held.
        MoveTo(at + QPoint(30, 20));
    }
};

// One unfinished gesture. Its run function leaves the tool in the middle of its work, with a
// button held, points placed or only hover feedback shown.
struct ToolSetup
{
    const char* name;
    // Lambdas without captures convert to this pointer, which is why the fixture is passed as an
    // argument.
    void (*run)(ToolEnd&);
    bool pathTool; ///< the line and curve tools leave scale grips
};

const ToolSetup kSetups[] = {
    {"move drag",
     [](ToolEnd& t) {
         t.SelectedRectangle(0);
         // (0, 10) is the middle of the rectangle's top edge, so the press lands on its outline
         // and not in its empty inside.
         t.Hover(t.P(0, 10));
         t.PressAt(t.P(0, 10));
         t.MoveTo(t.P(8, 14));
         t.MoveTo(t.P(15, 20));
     },
     false},
    {"scale drag", [](ToolEnd& t) { t.SelectedRectangle(0), t.DragGrip(2); }, false},
    {"rotate drag", [](ToolEnd& t) { t.SelectedRectangle(1), t.DragGrip(0); }, false},
    {"lean drag", [](ToolEnd& t) { t.SelectedRectangle(1), t.DragGrip(4); }, false},
    {"centre drag", [](ToolEnd& t) { t.SelectedRectangle(1), t.DragGrip(8); }, false},
    {"select band",
     [](ToolEnd& t) {
         t.lview->OnDrawSelect();
         t.Hover(t.P(-30, 30));
         t.PressAt(t.P(-30, 30));
         t.MoveTo(t.P(10, 5));
     },
     false},
    {"dot hover",
     [](ToolEnd& t) {
         t.lview->OnDrawPoint();
         t.Hover(t.P(5, 5));
     },
     false},
    {"rectangle drag",
     [](ToolEnd& t) {
         t.lview->OnDrawRectangle();
         t.Hover(t.P(0, 0));
         t.PressAt(t.P(0, 0));
         t.MoveTo(t.P(20, 10));
     },
     false},
    {"ellipse drag",
     [](ToolEnd& t) {
         t.lview->OnDrawEllipse();
         t.Hover(t.P(0, 0));
         t.PressAt(t.P(0, 0));
         t.MoveTo(t.P(20, 10));
     },
     false},
    {"polygon drag",
     [](ToolEnd& t) {
         t.lview->OnDrawPolygon();
         t.Hover(t.P(0, 20));
         t.PressAt(t.P(0, 20));
         t.MoveTo(t.P(40, 0));
     },
     false},
    {"line with 1 point",
     [](ToolEnd& t) {
         t.lview->OnDrawLine();
         t.Click(t.P(0, 0));
         t.Hover(t.P(12, 7));
     },
     true},
    {"line with 3 points",
     [](ToolEnd& t) {
         t.lview->OnDrawLine();
         t.Click(t.P(0, 0));
         t.Click(t.P(20, 0));
         t.Click(t.P(20, 15));
         t.Hover(t.P(5, 25));
     },
     true},
    {"curve mid-drag",
     [](ToolEnd& t) {
         t.lview->OnDrawCurve();
         // Two finished drags come first; the third is pressed and moved but not released, so both
         // the earlier points and a live drag are on screen.
         t.Drag(t.P(0, 0), t.P(0, 10));
         t.Drag(t.P(20, 0), t.P(25, 5));
         t.Hover(t.P(30, 10));
         t.PressAt(t.P(30, 10));
         t.MoveTo(t.P(35, 20));
     },
     true},
    {"arc after 1 click",
     [](ToolEnd& t) {
         t.lview->OnDrawArc();
         t.Click(t.P(0, 0));
         t.Hover(t.P(10, 3));
     },
     false},
    {"arc after 2 clicks",
     [](ToolEnd& t) {
         t.lview->OnDrawArc();
         t.Click(t.P(0, 0));
         t.Click(t.P(10, 0));
         t.Hover(t.P(3, 12));
     },
     false},
};

// A way to leave a gesture without finishing it; it must work from whichever tool is current.
struct Interruption
{
    const char* name;
    void (*run)(ToolEnd&);
};

const Interruption kInterruptions[] = {
    {"Space", [](ToolEnd& t) { t.Key(Qt::Key_Space); }},
    {"another Draw command",
     [](ToolEnd& t) {
         // Choosing the ellipse again while it is current would not be another command, so the
         // rectangle takes its place in that row.
         if (t.CurrentId() == ToolId::DrawEllipse)
             t.lview->OnDrawRectangle();
         else
             t.lview->OnDrawEllipse();
     }},
    {"Draw > Select", [](ToolEnd& t) { t.lview->OnDrawSelect(); }},
};

} // namespace

TEST_F(ToolEnd, InterruptedToolsLeaveAFreshRender)
{
    // Objects drawn by earlier combinations are not removed, so later ones run over a fuller
    // drawing; the trace names the pair that failed.
    for (const ToolSetup& s : kSetups)
        for (const Interruption& i : kInterruptions) {
            SCOPED_TRACE(std::string(s.name) + ", " + i.name);
            // Gives each combination the same starting tool, whatever the last one left behind.
            lview->OnDrawSelect();
            s.run(*this);
            i.run(*this);
            // A deep copy taken before the redraw; the redraw then supplies the reference picture,
            // and any pixel that differs was left over or lost by the interruption.
            const QImage shown = lview->GetBackBuffer().copy();
            lview->RedrawView();
            EXPECT_TRUE(shown == lview->GetBackBuffer()) << "debris or missing marks";
            EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
            EXPECT_EQ(doc->GetActionDepth(), 1);
            if (s.pathTool) {
                EXPECT_EQ(doc->GetEditState(), 0);
            }
        }
}
