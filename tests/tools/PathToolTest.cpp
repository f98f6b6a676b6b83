// The line, curve, polygon and arc tools: what each gesture adds to the job (nodes, kinds,
// records), that the new object is selected in the current pen with one undo step, and the
// gestures that add nothing.
#include "ToolFixture.h"

#include <tools/VX_ActionDrawArc.h>
#include <tools/VX_ActionDrawCurve.h>
#include <tools/VX_ActionDrawPolyline.h>

#include <VX_Bezier.h>
#include <VX_Ellipse.h>
#include <VX_Polygon.h>

#include <cmath>
#include <iterator>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

class PathTool : public ToolFixture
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
        doc->GetLayerManager().SetCurrentLayer(2);
    }

public:
    void CtrlHover(const QPoint& p)
    {
        Send(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, Qt::ControlModifier);
    }
    void RightClick(const QPoint& p)
    {
        Send(QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        Send(QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    }
    void DoubleClick(const QPoint& p)
    {
        Click(p);
        Send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        ReleaseAt(p);
    }
    VX_Entity* At(std::size_t i) const
    {
        return *std::next(doc->GetEntityList().begin(), static_cast<long>(i));
    }
    /// The only subpath of the last object of the order.
    const VX_BezierSegment* Last() const { return Subpath(doc->GetEntityList().size() - 1); }
    /// The only subpath of the path at index i of the order.
    const VX_BezierSegment* Subpath(std::size_t i) const
    {
        if (i >= doc->GetEntityList().size())
            return nullptr;
        auto* path = dynamic_cast<const VX_Bezier*>(At(i));
        return path && path->GetSize() == 1 ? path->GetAt(0) : nullptr;
    }
    static std::vector<VX_Point> Anchors(const VX_BezierSegment* s)
    {
        std::vector<VX_Point> out;
        for (const VX_BezierNode& n : s->GetNodes())
            out.push_back(n.m_anchor);
        return out;
    }
    /// The object is the only selected one, in pen 2, with scale grips.
    void ExpectSelectedNew(const VX_Entity* e)
    {
        EXPECT_EQ(doc->GetSelectionList(), VX_EntityList{const_cast<VX_Entity*>(e)});
        EXPECT_EQ(e->GetLayerID(), 2);
        EXPECT_EQ(doc->GetEditState(), 0);
    }
};

TEST_F(PathTool, LineOfStraightNodesWithARightAngleIsOneUndoStep)
{
    lview->OnDrawLine();
    ASSERT_EQ(CurrentId(), ToolId::DrawPolyline);
    EXPECT_EQ(doc->GetEditState(), 2);
    const std::size_t undos = Undos();
    Click(P(0, 0));
    Click(P(30, 0));
    CtrlHover(P(31, 20)); // Ctrl: the vertical through the last point is nearer
    PressAt(P(31, 20), Qt::ControlModifier);
    ReleaseAt(P(31, 20), Qt::ControlModifier);
    RightClick(P(50, 50));

    ASSERT_EQ(doc->GetEntityList().size(), 1u);
    const VX_BezierSegment* s = Subpath(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Anchors(s), (std::vector<VX_Point>{{0, 0, 0}, {30, 0, 0}, {30, 20, 0}}));
    for (const VX_BezierNode& n : s->GetNodes()) {
        EXPECT_EQ(n.m_in, n.m_anchor);
        EXPECT_EQ(n.m_out, n.m_anchor);
        EXPECT_EQ(n.m_state, VX_BezierNode::Cusp);
    }
    EXPECT_FALSE(s->IsClosed());
    ExpectSelectedNew(At(0));
    EXPECT_EQ(CurrentId(), ToolId::Select);
    EXPECT_EQ(Undos(), undos + 1);
    doc->Undo();
    EXPECT_TRUE(doc->GetEntityList().empty());
}

TEST_F(PathTool, LineEndings)
{
    struct Case
    {
        const char* name;
        void (*end)(PathTool&);
        std::size_t paths;
        bool closed;
        int tool; ///< current afterwards
    };
    const Case cases[] = {
        {"right button", [](PathTool& t) { t.RightClick(t.P(40, 40)); }, 1, false, ToolId::Select},
        {"Space", [](PathTool& t) { t.Key(Qt::Key_Space); }, 1, false, ToolId::Select},
        {"C closes", [](PathTool& t) { t.Key(Qt::Key_C); }, 1, true, ToolId::Select},
        {"double click: the tool stays", [](PathTool& t) { t.DoubleClick(t.P(10, 20)); }, 1, false,
         ToolId::DrawPolyline},
        {"Esc, Enter and Backspace do nothing",
         [](PathTool& t) {
             t.Key(Qt::Key_Escape);
             t.Key(Qt::Key_Return);
             t.Key(Qt::Key_Backspace);
             t.Key(Qt::Key_3);
         },
         0, false, ToolId::DrawPolyline},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lview->OnDrawLine();
        const std::size_t before = doc->GetEntityList().size();
        Click(P(0, 0));
        Click(P(10, 0));
        Click(P(10, 10));
        Hover(P(10, 20));
        c.end(*this);
        EXPECT_EQ(CurrentId(), c.tool);
        if (c.paths == 0) {
            auto* tool = dynamic_cast<VX_ActionDrawPolyline*>(doc->GetCurrentAction());
            ASSERT_NE(tool, nullptr);
            EXPECT_EQ(tool->GetClickCount(), 3) << "the line goes on";
            EXPECT_EQ(doc->GetEditState(), 2);
            RightClick(P(0, 0));
            continue;
        }
        ASSERT_EQ(doc->GetEntityList().size(), before + 1);
        const VX_BezierSegment* s = Last();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetSize(), 3 + (c.tool == ToolId::DrawPolyline ? 1 : 0));
        EXPECT_EQ(s->IsClosed(), c.closed);
        EXPECT_EQ(doc->GetEditState(), 0);
    }
}

