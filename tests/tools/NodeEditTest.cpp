// Node editing as the user does it: editor choice, one undo step per gesture and command, the bar.
#include "ToolFixture.h"

#include <document/DocumentIds.h>
#include <resources/Cursors.h>
#include <resources/FrameIds.h>
#include <resources/Resource.h>
#include <tools/VX_ActionEditNode.h>
#include <tools/VX_ActionEditShape.h>

#include <CmdUI.h>
#include <VX_Bezier.h>
#include <VX_Ellipse.h>
#include <VX_Polygon.h>
#include <VX_Rectangle.h>

#include <QMenu>

#include <cmath>

namespace {

using N = VX_BezierNode;

// Plays mouse gestures, keys and commands against the node editor and the point editors, and
// checks the edited object, the undo count, the tool in use and the node bar. The node editor
// changes a working path of its own; a gesture or command then commits to the document's path as
// one undo step. Tests therefore select nodes on the working path and read results from the
// document's. An undo or an outside change reloads the working path, so its nodes have to be
// fetched again after that.
class NodeEdit : public ToolFixture
{
protected:
    /// A registered straight path through the points (unselected).
    VX_Bezier* AddPath(std::vector<VX_Point> points, bool closed = false)
    {
        std::vector<N> nodes;
        for (const VX_Point& p : points)
            nodes.emplace_back(p);
        // The path takes over the segment, and the registration below hands the path to the
        // document, so tests keep plain pointers and delete nothing.
        auto* path = new VX_Bezier(std::make_unique<VX_BezierSegment>(nodes, closed));
        doc->RegisterNewEntity(path, 45); // the pool owns it
        ClearSel();
        return path;
    }
    // Open in spite of its shape: four nodes and three pieces, with none between (0, 20) and (0,
    // 0). Node 0 is therefore an end with no piece before it.
    VX_Bezier* Square() { return AddPath({{0, 0}, {20, 0}, {20, 20}, {0, 20}}); }
    /// Draw > Node edit on the object.
    VX_ActionEditNode* EditNodes(VX_Entity* e)
    {
        Select({e});
        EXPECT_TRUE(lview->OnCmdMsg(ID_DRAW_NODE_EDIT));
        return Editor();
    }
    // Null whenever another tool is current, which tests also use to tell that the node editor is
    // still there.
    VX_ActionEditNode* Editor() const { return dynamic_cast<VX_ActionEditNode*>(doc->GetCurrentAction()); }
    // Needs the node editor to be current, as the result of Editor() is used unchecked. The node
    // belongs to the working path, not to the document's.
    VX_BezierNode* WorkNode(int s, int i) const { return Editor()->GetWorkingPath()->GetAt(s)->GetAt(i); }
    // Asks the view the way a menu or button does, so it covers the greying and not only the
    // editor's own state.
    bool Enabled(unsigned id) const
    {
        CCmdUI ui(id);
        lview->OnUpdateCmdMsg(ui);
        return ui.m_enabled;
    }
    bool BarShown() const
    {
        auto* main = dynamic_cast<CMainFrame*>(theApp.GetMainWnd());
        return main && main->IsControlBarVisible(ID_BAR_NODE_EDIT);
    }
    // Follows Qt's order for a double click: press, release, then a double-click event in place of
    // the second press, then its release. The first click therefore acts on the selection before
    // the double click does.
    void DoubleClick(const QPoint& p)
    {
        Click(p);
        Send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        ReleaseAt(p);
    }
    // Lists the anchors of all segments one after another. Handles and the borders between
    // segments do not show, so equal lists do not prove equal curves.
    static std::vector<VX_Point> Anchors(const VX_Bezier* path)
    {
        std::vector<VX_Point> out;
        for (int s = 0; s < path->GetSize(); ++s)
            for (const N& n : path->GetAt(s)->GetNodes())
                out.push_back(n.m_anchor);
        return out;
    }
    // Gives the largest distance from a point of a's outline to b's. It works one way only: a
    // stretch of b that a lacks goes unnoticed. An a without points gives 0, a b without any gives
    // 1e9.
    static double Distance(const VX_Entity& a, const VX_Entity& b)
    {
        VX_PolylineList la, lb;
        a.GetEntityPath(la, 1e-4);
        b.GetEntityPath(lb, 1e-4);
        double worst = 0;
        for (const VX_Polyline& pa : la)
            for (const VX_Point& p : pa.Points()) {
                double best = 1e9;
                for (const VX_Polyline& pb : lb)
                    best = std::min(best, pb.NearestPoint(p, nullptr, nullptr, nullptr));
                worst = std::max(worst, best);
            }
        return worst;
    }
};

TEST_F(NodeEdit, FactoryGivesEachKindItsEditorAndLockedObjectsThePickTool)
{
    VX_Bezier* path = Square();
    VX_Rectangle* rect = AddRect(40, 0);
    VX_Bezier* locked = AddPath({{0, 40}, {10, 40}});
    locked->SetLock(true);
    const struct
    {
        VX_Entity* target;
        int tool;
    } cases[] = {{path, ToolId::EditNode},
                 {rect, ToolId::EditRectangle},
                 {locked, ToolId::NodeEdit},
                 {nullptr, ToolId::NodeEdit}};
    // The request asks for NodeEdit each time; the target decides which tool really starts. A
    // locked path and no target both end in the pick tool.
    for (const auto& c : cases) {
        ToolRequest r;
        r.toolId = ToolId::NodeEdit;
        r.target = c.target;
        lview->SetTool(&r, true);
        EXPECT_EQ(CurrentId(), c.tool);
        EXPECT_EQ(doc->GetEditState(), 2);
        // The bar shows exactly while the node editor is current.
        EXPECT_EQ(BarShown(), c.tool == ToolId::EditNode);
        // An editor selects its target by itself, as nothing here selects it beforehand. The pick
        // tool's selection is left unchecked.
        if (c.tool != ToolId::NodeEdit) {
            ASSERT_EQ(doc->GetSelectedCount(), 1);
            EXPECT_EQ(doc->GetSelectionList().front(), c.target);
        }
    }
    // Draw > Node edit on several objects keeps the first; Space returns to Select.
    Select({path, rect});
    ASSERT_TRUE(lview->OnCmdMsg(ID_DRAW_NODE_EDIT));
    EXPECT_EQ(CurrentId(), ToolId::EditNode);
    EXPECT_EQ(doc->GetSelectedCount(), 1);
    EXPECT_TRUE(BarShown());
    Key(Qt::Key_Space);
    EXPECT_EQ(CurrentId(), ToolId::Select);
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(doc->GetEditState(), 0);
    // The pick tool starts the editor of a clicked object; a group or empty space gives nothing.
    ToolRequest pick;
    pick.toolId = ToolId::NodeEdit;
    lview->SetTool(&pick, true);
    // A point on the lower edge of the rectangle that starts at (40, 0).
    Click(P(45, 0));
    EXPECT_EQ(CurrentId(), ToolId::EditRectangle);
}

TEST_F(NodeEdit, DragsAreOneUndoStepAndAClickSelectsOnly)
{
    VX_Bezier* path = Square();
    ASSERT_NE(EditNodes(path), nullptr);
    const std::size_t undos = Undos();
    Click(P(20, 0));
    ASSERT_EQ(Editor()->GetSelectedNodes().size(), 1u);
    EXPECT_EQ(Undos(), undos); // a click changes nothing
    // Moves node 1 by (5, -5).
    Drag(P(20, 0), P(25, -5));
    EXPECT_EQ(Undos(), undos + 1);
    EXPECT_EQ(path->GetAt(0)->GetAt(1)->m_anchor, VX_Point(25, -5));
    EXPECT_EQ(CurrentId(), ToolId::EditNode);
    // Shift-click adds a node; dragging one of them moves both by the pointer's displacement.
    Click(P(20, 20), Qt::ShiftModifier);
    ASSERT_EQ(Editor()->GetSelectedNodes().size(), 2u);
    // The pointer moves by (2, 2), so the node under it goes to (22, 22) and the other selected
    // one from (25, -5) to (27, -3).
    Drag(P(20, 20), P(22, 22));
    EXPECT_EQ(path->GetAt(0)->GetAt(1)->m_anchor, VX_Point(27, -3));
    EXPECT_EQ(path->GetAt(0)->GetAt(2)->m_anchor, VX_Point(22, 22));
    // Shift-click on one of several removes it; on the only one empties the selection.
    Click(P(22, 22), Qt::ShiftModifier);
    EXPECT_EQ(Editor()->GetSelectedNodes().size(), 1u);
    Click(P(27, -3), Qt::ShiftModifier);
    EXPECT_TRUE(Editor()->GetSelectedNodes().empty());
    // A band picks the nodes inside it.
    Drag(P(-5, 15), P(30, 25));
    // The band covers x -5 to 30 and y 15 to 25: the nodes at (22, 22) and (0, 20) lie inside,
    // those at (0, 0) and (27, -3) do not.
    EXPECT_EQ(Editor()->GetSelectedNodes().size(), 2u);
    // Undo steps back exactly, with the editor current on a fresh copy of the same object.
    doc->OnCmdMsg(ID_EDIT_UNDO);
    // Only the two drags made steps, not the clicks or the band, so the first undo takes back the
    // second drag and the next one the first.
    EXPECT_EQ(path->GetAt(0)->GetAt(1)->m_anchor, VX_Point(25, -5));
    EXPECT_EQ(CurrentId(), ToolId::EditNode);
    EXPECT_TRUE(path->IsSelected());
    EXPECT_EQ(Anchors(Editor()->GetWorkingPath()), Anchors(path));
    doc->OnCmdMsg(ID_EDIT_UNDO);
    EXPECT_EQ(path->GetAt(0)->GetAt(1)->m_anchor, VX_Point(20, 0));
    doc->OnCmdMsg(ID_EDIT_REDO);
    EXPECT_EQ(path->GetAt(0)->GetAt(1)->m_anchor, VX_Point(25, -5));
    EXPECT_EQ(CurrentId(), ToolId::EditNode);
}

TEST_F(NodeEdit, ADragAfterSelectAllRecordsThePathAlone)
{
    VX_Bezier* path = Square();
    VX_Rectangle* rect = AddRect(40, 0);
    EditNodes(path);
    // Selects the rectangle along with the path while the editor stays open on the path alone.
    doc->SelectAll();
    ASSERT_EQ(doc->GetSelectedCount(), 2);
    Drag(P(20, 0), P(24, 0));
    EXPECT_EQ(path->GetAt(0)->GetAt(1)->m_anchor, VX_Point(24, 0));
    const VX_Rect before = Box(rect);
    doc->OnCmdMsg(ID_EDIT_UNDO);
    EXPECT_EQ(path->GetAt(0)->GetAt(1)->m_anchor, VX_Point(20, 0));
    EXPECT_EQ(Box(rect).xmin, before.xmin);
    // The undo brings back the selection of its step. Had the rectangle been recorded too, it
    // would be selected again here.
    EXPECT_FALSE(rect->IsSelected());
}

TEST_F(NodeEdit, CommandStateFollowsTheSelectedNodes)
{
    VX_Bezier* open = Square();
    VX_Bezier* closed = AddPath({{0, 50}, {20, 50}, {20, 70}}, true);
    VX_Bezier* two = AddPath({{50, 0}, {60, 0}, {70, 0}});
    // Gives this path two segments, and so four ends, for the last row.
    two->AddSegmentToBezier(std::make_unique<VX_BezierSegment>(std::vector<N>{N({50, 20}), N({60, 20})}));
    using E = VX_ActionEditNode;
    const struct
    {
        const char* name;
        VX_Bezier* path;
        // Pairs of segment index and node index, looked up in the working path once the editor is
        // open.
        std::vector<std::pair<int, int>> nodes;
        int state;
    } cases[] = {
        {"nothing", open, {}, E::CanReverse | E::CanClose},
        {"first of open",
         open,
         {{0, 0}},
         E::CanDelete | E::CanSmooth | E::CanSymmetric | E::CanReverse | E::CanClose},
        {"inner",
         open,
         {{0, 1}},
         E::CanAdd | E::CanDelete | E::CanSmooth | E::CanSymmetric | E::CanToCurve | E::CanSplit |
             E::CanReverse | E::CanClose},
        {"first of closed",
         closed,
         {{0, 0}},
         E::CanAdd | E::CanDelete | E::CanSmooth | E::CanSymmetric | E::CanToCurve | E::CanSplit |
             E::CanReverse},
        {"both ends",
         open,
         {{0, 0}, {0, 3}},
         E::CanAdd | E::CanDelete | E::CanAlign | E::CanConnect | E::CanToCurve | E::CanSmooth |
             E::CanSymmetric | E::CanReverse | E::CanClose},
        {"three ends",
         two,
         {{0, 0}, {1, 0}, {1, 1}},
         E::CanAdd | E::CanDelete | E::CanAlign | E::CanToCurve | E::CanSmooth | E::CanSymmetric |
             E::CanReverse | E::CanClose},
    };
    // Adding, curving and splitting need a piece that ends at a selected node, so the first node
    // of an open path lacks them and the first node of a closed one has them. In "both ends" node
    // 3 supplies that piece for adding and curving. Connecting is offered for the two ends but not
    // for three, and closing only on a path that is still open.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditNodes(c.path);
        std::vector<N*> nodes;
        for (auto [s, i] : c.nodes)
            nodes.push_back(WorkNode(s, i));
        Editor()->SelectNodes(nodes);
        EXPECT_EQ(Editor()->GetCommandState(), c.state);
        // The same bit must reach the command's enabled state.
        EXPECT_EQ(Enabled(ID_NODE_CONNECT), (c.state & E::CanConnect) != 0);
    }
    Key(Qt::Key_Space);
    EXPECT_FALSE(Enabled(ID_NODE_REVERSE)); // no node editor: greyed
}

