/*
 * Keeps one subpath as an ordered list of owned nodes and derives its geometry from them on
 * demand. GetPiece turns two neighbouring nodes into the four points of a piece, and both Flatten
 * and CurveBox walk the pieces through it, so the drawn path and the box follow the same rules.
 * The methods that add, remove, reorder or replace nodes do not touch m_box, so a caller has to
 * run CalculateBorder when its edits are done. SaveNodes and ReadNodesField share one field order
 * and must be changed together.
 */
#include "VX_BezierSegment.h"

#include "CVXZoom.h"
#include "VX_Archive.h"
#include "VX_BezierRules.h"
#include "VX_FieldReader.h"
#include "VX_FieldWriter.h"
#include "VX_Flatten.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// Values stored per node in a NODES line: three points of three coordinates make 9, state and kind
// make 11. Must follow any change to what SaveNodes writes per node.
constexpr int kNodeValues = 11;
} // namespace

VX_BezierSegment::VX_BezierSegment(const std::vector<VX_BezierNode>& nodes, bool closed)
    : m_closed(closed ? 1 : 0)
{
    m_nodes.reserve(nodes.size());
    for (const VX_BezierNode& n : nodes)
        m_nodes.push_back(std::make_unique<VX_BezierNode>(n));
    CalculateBorder();
}

VX_BezierSegment::VX_BezierSegment(std::vector<std::unique_ptr<VX_BezierNode>> nodes, bool closed)
    : m_closed(closed ? 1 : 0)
{
    // Null entries are dropped here because the other methods dereference the list entries without
    // a check; m_nodes must never hold a null.
    for (std::unique_ptr<VX_BezierNode>& n : nodes)
        if (n)
            m_nodes.push_back(std::move(n));
    CalculateBorder();
}

// Copies the nodes one by one, so the two subpaths share none. The border is not recalculated; the
// box is left to the base class copy.
VX_BezierSegment::VX_BezierSegment(const VX_BezierSegment& other) : VX_Entity(other), m_closed(other.m_closed)
{
    m_nodes.reserve(other.m_nodes.size());
    for (const auto& n : other.m_nodes)
        m_nodes.push_back(std::make_unique<VX_BezierNode>(*n));
}

VX_BezierSegment& VX_BezierSegment::operator=(const VX_BezierSegment& other)
{
    if (this == &other)
        return *this;
    // The new nodes are built in a local list first: if an allocation throws, this object still
    // has its old nodes and flag.
    std::vector<std::unique_ptr<VX_BezierNode>> copy;
    copy.reserve(other.m_nodes.size());
    for (const auto& n : other.m_nodes)
        copy.push_back(std::make_unique<VX_BezierNode>(*n));
    VX_Entity::operator=(other);
    m_closed = other.m_closed;
    m_nodes = std::move(copy);
    return *this;
}

std::vector<VX_BezierNode> VX_BezierSegment::GetNodes() const
{
    std::vector<VX_BezierNode> out;
    out.reserve(m_nodes.size());
    for (const auto& n : m_nodes)
        out.push_back(*n);
    return out;
}

VX_BezierNode* VX_BezierSegment::AddTail(const VX_BezierNode& node)
{
    m_nodes.push_back(std::make_unique<VX_BezierNode>(node));
    return m_nodes.back().get();
}

VX_BezierNode* VX_BezierSegment::InsertAt(int i, const VX_BezierNode& node)
{
    // i equal to the size is allowed and appends; only positions beyond it are refused.
    if (i < 0 || i > GetSize())
        return nullptr;
    auto it = m_nodes.insert(m_nodes.begin() + i, std::make_unique<VX_BezierNode>(node));
    return it->get();
}

bool VX_BezierSegment::RemoveAt(int i)
{
    if (i < 0 || i >= GetSize())
        return false;
    m_nodes.erase(m_nodes.begin() + i);
    return true;
}

std::unique_ptr<VX_BezierNode> VX_BezierSegment::TakeAt(int i)
{
    if (i < 0 || i >= GetSize())
        return nullptr;
    // Ownership leaves the slot before the erase, so the erase removes an empty pointer and the
    // node itself survives.
    std::unique_ptr<VX_BezierNode> n = std::move(m_nodes[static_cast<std::size_t>(i)]);
    m_nodes.erase(m_nodes.begin() + i);
    return n;
}

VX_BezierNode* VX_BezierSegment::AdoptAt(int i, std::unique_ptr<VX_BezierNode> node)
{
    // The node is passed by value, so a refused call destroys it on return; the caller does not
    // get it back.
    if (!node || i < 0 || i > GetSize())
        return nullptr;
    return m_nodes.insert(m_nodes.begin() + i, std::move(node))->get();
}

void VX_BezierSegment::RotateTo(int i)
{
    // On a closed subpath only the starting point changes, since each kind travels with its end
    // node. On an open one the shape changes: A B C turned to 1 becomes B C A, which loses piece
    // A-B and gains C-A.
    if (i > 0 && i < GetSize())
        std::rotate(m_nodes.begin(), m_nodes.begin() + i, m_nodes.end());
}