TEST_F(PathTool, LineEdgeCases)
{
    lview->OnDrawLine();
    // One point leaves nothing.
    Click(P(0, 0));
    RightClick(P(0, 0));
    EXPECT_TRUE(doc->GetEntityList().empty());
    EXPECT_EQ(CurrentId(), ToolId::Select);

    // A double click ends a line and the next click starts another one.
    lview->OnDrawLine();
    Click(P(0, 0));
    DoubleClick(P(10, 0));
    Click(P(0, 10));
    Click(P(10, 10));
    RightClick(P(0, 0));
    ASSERT_EQ(doc->GetEntityList().size(), 2u);
    EXPECT_EQ(Anchors(Subpath(0)), (std::vector<VX_Point>{{0, 0, 0}, {10, 0, 0}}));
    EXPECT_EQ(Anchors(Subpath(1)), (std::vector<VX_Point>{{0, 10, 0}, {10, 10, 0}}));

    // A click on the last point without a move adds no piece of zero length.
    lview->OnDrawLine();
    Click(P(0, 0));
    Click(P(10, 0));
    PressAt(P(10, 0));
    ReleaseAt(P(10, 0));
    RightClick(P(0, 0));
    ASSERT_EQ(doc->GetEntityList().size(), 3u);
    EXPECT_EQ(Last()->GetSize(), 2);
}

TEST_F(PathTool, UndoMidLineAndAClickOnTheHiddenGrips)
{
    lview->OnDrawLine();
    const std::size_t undos = Undos();
    Click(P(0, 0));
    Click(P(30, 0));
    // Just outside the box's corner, where grip 1 would be: with no grips shown it adds a node.
    ASSERT_EQ(Tool()->HitTestGrip(P(33, 3).x(), P(33, 3).y()), -1);
    Click(P(33, 3));
    ASSERT_EQ(Subpath(0)->GetSize(), 3);
    EXPECT_EQ(CurrentId(), ToolId::DrawPolyline);

    doc->Undo(); // the line ends first, so the one step takes all of it
    EXPECT_TRUE(doc->GetEntityList().empty());
    EXPECT_EQ(Undos(), undos);
    Click(P(5, 5)); // starts a new line, appends to nothing
    EXPECT_TRUE(doc->GetEntityList().empty());
    Click(P(15, 5));
    ASSERT_EQ(doc->GetEntityList().size(), 1u);
    EXPECT_EQ(Anchors(Subpath(0)), (std::vector<VX_Point>{{5, 5, 0}, {15, 5, 0}}));
}

