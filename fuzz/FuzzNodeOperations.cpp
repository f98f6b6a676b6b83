// Byte-chosen node-editing operations on small Bezier paths, as the node editor runs them:
// after each, every held node the path still holds is read (a freed node shows under ASan),
// every subpath has two nodes or more and every coordinate is finite.

#include "VX_Bezier.h"
#include "VX_BezierRules.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

struct Reader
{
    const std::uint8_t* data;
    std::size_t size;

    // An exhausted input keeps giving 0 instead of failing, so a path or an operation that has
    // begun can still be completed.
    std::uint8_t Byte()
    {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
    double Coordinate() { return (Byte() % 81) * 0.5 - 20.0; }
    // The braces make the draws run left to right. z is drawn from one more byte only when the
    // byte before it is a multiple of 8; otherwise it is 0.
    VX_Point Point() { return {Coordinate(), Coordinate(), (Byte() % 8 == 0) ? Coordinate() : 0.0}; }
};

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

bool Finite(const VX_Point& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The pointers are borrowed from the path and hold only until an operation frees a node, so the
// list is built anew for each step.
std::vector<VX_BezierNode*> AllNodes(VX_Bezier& path)
{
    std::vector<VX_BezierNode*> out;
    for (int s = 0; s < path.GetSize(); ++s)
        for (int i = 0; i < path.GetAt(s)->GetSize(); ++i)
            out.push_back(path.GetAt(s)->GetAt(i));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Reader in{data, size};
    VX_Bezier path;
    const int subpaths = 1 + in.Byte() % 3;
    for (int s = 0; s < subpaths; ++s) {
        std::vector<VX_BezierNode> nodes;
        // Two to six nodes: the rule of at least two per subpath, checked after each step, holds
        // from the start.
        const int count = 2 + in.Byte() % 5;
        for (int i = 0; i < count; ++i) {
            const VX_Point a = in.Point();
            // Each handle lies within 2 of its anchor on each axis, a tenth of the drawn range of
            // 20. The first node is Straight whatever the bytes say.
            nodes.emplace_back(a, a + in.Point() * 0.1, a + in.Point() * 0.1, in.Byte() % 3,
                               i > 0 && in.Byte() % 2 ? VX_BezierNode::Cubic : VX_BezierNode::Straight);
        }
        path.AddSegmentToBezier(std::make_unique<VX_BezierSegment>(nodes, in.Byte() % 4 == 0));
    }
    std::vector<VX_BezierNode*> held;
    for (int step = 0; step < 24 && in.size > 0; ++step) {
        std::vector<VX_BezierNode*> all = AllNodes(path);
        if (all.empty())
            break;
        auto pick = [&]() { return all[in.Byte() % all.size()]; };
        // The editor's selection: a few nodes held across the operation.
        if (in.Byte() % 2)
            held.push_back(pick());
        VX_BezierNode* n = pick();
        int s = -1;
        // Fills s with the index of the subpath that holds n, which several operations below take
        // along with the node.
        path.GetNodeType(n, s);
        switch (in.Byte() % 14) {
        case 0:
            // The parameter runs from 0.01 (byte 0) to 0.99 (byte 98), so it never falls on an end
            // of the piece.
            path.InsertNode(s, (in.Byte() % 99 + 1) / 100.0, n);
            break;
        case 1: {
            std::vector<VX_BezierNode*> list{n};
            VX_BezierNode* m = pick();
            int sm = -1;
            // GetNodeType has to run first because it sets sm. The second node joins only if it is
            // another node of the same subpath, as DeleteNode takes one subpath index for the
            // whole list.
            if (path.GetNodeType(m, sm) && sm == s && m != n)
                list.push_back(m);
            path.DeleteNode(s, list);
            break;
        }
        case 2: {
            VX_BezierNode* m = pick();
            int sm = -1;
            path.GetNodeType(m, sm);
            path.FoldNode(n, s, m, sm);
            break;
        }
        case 3:
            path.UnfoldNode(n);
            break;
        case 4:
            path.ToCurve(n, s);
            break;
        case 5:
            path.SetNodeState(n, in.Byte() % 3);
            break;
        case 6:
            path.ReverseSegments();
            break;
        case 7:
            path.CloseSegments();
            break;
        case 8:
            VX_BezierRules::MoveNode(*n, path.GetPreNode(n), path.GetNextNode(n), in.Point());
            break;
        case 9:
            VX_BezierRules::DragInHandle(*n, path.GetNextNode(n), in.Point());
            break;
        case 10:
            VX_BezierRules::DragOutHandle(*n, path.GetPreNode(n), in.Point());
            break;
        case 11:
            // The curve needs a node at its far end; without a next node the operation is skipped.
            if (VX_BezierNode* after = path.GetNextNode(n)) {
                const double t = (in.Byte() % 99 + 1) / 100.0;
                VX_Point marked =
                    VX_BezierRules::CubicPoint(n->m_anchor, n->m_out, after->m_in, after->m_anchor, t);
                VX_BezierRules::DragCurve(*n, path.GetPreNode(n), *after, path.GetNextNode(after), t, marked,
                                          in.Point());
            }
            break;
        case 12:
            VX_BezierRules::ToLine(*n, path.GetPreNode(n));
            break;
        default:
            // The distance is 0, 0.5, 1 or 1.5, in step with the half-unit grid of the drawn
            // anchors.
            path.ConnectSegmentsByDist((in.Byte() % 4) * 0.5);
            break;
        }
        path.DeepCalcBordor();
        // The editor drops the held nodes the path no longer holds, then reads the others.
        std::vector<VX_BezierNode*> kept;
        for (VX_BezierNode* h : held) {
            int hs = -1;
            // h may already be freed, so it is looked up before any of its members is read; a
            // result of 0 drops it.
            if (path.GetNodeType(h, hs) != 0)
                kept.push_back(h);
        }
        held = kept;
        for (VX_BezierNode* h : held)
            Check(Finite(h->m_anchor) && Finite(h->m_in) && Finite(h->m_out));
        for (int k = 0; k < path.GetSize(); ++k)
            Check(path.GetAt(k)->GetSize() >= 2);
        for (VX_BezierNode* m : AllNodes(path))
            Check(Finite(m->m_anchor) && Finite(m->m_in) && Finite(m->m_out));
    }
    return 0;
}
