// Node editing of Bezier paths keeps the shape where it must (insertion), keeps node pointers
// valid, and splits, joins, deletes and converts nodes as the node editor expects.
#include "VX_Bezier.h"
#include "VX_Flatten.h"

#include "GeometrySamples.h"

#include <gtest/gtest.h>

namespace {
// Four nodes make three pieces. A node's kind describes the piece that ends at it, so the first
// two pieces are curves and the last, ending at (30, 0), is straight. The points given for a node
// are its anchor, its incoming handle and its outgoing handle.
std::unique_ptr<VX_Bezier> Wave()
{
    std::vector<VX_BezierNode> nodes{
        VX_BezierNode({0, 0}, {0, 0}, {2, 5}, VX_BezierNode::Cusp, VX_BezierNode::Straight),
        VX_BezierNode({10, 0}, {8, -5}, {12, 5}, VX_BezierNode::Smooth, VX_BezierNode::Cubic),
        VX_BezierNode({20, 0}, {18, -5}, {20, 0}, VX_BezierNode::Cusp, VX_BezierNode::Cubic),
        VX_BezierNode({30, 0}),
    };
    return std::make_unique<VX_Bezier>(std::make_unique<VX_BezierSegment>(nodes));
}

// Flattens at 1e-5. Two paths compared with each other may each be off by that much, hence the
// 2e-5 bound in the tests.
VX_PolylineList Path(const VX_Entity& e)
{
    VX_PolylineList l;
    e.GetEntityPath(l, 1e-5);
    return l;
}
} // namespace

TEST(VX_BezierEdit, InsertKeepsShapeAndPointers)
{
    auto path = Wave();
    const VX_PolylineList before = Path(*path);
    VX_BezierSegment* seg = path->GetAt(0);
    VX_BezierNode* second = seg->GetAt(1);
    VX_BezierNode* third = seg->GetAt(2);
    // Splits the piece between the two nodes at parameter 0.3; the new node takes index 2 and
    // pushes the third node to index 3.
    VX_BezierNode* n = path->InsertNode(0, 0.3, second, third);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(seg->GetSize(), 5);
    EXPECT_EQ(seg->GetAt(1), second); // pointers survive the insertion
    EXPECT_EQ(seg->GetAt(3), third);
    EXPECT_LE(PathDistance(Path(*path), before), 2e-5);
    // The nodes at index 1 and 4 aren't neighbours, so there is no piece between them to split.
    EXPECT_EQ(path->InsertNode(0, 0.5, second, seg->GetAt(4)), nullptr); // not a piece
    // Parameter 1.0 is the end of the piece, where a node already stands, so it is refused.
    EXPECT_EQ(path->InsertNode(0, 1.0, second, n), nullptr);
    ASSERT_NE(path->InsertNode(0, 0.5, seg->GetAt(4)), nullptr); // the straight last piece
    EXPECT_LE(PathDistance(Path(*path), before), 2e-5);
}

TEST(VX_BezierEdit, SnapOnCurveGivesThePieceAndParameter)
{
    auto path = Wave();
    VX_BezierNode *before = nullptr, *after = nullptr;
    double t = -1;
    int subpath = -1;
    VX_Point out;
    // The middle piece runs from node 1 to node 2, and its control points are the outgoing handle
    // of the one and the incoming handle of the other.
    const VX_Point onCurve = VX_CubicPoint({10, 0}, {12, 5}, {18, -5}, {20, 0}, 0.25);
    ASSERT_TRUE(path->SnapBezierOnEntity(onCurve + VX_Point(0, 0.05), out, 0.1, before, after, t, subpath));
    EXPECT_EQ(before, path->GetAt(0)->GetAt(1));
    EXPECT_EQ(after, path->GetAt(0)->GetAt(2));
    // The tested point lies 0.05 off the curve, so its nearest curve point is only close to 0.25.
    EXPECT_NEAR(t, 0.25, 0.01);
    EXPECT_EQ(subpath, 0);
    VX_BezierNode* node = nullptr;
    EXPECT_TRUE(path->SnapBezierEndpoint(VX_Point(20.05, 0), out, 0.1, node, subpath));
    EXPECT_EQ(node, path->GetAt(0)->GetAt(2));
    // The type is 1 for a first node, 2 for an inner one and 3 for a last one; the call also
    // writes the index of the subpath that holds it.
    EXPECT_EQ(path->GetNodeType(node, subpath), 2);
    EXPECT_EQ(path->GetNodeType(path->GetAt(0)->GetFirst(), subpath), 1);
    EXPECT_EQ(path->CheckNodeType(path->GetAt(0)->GetLast(), 0), 3);
    EXPECT_EQ(path->GetPreNode(path->GetAt(0)->GetFirst()), nullptr);
    EXPECT_EQ(path->GetNextNode(path->GetAt(0)->GetFirst()), path->GetAt(0)->GetAt(1));
}

