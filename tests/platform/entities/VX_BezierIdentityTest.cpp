// Path operations move node objects: held node pointers still address their nodes unless removed.
#include "VX_Bezier.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Nodes are 10 apart in x and alternate in y by 1, so an open line of five runs (0,0), (10,1),
// (20,0), (30,1), (40,0). Distinct anchors let a mixed-up node show in CheckHeld.
std::unique_ptr<VX_BezierSegment> Line(int nodes, double y = 0, bool closed = false)
{
    std::vector<VX_BezierNode> v;
    for (int i = 0; i < nodes; ++i)
        v.emplace_back(VX_Point(10.0 * i, y + (i % 2)));
    return std::make_unique<VX_BezierSegment>(v, closed);
}

std::unique_ptr<VX_Bezier> TwoLines()
{
    auto p = std::make_unique<VX_Bezier>(Line(5));
    p->AddSegmentToBezier(Line(4, 50));
    return p;
}

// Every held node that the path still holds keeps its anchor; `gone` names those that may leave.
void CheckHeld(VX_Bezier& path, const std::map<VX_BezierNode*, VX_Point>& held,
               const VX_BezierNode* gone = nullptr)
{
    for (const auto& [node, anchor] : held) {
        int s = -1;
        // Skipped before any use, since a removed node may already be deleted and its pointer must
        // not be followed.
        if (node == gone)
            continue;
        // Type 0 means the path doesn't hold this pointer. The check comes before the anchor is
        // read through the node, and the message uses the saved anchor, so a lost node is never
        // dereferenced.
        ASSERT_NE(path.GetNodeType(node, s), 0)
            << "node at " << anchor.x << "," << anchor.y << " left the path";
        EXPECT_EQ(node->m_anchor, anchor);
    }
}

} // namespace