int VX_BezierSegment::IndexOf(const VX_BezierNode* node) const
{
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i].get() == node)
            return static_cast<int>(i);
    return -1;
}

int VX_BezierSegment::GetSegmentSize() const
{
    int n = GetSize();
    if (n < 2)
        return 0;
    return IsClosed() ? n : n - 1;
}

VX_BezierNode* VX_BezierSegment::GetAt(int i)
{
    return i >= 0 && i < GetSize() ? m_nodes[static_cast<std::size_t>(i)].get() : nullptr;
}

const VX_BezierNode* VX_BezierSegment::GetAt(int i) const
{
    return i >= 0 && i < GetSize() ? m_nodes[static_cast<std::size_t>(i)].get() : nullptr;
}

bool VX_BezierSegment::SetNode(int i, const VX_BezierNode& node)
{
    VX_BezierNode* n = GetAt(i);
    if (!n)
        return false;
    *n = node;
    return true;
}

// With three nodes the new kinds are old 0, old 2, old 1: the first new piece runs from old node 2
// to old node 1, and its kind was stored at old node 2. Node 0 keeps its own kind, which matters
// only for the closing piece. Below two nodes nothing changes, not even the control points.
void VX_BezierSegment::Reverse()
{
    const std::size_t n = m_nodes.size();
    if (n < 2)
        return;
    // The kind of the piece ending at node i moves to the node that ends it after reversal.
    std::vector<int> kinds(n);
    for (std::size_t i = 0; i < n; ++i)
        kinds[i] = m_nodes[i]->m_kind;
    std::reverse(m_nodes.begin(), m_nodes.end());
    for (auto& node : m_nodes)
        std::swap(node->m_in, node->m_out);
    // Old piece i-1 -> i (kind at old i) becomes new piece from n-1-i to n-i; it ends at new
    // index n-i, i.e. kind of new node j is old kind at n-j (closing piece: old node 0).
    for (std::size_t j = 0; j < n; ++j)
        m_nodes[j]->m_kind = kinds[(n - j) % n];
}

bool VX_BezierSegment::GetPiece(int i, VX_Point& p0, VX_Point& c1, VX_Point& c2, VX_Point& p3,
                                bool& cubic) const
{
    if (i < 0 || i >= GetSegmentSize())
        return false;
    const VX_BezierNode& a = *m_nodes[static_cast<std::size_t>(i)];
    // The modulo matters only for the closing piece: with three closed nodes, piece 2 ends at node
    // (2 + 1) % 3 = 0. On an open subpath the range check above keeps i + 1 inside the list.
    const VX_BezierNode& b = *m_nodes[static_cast<std::size_t>((i + 1) % GetSize())];
    p0 = a.m_anchor;
    c1 = a.m_out;
    c2 = b.m_in;
    p3 = b.m_anchor;
    cubic = b.m_kind == VX_BezierNode::Cubic;
    // A straight piece ignores the control points stored in its nodes. They are put on the end
    // points, so the four points describe the line whichever way a caller uses them.
    if (!cubic) {
        c1 = p0;
        c2 = p3;
    }
    return true;
}

void VX_BezierSegment::Flatten(VX_Polyline& out, double chord) const
{
    std::vector<VX_Point>& pts = out.Points();
    if (m_nodes.empty())
        return;
    // The start anchor is added once; a straight piece then adds just its end, because its start
    // is already the last point. A single node gives a polyline of one point.
    pts.push_back(m_nodes.front()->m_anchor);
    const int pieces = GetSegmentSize();
    for (int i = 0; i < pieces; ++i) {
        VX_Point p0, c1, c2, p3;
        bool cubic;
        GetPiece(i, p0, c1, c2, p3, cubic);
        if (cubic)
            VX_FlattenCubic(p0, c1, c2, p3, chord, pts, false);
        else
            pts.push_back(p3);
    }
}

VX_Rect VX_BezierSegment::CurveBox() const
{
    VX_Rect r;
    if (m_nodes.empty())
        return r;
    r.UnionVX_Rect(m_nodes.front()->m_anchor);
    const int pieces = GetSegmentSize();
    for (int i = 0; i < pieces; ++i) {
        VX_Point p0, c1, c2, p3;
        bool cubic;
        GetPiece(i, p0, c1, c2, p3, cubic);
        // Adding the end is enough, as the start is either the first anchor or the end of the
        // piece before.
        r.UnionVX_Rect(p3);
        if (cubic)
            r.UnionVX_Rect(VX_BezierRules::CubicBox(p0, c1, c2, p3));
    }
    return r;
}

std::unique_ptr<VX_Entity> VX_BezierSegment::Clone() const
{
    return std::make_unique<VX_BezierSegment>(*this);
}

int VX_BezierSegment::GetType() const
{
    return EntityType::BezierSegment;
}

void VX_BezierSegment::SaveNodes(VX_Archive& ar) const
{
    VX_FieldWriter w("NODES");
    w.Add(m_closed).Add(m_nodes.size());
    for (const auto& n : m_nodes)
        w.Add(n->m_anchor).Add(n->m_in).Add(n->m_out).Add(n->m_state).Add(n->m_kind);
    w.WriteTo(ar);
}