TEST_F(PathTool, DeleteOrCutMidLineEndsTheLineFirst)
{
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "delete");
        lview->OnDrawLine();
        Click(P(0, 0));
        Click(P(30, 0));
        Click(P(30, 20));
        ASSERT_EQ(doc->GetEntityList().size(), 1u);
        const std::size_t undos = Undos();
        if (cut)
            doc->CutSelection();
        else
            doc->DeleteSelection();
        EXPECT_TRUE(doc->GetEntityList().empty()) << "the line being drawn goes whole";
        Click(P(5, 5)); // a later click starts a new line, never appends to the removed one
        EXPECT_TRUE(doc->GetEntityList().empty());
        RightClick(P(5, 5));
        doc->Undo(); // one step brings back every node of the line
        ASSERT_EQ(doc->GetEntityList().size(), 1u);
        EXPECT_EQ(Undos(), undos);
        EXPECT_EQ(Anchors(Subpath(0)), (std::vector<VX_Point>{{0, 0, 0}, {30, 0, 0}, {30, 20, 0}}));
        doc->SelectAll();
        doc->DeleteSelection();
    }
}

TEST_F(PathTool, CurveNodesHandlesReeditAndClose)
{
    lview->OnDrawCurve();
    ASSERT_EQ(CurrentId(), ToolId::DrawCurve);
    const std::size_t undos = Undos();
    Drag(P(0, 0), P(0, 10)); // first node, handles pulled up
    EXPECT_TRUE(doc->GetEntityList().empty()) << "one node exists only in the tool";
    Drag(P(20, 0), P(20, 10));
    ASSERT_EQ(doc->GetEntityList().size(), 1u);
    const VX_BezierSegment* s = Subpath(0);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->GetSize(), 2);
    EXPECT_EQ(s->GetAt(0)->m_out, VX_Point(0, 10, 0));
    EXPECT_EQ(s->GetAt(0)->m_in, VX_Point(0, -10, 0));
    EXPECT_EQ(s->GetAt(1)->m_kind, VX_BezierNode::Cubic);
    EXPECT_EQ(s->GetAt(1)->m_state, VX_BezierNode::Symmetric);

    // A press on the current node collapses its handles; the release updates it.
    Hover(P(20, 0));
    PressAt(P(20, 0));
    ReleaseAt(P(20, 0));
    ASSERT_EQ(s->GetSize(), 2);
    EXPECT_EQ(s->GetAt(1)->m_in, VX_Point(20, 0, 0));
    EXPECT_EQ(s->GetAt(1)->m_out, VX_Point(20, 0, 0));
    // ... and a drag from there pulls them out again.
    Drag(P(20, 0), P(25, 0));
    ASSERT_EQ(s->GetSize(), 2);
    EXPECT_EQ(s->GetAt(1)->m_out, VX_Point(25, 0, 0));
    EXPECT_EQ(s->GetAt(1)->m_in, VX_Point(15, 0, 0));

    Drag(P(40, 0), P(40, 0));
    ASSERT_EQ(s->GetSize(), 3);
    EXPECT_EQ(s->GetAt(2)->m_kind, VX_BezierNode::Cubic) << "the node before has handles";
    EXPECT_EQ(Undos(), undos + 1);

    Key(Qt::Key_C);
    EXPECT_TRUE(s->IsClosed());
    EXPECT_EQ(s->GetAt(0)->m_kind, VX_BezierNode::Cubic) << "the first node has handles";
    EXPECT_EQ(CurrentId(), ToolId::Select);
    ExpectSelectedNew(At(0));
    doc->Undo();
    EXPECT_TRUE(doc->GetEntityList().empty());
}