TEST(VX_BezierIdentity, HeldNodesSurviveEveryOperation)
{
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<VX_Bezier>()> make;
        // A null result means that every node held before the operation must still be in the path.
        std::function<VX_BezierNode*(VX_Bezier&)> op; // the node the operation may remove
    } cases[] = {
        {"insert", [] { return TwoLines(); },
         [](VX_Bezier& p) {
             p.InsertNode(0, 0.5, p.GetAt(0)->GetAt(3));
             return nullptr;
         }},
        {"delete", [] { return TwoLines(); },
         [](VX_Bezier& p) {
             VX_BezierNode* n = p.GetAt(0)->GetAt(2);
             // The pointer is returned afterwards only to be compared by address in CheckHeld.
             p.DeleteNode(0, {n});
             return n;
         }},
        {"fold one subpath", [] { return TwoLines(); },
         [](VX_Bezier& p) {
             // The ends (0,0) and (40,0) are apart, so closing the subpath removes neither of
             // them.
             p.FoldNode(p.GetAt(0)->GetFirst(), 0, p.GetAt(0)->GetLast(), 0);
             return nullptr;
         }},
        {"fold two subpaths", [] { return TwoLines(); },
         [](VX_Bezier& p) {
             // These ends, (40,0) and (0,50), don't coincide either, so both nodes must stay.
             p.FoldNode(p.GetAt(0)->GetLast(), 0, p.GetAt(1)->GetFirst(), 1);
             return nullptr;
         }},
        {"fold two subpaths on one point",
         [] {
             // The three-node line ends at (20,0), exactly where the second subpath starts, so the
             // fold has to merge two nodes into one.
             auto p = std::make_unique<VX_Bezier>(Line(3));
             std::vector<VX_BezierNode> v{VX_BezierNode({20, 0}), VX_BezierNode({30, 5}),
                                          VX_BezierNode({40, 0})};
             p->AddSegmentToBezier(std::make_unique<VX_BezierSegment>(v));
             return p;
         },
         [](VX_Bezier& p) {
             VX_BezierNode* merged = p.GetAt(1)->GetFirst();
             EXPECT_TRUE(p.FoldNode(p.GetAt(0)->GetLast(), 0, merged, 1));
             EXPECT_EQ(p.GetSize(), 1);
             // 3 + 3 nodes less the merged one. The node given up is the second subpath's first,
             // so that is the one returned.
             EXPECT_EQ(p.GetAt(0)->GetSize(), 5);
             return merged;
         }},
        {"unfold open", [] { return TwoLines(); },
         [](VX_Bezier& p) {
             EXPECT_TRUE(p.UnfoldNode(p.GetAt(0)->GetAt(1)));
             // The split turns the first subpath into two, and the untouched second line makes
             // three.
             EXPECT_EQ(p.GetSize(), 3);
             return nullptr;
         }},
        {"unfold closed", [] { return std::make_unique<VX_Bezier>(Line(5, 0, true)); },
         [](VX_Bezier& p) {
             EXPECT_TRUE(p.UnfoldNode(p.GetAt(0)->GetAt(3)));
             EXPECT_FALSE(p.GetAt(0)->IsClosed());
             // Cutting a closed subpath needs a node at both new ends, so five nodes become six.
             EXPECT_EQ(p.GetAt(0)->GetSize(), 6);
             return nullptr;
         }},
        {"to curve", [] { return TwoLines(); },
         [](VX_Bezier& p) {
             p.ToCurve(p.GetAt(0)->GetAt(2), 0);
             return nullptr;
         }},
        {"state", [] { return TwoLines(); },
         [](VX_Bezier& p) {
             p.SetNodeState(p.GetAt(0)->GetAt(2), VX_BezierNode::Symmetric);
             return nullptr;
         }},
        {"reverse", [] { return TwoLines(); },
         [](VX_Bezier& p) {
             // Reversal may change the order of the nodes but must not replace the objects.
             p.ReverseSegments();
             return nullptr;
         }},
        {"close merging a last node",
         [] {
             // The last node lies on the first, so closing would leave a piece of no length; the
             // last node is merged away and four nodes become three.
             std::vector<VX_BezierNode> v{VX_BezierNode({0, 0}), VX_BezierNode({10, 0}),
                                          VX_BezierNode({10, 10}), VX_BezierNode({0, 0})};
             return std::make_unique<VX_Bezier>(std::make_unique<VX_BezierSegment>(v));
         },
         [](VX_Bezier& p) {
             // Fetched before closing, because afterwards the last node is a different one.
             VX_BezierNode* last = p.GetAt(0)->GetLast();
             p.CloseSegments();
             EXPECT_EQ(p.GetAt(0)->GetSize(), 3);
             return last;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto path = c.make();
        // Keyed by address with the anchor copied by value, so the comparison doesn't depend on
        // what the operation does to the nodes.
        std::map<VX_BezierNode*, VX_Point> held;
        for (int s = 0; s < path->GetSize(); ++s)
            for (int i = 0; i < path->GetAt(s)->GetSize(); ++i)
                held[path->GetAt(s)->GetAt(i)] = path->GetAt(s)->GetAt(i)->m_anchor;
        VX_BezierNode* gone = c.op(*path);
        CheckHeld(*path, held, gone);
    }
}

TEST(VX_BezierIdentity, SplitAtNodeOneOfFiveKeepsTheLaterNodes)
{
    auto path = std::make_unique<VX_Bezier>(Line(5));
    // The names run one behind the indices: these are the nodes at index 3 and 4.
    VX_BezierNode* third = path->GetAt(0)->GetAt(3);
    VX_BezierNode* fourth = path->GetAt(0)->GetAt(4);
    // The first subpath keeps two nodes; the second starts with a node at the cut, followed by the
    // old nodes 2, 3 and 4, so old index 3 becomes 2.
    ASSERT_TRUE(path->UnfoldNode(path->GetAt(0)->GetAt(1)));
    // The second subpath holds the same node objects, and a second split there works.
    EXPECT_EQ(path->GetAt(1)->IndexOf(third), 2);
    EXPECT_TRUE(path->UnfoldNode(third));
    int s = -1;
    EXPECT_EQ(path->GetNodeType(fourth, s), 3);
    // The second split makes three subpaths, and the old last node ends the third of them, at
    // index 2.
    EXPECT_EQ(s, 2);
}