void VX_BezierSegment::SaveText(VX_Archive& ar) const
{
    VX_Entity::SaveText(ar);
    SaveNodes(ar);
}

bool VX_BezierSegment::ReadTextField(std::string_view key, VX_FieldReader& f, VX_Archive& ar)
{
    if (key != "NODES")
        return VX_Entity::ReadTextField(key, f, ar);
    ReadNodesField(f, ar);
    return true;
}

// Everything is read into locals and swapped in at the end, so a throw while reading leaves the
// old nodes and flag in place. The box is not rebuilt here.
void VX_BezierSegment::ReadNodesField(VX_FieldReader& f, VX_Archive& /*ar*/)
{
    int closed = f.IntIn(0, 1);
    std::size_t n = f.Count(kNodeValues);
    std::vector<std::unique_ptr<VX_BezierNode>> nodes;
    nodes.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        auto node = std::make_unique<VX_BezierNode>();
        node->m_anchor = f.Point();
        node->m_in = f.Point();
        node->m_out = f.Point();
        node->m_state = f.IntIn(0, 2);
        node->m_kind = f.IntIn(0, 1);
        nodes.push_back(std::move(node));
    }
    m_nodes = std::move(nodes);
    m_closed = closed;
}

void VX_BezierSegment::GetEntityPath(VX_PolylineList& list, double chord) const
{
    if (m_nodes.empty())
        return;
    VX_Polyline pl;
    Flatten(pl, chord);
    list.push_back(std::move(pl));
}

void VX_BezierSegment::CalculateBorder()
{
    // The curve box must come first: it overwrites m_box, and the fills then only widen it.
    m_box = CurveBox();
    UnionFillBox(m_box);
}

bool VX_BezierSegment::SnapEndpoint(const VX_Point& p, VX_Point& out, int& index, double tol) const
{
    // A negative best means no hit yet. With tol 1 and distances 0.8, 0.3, 0.3 the result is index
    // 1, since a tie keeps the earlier node. Without a hit, out and index stay untouched.
    double best = -1.0;
    for (int i = 0; i < GetSize(); ++i) {
        const VX_Point& a = m_nodes[static_cast<std::size_t>(i)]->m_anchor;
        double d = p.DistanceTo2D(a);
        if (d <= tol && (best < 0.0 || d < best)) {
            best = d;
            out = a;
            index = i;
        }
    }
    return best >= 0.0;
}

bool VX_BezierSegment::CanToBezier() const
{
    return !m_nodes.empty();
}

int VX_BezierSegment::GetSegmentCounts() const
{
    return m_nodes.empty() ? 0 : 1;
}

std::unique_ptr<VX_BezierSegment> VX_BezierSegment::GetNewSegment(int i) const
{
    // A subpath is its own single segment, so 0 is the only valid index. The result is built from
    // copies and can be edited freely.
    if (i != 0 || m_nodes.empty())
        return nullptr;
    return MakeSegment(GetNodes(), IsClosed());
}

void VX_BezierSegment::TransByMatrix(const VX_Matrix& matrix)
{
    for (auto& n : m_nodes)
        n->Transform(matrix);
    VX_Entity::TransByMatrix(matrix);
}

bool VX_BezierSegment::GetEntityHead(VX_Point& head) const
{
    if (m_nodes.empty())
        return false;
    head = m_nodes.front()->m_anchor;
    return true;
}

bool VX_BezierSegment::GetEntityTail(VX_Point& tail) const
{
    if (m_nodes.empty())
        return false;
    // A closed subpath ends where it starts, so its tail is the first anchor and not that of the
    // last node.
    tail = IsClosed() ? m_nodes.front()->m_anchor : m_nodes.back()->m_anchor;
    return true;
}

void VX_BezierSegment::DrawSelectedMark(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers,
                                        int mode, int nodeMode) const
{
    // The base class is given node mode 0 because the node marks are drawn here, by DrawNodeMarks.
    VX_Entity::DrawSelectedMark(dc, zoom, layers, mode, 0);
    if (nodeMode)
        DrawNodeMarks(dc, zoom, mode);
}

void VX_BezierSegment::DrawNodeMarks(QPainter* dc, const CVXZoom& zoom, int mode) const
{
    if (!dc)
        return;
    dc->save();
    // In Current mode the painter is used as the caller set it up; otherwise the XOR pen is set,
    // and the restore below undoes it.
    if (mode != VX_DrawMode::Current) {
        QPen pen;
        SetDrawInfo(dc, VX_DrawMode::Xor, pen, qRgb(0, 0, 0));
    }
    for (const auto& n : m_nodes) {
        QPointF c = zoom.WPtoLPF_3D(n->m_anchor);
        // The size is applied after the zoom conversion, so a mark stays 4 units wide at any zoom.
        dc->drawRect(QRectF(c.x() - 2.0, c.y() - 2.0, 4.0, 4.0));
    }
    dc->restore();
}