TEST_F(PathTool, CurveOfClicksIsStraight)
{
    lview->OnDrawCurve();
    Drag(P(0, 0), P(0, 0));
    Drag(P(10, 0), P(10, 0));
    Drag(P(10, 10), P(10, 10));
    Key(Qt::Key_C);
    const VX_BezierSegment* s = Subpath(0);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->GetSize(), 3);
    for (const VX_BezierNode& n : s->GetNodes())
        EXPECT_EQ(n.m_kind, VX_BezierNode::Straight);
    EXPECT_TRUE(s->IsClosed());

    // One node and the right button: nothing.
    lview->OnDrawCurve();
    Drag(P(0, 0), P(5, 0));
    RightClick(P(0, 0));
    EXPECT_EQ(doc->GetEntityList().size(), 1u);
    EXPECT_EQ(CurrentId(), ToolId::Select);
}

TEST_F(PathTool, PolygonFromItsBox)
{
    struct Case
    {
        const char* name;
        VX_Point from, to;
        Qt::KeyboardModifiers mods;
        double startAngle, hw, hh;
        VX_Point centre;
    };
    const Case cases[] = {
        {"press above the release", {0, 20}, {40, 0}, Qt::NoModifier, kPi / 2, 20, 10, {20, 10}},
        {"press below the release", {0, 0}, {40, 20}, Qt::NoModifier, 3 * kPi / 2, 20, 10, {20, 10}},
        {"Ctrl: in a square", {0, 20}, {40, 0}, Qt::ControlModifier, kPi / 2, 20, 20, {20, 0}},
    };
    lview->OnDrawPolygon();
    ASSERT_EQ(CurrentId(), ToolId::DrawPolygon);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t count = doc->GetEntityList().size(), undos = Undos();
        Drag(P(c.from.x, c.from.y), P(c.to.x, c.to.y), c.mods);
        ASSERT_EQ(doc->GetEntityList().size(), count + 1);
        EXPECT_EQ(Undos(), undos + 1);
        auto* p = dynamic_cast<VX_Polygon*>(doc->GetEntityList().back());
        ASSERT_NE(p, nullptr);
        ExpectSelectedNew(p);
        ASSERT_EQ(p->GetEdgeNum(), 5);
        for (int i = 0; i < 5; ++i) {
            const double a = c.startAngle + 2 * kPi * i / 5;
            EXPECT_NEAR(p->GetVertex(i).x, c.centre.x + c.hw * std::cos(a), 1e-9) << i;
            EXPECT_NEAR(p->GetVertex(i).y, c.centre.y + c.hh * std::sin(a), 1e-9) << i;
        }
    }
    EXPECT_EQ(CurrentId(), ToolId::DrawPolygon);
}

TEST_F(PathTool, ArcFromThreeClicks)
{
    lview->OnDrawArc();
    ASSERT_EQ(CurrentId(), ToolId::DrawArc);
    const std::size_t undos = Undos();
    Click(P(0, 0));
    Click(P(10, 0));
    Click(P(0, 20)); // only its direction counts
    ASSERT_EQ(doc->GetEntityList().size(), 1u);
    auto* e = dynamic_cast<VX_Ellipse*>(At(0));
    ASSERT_NE(e, nullptr);
    ExpectSelectedNew(e);
    EXPECT_EQ(Undos(), undos + 1);
    const EllipseData d = e->GetLocalData();
    EXPECT_DOUBLE_EQ(d.m_a, 10.0);
    EXPECT_DOUBLE_EQ(d.m_b, 10.0);
    double start = 0, end = 0;
    e->GetSEAngle(start, end);
    EXPECT_NEAR(start, 0.0, 1e-12);
    EXPECT_NEAR(end, kPi / 2, 1e-12);
    EXPECT_EQ(e->GetCenter(), VX_Point(0, 0, 0));

    // An end click on the start ray: the full circle.
    Click(P(30, 0));
    Click(P(35, 0));
    Click(P(40, 0));
    ASSERT_EQ(doc->GetEntityList().size(), 2u);
    EXPECT_TRUE(dynamic_cast<VX_Ellipse*>(At(1))->IsFull());

    // An end click on the centre: nothing, and the tool waits for a new centre.
    Click(P(50, 0));
    Click(P(60, 0));
    Click(P(50, 0));
    EXPECT_EQ(doc->GetEntityList().size(), 2u);
    EXPECT_EQ(dynamic_cast<VX_ActionDrawArc*>(doc->GetCurrentAction())->GetState(),
              VX_ActionDrawArc::State::WaitCentre);
}

} // namespace
