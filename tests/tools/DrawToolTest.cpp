// The shape tools: a point, rectangle, square, ellipse and circle drawn with the mouse appear
// in the current pen, last in the order, selected, and go again with one undo; degenerate
// drags create nothing.
#include "ToolFixture.h"

#include <tools/VX_ActionDrawBox.h>

#include <VX_Dot.h>
#include <VX_Ellipse.h>

namespace {

class DrawTool : public ToolFixture
{
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        // A 1 mm grid within reach of every pixel makes the drawn coordinates exact.
        SetGrid(1.0);
        lview->SetSnapToGrid(1);
        doc->GetLayerManager().SetCurrentLayer(3);
    }
    /// The one object the gesture added: last in the order, the only one selected, in pen 3,
    /// with one undo step that takes it out again.
    template <class T> T* Added(std::size_t countBefore, std::size_t undosBefore)
    {
        EXPECT_EQ(doc->GetEntityList().size(), countBefore + 1);
        EXPECT_EQ(Undos(), undosBefore + 1);
        if (doc->GetEntityList().size() != countBefore + 1)
            return nullptr;
        VX_Entity* e = doc->GetEntityList().back();
        EXPECT_EQ(doc->GetSelectionList(), VX_EntityList{e});
        EXPECT_EQ(e->GetLayerID(), 3);
        EXPECT_EQ(doc->GetEditState(), 0);
        return dynamic_cast<T*>(e);
    }
};

TEST_F(DrawTool, RectangleAndSquare)
{
    struct Case
    {
        const char* name;
        Qt::KeyboardModifiers mods;
        VX_Point from, to;
        VX_Rect box;
    };
    const Case cases[] = {
        {"rectangle", Qt::NoModifier, {10, 10}, {30, 15}, {10, 30, 10, 15}},
        {"dragged backwards", Qt::NoModifier, {30, 15}, {10, 10}, {10, 30, 10, 15}},
        {"square: the larger extent wins, y keeps its direction",
         Qt::ControlModifier,
         {10, 10},
         {30, 15},
         {10, 30, 10, 30}},
    };
    lview->OnDrawRectangle();
    ASSERT_EQ(CurrentId(), ToolId::DrawRectangle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t count = doc->GetEntityList().size(), undos = Undos();
        Drag(P(c.from.x, c.from.y), P(c.to.x, c.to.y), c.mods);
        auto* r = Added<VX_Rectangle>(count, undos);
        ASSERT_NE(r, nullptr);
        const VX_Rect b = Box(r);
        EXPECT_DOUBLE_EQ(b.xmin, c.box.xmin);
        EXPECT_DOUBLE_EQ(b.xmax, c.box.xmax);
        EXPECT_DOUBLE_EQ(b.ymin, c.box.ymin);
        EXPECT_DOUBLE_EQ(b.ymax, c.box.ymax);
        EXPECT_EQ(CurrentId(), ToolId::DrawRectangle) << "the tool stays for the next object";
    }
    const std::size_t count = doc->GetEntityList().size();
    doc->Undo();
    EXPECT_EQ(doc->GetEntityList().size(), count - 1);
}

TEST_F(DrawTool, DegenerateDragsCreateNothing)
{
    lview->OnDrawEllipse();
    const std::size_t undos = Undos();
    Drag(P(10, 10), P(10, 10));                      // a click
    Drag(P(10, 10), P(30, 10));                      // no height
    Drag(P(10, 10), P(10, 40), Qt::ControlModifier); // no width, even as a circle
    EXPECT_TRUE(doc->GetEntityList().empty());
    EXPECT_EQ(Undos(), undos);
    EXPECT_EQ(dynamic_cast<VX_ActionDrawBox*>(doc->GetCurrentAction())->GetPhase(),
              VX_ActionDrawBox::Phase::Idle);
}

TEST_F(DrawTool, EllipseAndCircle)
{
    lview->OnDrawEllipse();
    Drag(P(0, 0), P(40, 20));
    auto* e = Added<VX_Ellipse>(0, Undos() - 1);
    ASSERT_NE(e, nullptr);
    const EllipseData d = e->GetLocalData();
    EXPECT_DOUBLE_EQ(e->GetCenter().x, 20.0);
    EXPECT_DOUBLE_EQ(e->GetCenter().y, 10.0);
    EXPECT_DOUBLE_EQ(d.m_a, 20.0);
    EXPECT_DOUBLE_EQ(d.m_b, 10.0);
    EXPECT_EQ(d.m_kind, 0);
    EXPECT_TRUE(e->IsFull());

    Drag(P(0, 0), P(40, 20), Qt::ControlModifier);
    const EllipseData circle = dynamic_cast<VX_Ellipse*>(doc->GetEntityList().back())->GetLocalData();
    EXPECT_DOUBLE_EQ(circle.m_a, 20.0);
    EXPECT_DOUBLE_EQ(circle.m_b, 20.0);
}

TEST_F(DrawTool, PointsOnTheGridAndOnEndPoints)
{
    lview->OnDrawPoint();
    ASSERT_EQ(CurrentId(), ToolId::DrawDot);
    const std::size_t undos = Undos();
    Click(P(12.2, 6.8));
    auto* dot = Added<VX_Dot>(0, undos);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->GetPosition(), VX_Point(12, 7, 0));

    // Without the grid a click near a corner lands on it exactly.
    lview->SetSnapToGrid(0);
    lview->SetSnapToObjects(1);
    VX_Rectangle* r = AddRect(0.25, 0.25, 10, 5);
    Click(P(0.5, 0.5));
    EXPECT_EQ(dynamic_cast<VX_Dot*>(doc->GetEntityList().back())->GetPosition(), VX_Point(0.25, 0.25, 0));
    (void)r;

    // The right button hands over to the Select tool.
    Send(QEvent::MouseButtonPress, P(50, 50), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(CurrentId(), ToolId::Select);
    EXPECT_EQ(doc->GetActionDepth(), 1);
}

TEST_F(DrawTool, SquareConstraintTable)
{
    struct Case
    {
        int cx, cy, ex, ey;
    };
    // From (0, 0): the larger extent wins; equal extents or a zero extent stay.
    const Case cases[] = {{20, 5, 20, 20}, {-20, 5, -20, 20}, {5, -20, 20, -20}, {-5, -20, -20, -20},
                          {7, 7, 7, 7},    {20, 0, 20, 0},    {0, 9, 0, 9}};
    for (const Case& c : cases) {
        int x = c.cx, y = c.cy;
        VX_ActionDrawBox::ApplySquare(0, 0, x, y);
        EXPECT_EQ(x, c.ex) << c.cx << "," << c.cy;
        EXPECT_EQ(y, c.ey) << c.cx << "," << c.cy;
    }
}

} // namespace