TEST_F(NodeEdit, ToCurveSplitAndConnectKeepTheShapeWithOneStepEach)
{
    VX_Bezier* path = Square();
    EditNodes(path);
    const std::unique_ptr<VX_Entity> before = path->Clone();
    Click(P(20, 20));
    // Each check below raises this count before comparing, so every command or drag has to add
    // exactly one step.
    std::size_t undos = Undos();
    ASSERT_TRUE(lview->OnCmdMsg(ID_NODE_TO_CURVE));
    EXPECT_EQ(Undos(), ++undos);
    const N* n = path->GetAt(0)->GetAt(2);
    EXPECT_EQ(n->m_kind, N::Cubic);
    // The straight piece from (20, 0) to (20, 20) gets its handles at the thirds, y 6.67 and
    // 13.33, which keeps the curve on the old line.
    EXPECT_NEAR(path->GetAt(0)->GetAt(1)->m_out.y, 20.0 / 3, 1e-12);
    EXPECT_NEAR(n->m_in.y, 40.0 / 3, 1e-12);
    EXPECT_LE(Distance(*path, *before), 1e-6);
    // Its incoming handle, dragged, bows the segment.
    const QPoint handle = P(20, 40.0 / 3);
    Drag(handle, P(26, 40.0 / 3));
    EXPECT_EQ(Undos(), ++undos);
    // Pulling one handle 6 mm sideways moves the curve by at most 4/9 of that, about 2.67 mm, well
    // over the 1 mm asked for.
    EXPECT_GT(Distance(*path, *before), 1.0);
    // Relies on node 2 still being selected after its handle was dragged. The split leaves two
    // ends lying on the same point.
    ASSERT_TRUE(lview->OnCmdMsg(ID_NODE_SPLIT));
    EXPECT_EQ(Undos(), ++undos);
    EXPECT_EQ(path->GetSize(), 2);
    // Starts and ends clear of the nodes, so that it draws a band and moves nothing.
    Drag(P(15, 15), P(25, 25)); // a band round both ends
    ASSERT_EQ(Editor()->GetSelectedNodes().size(), 2u);
    EXPECT_TRUE(Enabled(ID_NODE_CONNECT));
    ASSERT_TRUE(lview->OnCmdMsg(ID_NODE_CONNECT));
    EXPECT_EQ(Undos(), ++undos);
    EXPECT_EQ(path->GetSize(), 1);
    // The two joined ends become one node, so the five nodes of the split path are four again.
    EXPECT_EQ(path->GetAt(0)->GetSize(), 4);
}