TEST(VX_BezierEdit, UnfoldSplitsAndFoldJoins)
{
    auto path = Wave();
    const VX_PolylineList before = Path(*path);
    ASSERT_TRUE(path->UnfoldNode(path->GetAt(0)->GetAt(2)));
    ASSERT_EQ(path->GetSize(), 2);
    // The split node ends the first subpath and starts the second, so four nodes become 3 + 2.
    EXPECT_EQ(path->GetAt(0)->GetSize(), 3);
    EXPECT_EQ(path->GetAt(1)->GetSize(), 2);
    EXPECT_LE(PathDistance(Path(*path), before), 1e-9 + 2e-5);
    EXPECT_FALSE(path->UnfoldNode(path->GetAt(1)->GetLast())); // an open end
    ASSERT_TRUE(path->FoldNode(path->GetAt(0)->GetLast(), 0, path->GetAt(1)->GetFirst(), 1));
    ASSERT_EQ(path->GetSize(), 1);
    // The two ends lie on one point and merge, which takes five nodes back to four.
    EXPECT_EQ(path->GetAt(0)->GetSize(), 4);
    EXPECT_LE(PathDistance(Path(*path), before), 2e-5);
    // Both ends of one subpath: it closes.
    ASSERT_TRUE(path->FoldNode(path->GetAt(0)->GetFirst(), 0, path->GetAt(0)->GetLast(), 0));
    EXPECT_TRUE(path->GetAt(0)->IsClosed());
    EXPECT_TRUE(path->UnfoldNode(path->GetAt(0)->GetAt(1)));
    EXPECT_FALSE(path->GetAt(0)->IsClosed());
    // Opening the closed subpath doubles the node it is cut at: 4 + 1 = 5.
    EXPECT_EQ(path->GetAt(0)->GetSize(), 5);
}

TEST(VX_BezierEdit, DeleteNodesAndDropEmptySubpaths)
{
    auto path = Wave();
    path->AddSegmentToBezier(std::make_unique<VX_BezierSegment>(
        std::vector<VX_BezierNode>{VX_BezierNode({0, 9}), VX_BezierNode({5, 9})}));
    VX_BezierSegment* seg = path->GetAt(0);
    // The result tells whether the subpath was dropped: false here, as three nodes remain.
    EXPECT_FALSE(path->DeleteNode(0, {seg->GetAt(1)}));
    EXPECT_EQ(seg->GetSize(), 3);
    EXPECT_EQ(seg->GetAt(1)->m_kind, VX_BezierNode::Cubic); // the merged piece stays a curve
    // Deleting one of two nodes leaves a lone node, which can't form a piece, so the whole subpath
    // goes.
    EXPECT_TRUE(path->DeleteNode(1, {path->GetAt(1)->GetFirst()}));
    EXPECT_EQ(path->GetSize(), 1);
}

TEST(VX_BezierEdit, ToCurveAndNodeStates)
{
    auto path = Wave();
    VX_BezierNode* last = path->GetAt(0)->GetLast();
    const VX_PolylineList before = Path(*path);
    ASSERT_TRUE(path->ToCurve(last, 0));
    EXPECT_EQ(last->m_kind, VX_BezierNode::Cubic);
    EXPECT_LE(PathDistance(Path(*path), before), 2e-5); // a straight cubic
    // The piece is already a curve, so there is nothing to convert.
    EXPECT_FALSE(path->ToCurve(last, 0));

    VX_BezierNode* n = path->GetAt(0)->GetAt(2); // in (18,-5), out on the anchor
    ASSERT_TRUE(path->SetNodeState(n, VX_BezierNode::Symmetric));
    EXPECT_EQ(n->m_state, VX_BezierNode::Symmetric);
    // Symmetric handles lie opposite each other at equal distance, so their midpoint is the
    // anchor.
    EXPECT_TRUE(((n->m_in + n->m_out) * 0.5).IsSamePoint(n->m_anchor, 1e-12));
    EXPECT_FALSE(path->SetNodeState(n, 7));
}

TEST(VX_BezierEdit, AssignmentCopiesShapeKeepsParent)
{
    auto a = Wave();
    auto b = Wave();
    b->Move(5, 5, 0);
    VX_Bezier holder;
    a->SetParent(&holder);
    *a = *b;
    EXPECT_EQ(a->GetParent(), &holder);
    EXPECT_EQ(a->GetAt(0)->GetFirst()->m_anchor, VX_Point(5, 5));
    // The copied subpaths must point at their new owner, not at the path they were copied from.
    EXPECT_EQ(a->GetAt(0)->GetParent(), a.get());
}