TEST_F(NodeEdit, AddDeleteAndTheCurveMark)
{
    VX_Bezier* path = Square();
    EditNodes(path);
    // A click on the curve marks it; a double click there inserts a node.
    Click(P(10, 0));
    EXPECT_TRUE(Editor()->IsCurvePointMarked());
    EXPECT_EQ(Editor()->GetCommandState() & VX_ActionEditNode::CanAdd, VX_ActionEditNode::CanAdd);
    // Sent without the helper, because the click that marked the curve already served as the first
    // half of the double click.
    Send(QEvent::MouseButtonDblClick, P(10, 0), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    ReleaseAt(P(10, 0));
    ASSERT_EQ(path->GetAt(0)->GetSize(), 5);
    EXPECT_NEAR(path->GetAt(0)->GetAt(1)->m_anchor.x, 10.0, 0.5);
    // Two inner nodes: a node before each, four selected.
    Editor()->SelectNodes({WorkNode(0, 2), WorkNode(0, 3)});
    // The selected nodes are (20, 0) and (20, 20). Two new nodes take the count from 5 to 7, and
    // new and old ones are selected together.
    ASSERT_TRUE(lview->OnCmdMsg(ID_NODE_ADD));
    EXPECT_EQ(path->GetAt(0)->GetSize(), 7);
    EXPECT_EQ(Editor()->GetSelectedNodes().size(), 4u);
    // A double click on a node deletes the selected nodes, all four.
    DoubleClick(P(20, 20));
    // 7 less the four selected leaves 3. The first click of the double click must keep the whole
    // selection, or only one node would go.
    EXPECT_EQ(path->GetAt(0)->GetSize(), 3);
    // Deleting every node deletes the object (undoable); the pick tool takes over.
    std::vector<N*> all;
    for (int i = 0; i < Editor()->GetWorkingPath()->GetAt(0)->GetSize(); ++i)
        all.push_back(WorkNode(0, i));
    // The node pointers come from the working path as it is after the last delete; ones fetched
    // earlier could be out of date.
    Editor()->SelectNodes(all);
    ASSERT_TRUE(lview->OnCmdMsg(ID_NODE_DELETE));
    EXPECT_TRUE(doc->GetEntityList().empty());
    EXPECT_EQ(CurrentId(), ToolId::NodeEdit);
    doc->OnCmdMsg(ID_EDIT_UNDO);
    EXPECT_EQ(doc->GetEntityList().size(), 1u);
}

TEST_F(NodeEdit, APressOnAStraightSegmentChangesNothingButTheReleaseCommits)
{
    VX_Bezier* path = Square();
    EditNodes(path);
    const std::vector<VX_Point> before = Anchors(path);
    const std::size_t undos = Undos();
    // The middle of the straight piece from (0, 0) to (20, 0). The pull leaves every anchor where
    // it was, yet the release still records a step.
    Drag(P(10, 0), P(10, 5));
    EXPECT_EQ(Anchors(path), before);
    EXPECT_EQ(Undos(), undos + 1);
}

TEST_F(NodeEdit, MenuIsGreyAtOperatorLevelAndRunsTheChosenCommand)
{
    VX_Bezier* path = Square();
    EditNodes(path);
    Click(P(20, 0));
    std::vector<bool> enabled;
    unsigned answer = ID_NODE_TO_CURVE;
    // Stands in for showing the menu: it notes which entries are enabled and returns the chosen
    // command. It refers to locals of this test, so it is taken out again before they go.
    NodeMenuAnswerer() = [&](QMenu* menu) {
        enabled.clear();
        for (QAction* a : menu->actions())
            enabled.push_back(a->isEnabled());
        return answer;
    };
    for (int level : {0, 2}) {
        GetApp().m_userLevel = level;
        Send(QEvent::MouseButtonPress, P(20, 0), Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        // The menu is asked for from the event queue and not within the press, so the answer is
        // only there after this call.
        QCoreApplication::processEvents();
        ASSERT_EQ(enabled.size(), 14u);
        // At level 0 all 14 entries are grey, at level 2 ten can be chosen.
        EXPECT_EQ(std::count(enabled.begin(), enabled.end(), true), level == 0 ? 0 : 10);
    }
    NodeMenuAnswerer() = nullptr;
    EXPECT_EQ(path->GetAt(0)->GetAt(1)->m_kind, N::Cubic); // run at level 2 only
}

TEST_F(NodeEdit, PointEditorsCommitEachRelease)
{
    VX_Rectangle* rect = AddRect(0, 0, 20, 10);
    Select({rect});
    ASSERT_TRUE(lview->OnCmdMsg(ID_DRAW_NODE_EDIT));
    ASSERT_EQ(CurrentId(), ToolId::EditRectangle);
    std::size_t undos = Undos();
    Click(P(20, 10)); // a release after a grab commits even without movement
    EXPECT_EQ(Undos(), ++undos);
    Drag(P(20, 10), P(25, 15));
    EXPECT_EQ(Undos(), ++undos);
    EXPECT_NEAR(Box(rect).xmax, 25, 1e-6);
    EXPECT_NEAR(Box(rect).ymax, 15, 1e-6);
    EXPECT_EQ(CurrentId(), ToolId::EditRectangle);
    // Takes back the drag only, so the corner returns to x 20.
    doc->OnCmdMsg(ID_EDIT_UNDO);
    EXPECT_NEAR(Box(rect).xmax, 20, 1e-6);
    // A press on a group (no editor of its own) gives the pick tool.
    VX_Rectangle* a = AddRect(60, 0);
    VX_Rectangle* b = AddRect(80, 0);
    Select({a, b});
    doc->GroupSelection();
    ClearSel();
    // The point editor of another object has to be running, so that the press on the group is
    // handled by it.
    Select({rect});
    ASSERT_TRUE(lview->OnCmdMsg(ID_DRAW_NODE_EDIT));
    Click(P(60, 2.5));
    EXPECT_EQ(CurrentId(), ToolId::NodeEdit);
}

TEST_F(NodeEdit, ArcEndSnapsToTheGridAndPolygonVertexMoves)
{
    SetGrid(1.0);
    lview->SetSnapToGrid(1);
    EllipseData ed;
    ed.m_kind = 2;
    ed.m_a = ed.m_b = 10;
    ed.m_start = 0;
    ed.m_end = 1.5;
    auto* arc = new VX_Ellipse(ed);
    doc->RegisterNewEntity(arc, 45);
    ClearSel();
    ASSERT_EQ(arc->GetType(), EntityType::EllipseArc);
    Select({arc});
    ASSERT_TRUE(lview->OnCmdMsg(ID_DRAW_NODE_EDIT));
    ASSERT_EQ(CurrentId(), ToolId::EditEllipse);
    std::size_t undos = Undos();
    // Drags the arc's start, at (10, 0). The nearest grid point to (6.2, 7.2) is (6, 7), which
    // lies off the circle of radius 10, so the arc has to change its size to reach it.
    Drag(P(10, 0), P(6.2, 7.2));
    EXPECT_EQ(Undos(), ++undos);
    VX_Point head;
    ASSERT_TRUE(arc->GetEntityHead(head));
    // The end lies on the grid point (6, 7) itself, not only on its ray.
    EXPECT_NEAR(head.x, 6.0, 1e-9);
    EXPECT_NEAR(head.y, 7.0, 1e-9);
    // Without a snap the end only turns along the arc, whose size stays.
    lview->SetSnapToGrid(0);
    // About 9.22, the distance of (6, 7) from the centre. The next drag must keep it although the
    // pointer comes as near as 3.
    const double radius = std::hypot(6.0, 7.0);
    Drag(P(6, 7), P(0, -3));
    ASSERT_TRUE(arc->GetEntityHead(head));
    // (0, -3) lies straight below the centre, so the end must face -90 degrees. The angle comes
    // from a pixel and gets a wider tolerance than the radius.
    EXPECT_NEAR(std::atan2(head.y, head.x), -M_PI / 2, 1e-2);
    EXPECT_NEAR(std::hypot(head.x, head.y), radius, 1e-9);
    PolygonData pd;
    pd.m_halfWidth = pd.m_halfHeight = 10;
    pd.m_centre = VX_Point(50, 0);
    auto* polygon = new VX_Polygon(pd);
    doc->RegisterNewEntity(polygon, 45);
    ClearSel();
    Select({polygon});
    ASSERT_TRUE(lview->OnCmdMsg(ID_DRAW_NODE_EDIT));
    ASSERT_EQ(CurrentId(), ToolId::EditPolygon);
    const VX_Point vertex = polygon->GetVertex(0);
    const VX_Rect before = Box(polygon);
    // Read again, because the drag without a snap came after the last count.
    undos = Undos();
    Drag(P(vertex.x, vertex.y), P(vertex.x + 5, vertex.y));
    EXPECT_EQ(Undos(), ++undos);
    EXPECT_NE(polygon->GetVertex(0).x, vertex.x);
    EXPECT_NE(Box(polygon).xmax, before.xmax);
}

} // namespace

namespace {

TEST_F(NodeEdit, AMoveInTheXZViewKeepsY)
{
    VX_Bezier* path = AddPath({{0, 5}, {20, 5}});
    EditNodes(path);
    // In this view the vertical screen direction is z, so the path's y of 5 cannot be seen and
    // must come through the drag unchanged.
    lview->GetZoom().SetViewMode(1);
    lview->RedrawView();
    Click(P(20, 0)); // the node at x 20, z 0
    ASSERT_EQ(Editor()->GetSelectedNodes().size(), 1u);
    Drag(P(20, 0), P(24, 3));
    lview->GetZoom().SetViewMode(0);
    // The drag adds 4 to x and 3 to z.
    EXPECT_EQ(path->GetAt(0)->GetAt(1)->m_anchor, VX_Point(24, 5, 3));
}

TEST_F(NodeEdit, TheSideViewsHoverMarkAndSplitAPieceAsTheTopViewDoes)
{
    const struct
    {
        const char* what;
        int plane;
        // The first piece runs along the view's horizontal axis at a depth of 5, and the second
        // leaves along z.
        std::vector<VX_Point> nodes;
        VX_Point mid; ///< the first piece's middle in the plane's coordinates
    } cases[] = {
        {"XZ", 1, {{0, 5, 0}, {20, 5, 0}, {20, 5, 20}}, {10, 0, 0}},
        {"YZ", 2, {{5, 0, 0}, {5, 20, 0}, {5, 20, 20}}, {10, 0, 0}},
    };
    // Cursors are compared by their pixels, as the view's cursor is not this object.
    const QImage curveCursor = LoadProgramCursor(IDC_CURSOR_NODE_CURVE).pixmap().toImage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VX_Bezier* path = AddPath(c.nodes);
        EditNodes(path);
        lview->GetZoom().SetViewMode(c.plane);
        lview->RedrawView();
        MoveTo(P(c.mid.x, c.mid.y));
        EXPECT_EQ(lview->cursor().pixmap().toImage(), curveCursor) << "hover";
        Click(P(c.mid.x, c.mid.y));
        EXPECT_TRUE(Editor()->IsCurvePointMarked());
        EXPECT_EQ(Editor()->GetCommandState() & VX_ActionEditNode::CanAdd, VX_ActionEditNode::CanAdd);
        Send(QEvent::MouseButtonDblClick, P(c.mid.x, c.mid.y), Qt::LeftButton, Qt::LeftButton,
             Qt::NoModifier);
        ReleaseAt(P(c.mid.x, c.mid.y));
        // Back to the top view before the checks, so the next row also starts its path there.
        lview->GetZoom().SetViewMode(0);
        ASSERT_EQ(path->GetAt(0)->GetSize(), 4);
        const VX_Point added = path->GetAt(0)->GetAt(1)->m_anchor;
        // The distance is taken in all three axes. A node placed at depth 0 instead of 5 would be
        // 5 mm off and fail.
        EXPECT_NEAR((added - (c.nodes[0] + c.nodes[1]) * 0.5).GetLength(), 0.0, 0.5);
    }
}

TEST_F(NodeEdit, APropertyChangeReloadsTheEditorAndADeletedObjectGivesThePickTool)
{
    VX_Bezier* path = Square();
    EditNodes(path);
    Click(P(20, 0));
    ASSERT_EQ(Editor()->GetSelectedNodes().size(), 1u);
    doc->MoveSelection(1, 0, 0, true); // a change made elsewhere
    // Asserted first, because the lines after it use the editor unchecked.
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(Editor()->GetSelectedNodes().empty());
    // The selected nodes are dropped, but the working path has taken over the move by 1 mm.
    EXPECT_EQ(Anchors(Editor()->GetWorkingPath()), Anchors(path));
    EXPECT_TRUE(BarShown());
    // Removes the object under the editor, which then has nothing to work on and gives way to the
    // pick tool, taking the bar with it.
    doc->DeleteSelection();
    EXPECT_EQ(CurrentId(), ToolId::NodeEdit);
    EXPECT_FALSE(BarShown());
}

} // namespace
