/*
 * Keeps a curve entity as a list of subpaths, each a VX_BezierSegment that the entity owns and
 * that points back to it as parent. Saving, transforming, reversing and path output are passed to
 * the subpaths in turn. The entity's box is stored, not worked out on demand: CalculateBorder
 * rebuilds it from the subpaths. AddSegmentToBezier and RemoveSegment leave it as it was, so it
 * must be recomputed after them.
 */
#include "VX_Bezier.h"

#include "VX_Archive.h"
#include "VX_EntityIO.h"
#include "VX_FieldReader.h"

#include <QPainter>

VX_Bezier::VX_Bezier(std::unique_ptr<VX_BezierSegment> first)
{
    AddSegmentToBezier(std::move(first));
    CalculateBorder();
}

// Copies the subpaths themselves, since each has one owner, and points the copies at the new
// entity instead of other.
VX_Bezier::VX_Bezier(const VX_Bezier& other) : VX_Entity(other)
{
    m_segments.reserve(other.m_segments.size());
    for (const auto& s : other.m_segments) {
        m_segments.push_back(std::make_unique<VX_BezierSegment>(*s));
        m_segments.back()->SetParent(this);
    }
}

VX_BezierSegment* VX_Bezier::GetAt(int i)
{
    return i >= 0 && i < GetSize() ? m_segments[static_cast<std::size_t>(i)].get() : nullptr;
}

const VX_BezierSegment* VX_Bezier::GetAt(int i) const
{
    return i >= 0 && i < GetSize() ? m_segments[static_cast<std::size_t>(i)].get() : nullptr;
}

void VX_Bezier::AddSegmentToBezier(std::unique_ptr<VX_BezierSegment> segment)
{
    if (!segment)
        return;
    segment->SetParent(this);
    m_segments.push_back(std::move(segment));
}

// Ownership passes to the caller, and the parent link is cleared so that it cannot point at an
// entity that has gone. An index out of range gives null.
std::unique_ptr<VX_BezierSegment> VX_Bezier::RemoveSegment(int i)
{
    if (i < 0 || i >= GetSize())
        return nullptr;
    auto it = m_segments.begin() + i;
    std::unique_ptr<VX_BezierSegment> s = std::move(*it);
    m_segments.erase(it);
    s->SetParent(nullptr);
    return s;
}

// Joins open subpaths where the tail of one meets an end of another. Every join removes one
// subpath, so the loop ends, and the search starts afresh because the indices have shifted. For a
// running from 0 to 10 and b from 20 to 10, b is reversed and the result runs from 0 to 20.
bool VX_Bezier::ConnectSegmentsByDist(double tol)
{
    bool joined = false;
    bool again = true;
    while (again) {
        again = false;
        for (std::size_t i = 0; i < m_segments.size() && !again; ++i) {
            VX_BezierSegment& a = *m_segments[i];
            if (a.IsClosed() || a.GetSize() == 0)
                continue;
            for (std::size_t j = 0; j < m_segments.size() && !again; ++j) {
                if (i == j)
                    continue;
                VX_BezierSegment& b = *m_segments[j];
                if (b.IsClosed() || b.GetSize() == 0)
                    continue;
                // Orient b so that it starts where a ends.
                const VX_Point aTail = a.Nodes().back().m_anchor;
                // b is turned round only if its tail alone touches; when both of its ends lie
                // within tol it keeps its direction.
                if (b.Nodes().back().m_anchor.DistanceTo(aTail) <= tol &&
                    b.Nodes().front().m_anchor.DistanceTo(aTail) > tol)
                    b.Reverse();
                if (b.Nodes().front().m_anchor.DistanceTo(aTail) > tol)
                    continue;
                // The handle taken from b is moved by the gap between the two anchors, which keeps
                // its length and direction.
                std::vector<VX_BezierNode>& an = a.Nodes();
                const std::vector<VX_BezierNode>& bn = b.Nodes();
                // The joint node takes a's incoming side and b's outgoing side.
                an.back().m_out = bn.front().m_out + (an.back().m_anchor - bn.front().m_anchor);
                // b's first node is dropped, as a's last node stands for it: 3 and 4 nodes join
                // into 6.
                an.insert(an.end(), bn.begin() + 1, bn.end());
                // This destroys b, so bn must not be used afterwards.
                m_segments.erase(m_segments.begin() + static_cast<std::ptrdiff_t>(j));
                joined = again = true;
            }
        }
    }
    for (auto& s : m_segments)
        s->CalculateBorder();
    CalculateBorder();
    return joined;
}

bool VX_Bezier::CanClose() const
{
    for (const auto& s : m_segments)
        if (!s->IsClosed() && s->GetSize() >= 2)
            return true;
    return false;
}

void VX_Bezier::CloseSegments()
{
    for (auto& s : m_segments) {
        if (s->IsClosed() || s->GetSize() < 2)
            continue;
        std::vector<VX_BezierNode>& n = s->Nodes();
        // With only two nodes, popping one would leave a single node.
        if (n.size() >= 3 && n.back().m_anchor.IsSamePoint(n.front().m_anchor)) {
            // The last node lies on the first: it becomes the closing piece's end.
            n.front().m_in = n.back().m_in;
            n.front().m_kind = n.back().m_kind;
            n.pop_back();
        } else {
            // A node's kind describes the piece that arrives at it, so the closing piece takes its
            // kind from the first node.
            n.front().m_kind = VX_BezierNode::Straight;
        }
        s->SetClosed(true);
        s->CalculateBorder();
    }
    CalculateBorder();
}

void VX_Bezier::UncloseSegments()
{
    for (auto& s : m_segments)
        s->UncloseSegment();
    CalculateBorder();
}

void VX_Bezier::ReverseSegments()
{
    for (auto& s : m_segments)
        s->Reverse();
}

bool VX_Bezier::IsClosedPath() const
{
    if (m_segments.empty())
        return false;
    for (const auto& s : m_segments)
        if (!s->IsClosed())
            return false;
    return true;
}

void VX_Bezier::DeepCalcBordor()
{
    for (auto& s : m_segments)
        s->CalculateBorder();
    CalculateBorder();
}

std::unique_ptr<VX_Entity> VX_Bezier::Clone() const
{
    return std::make_unique<VX_Bezier>(*this);
}

int VX_Bezier::GetType() const
{
    return EntityType::Bezier;
}

void VX_Bezier::SaveText(VX_Archive& ar) const
{
    VX_Entity::SaveText(ar);
    for (const auto& s : m_segments)
        s->SaveNodes(ar);
}

bool VX_Bezier::ReadTextField(std::string_view key, VX_FieldReader& f, VX_Archive& ar)
{
    if (key != "NODES")
        return VX_Entity::ReadTextField(key, f, ar);
    // Each NODES field adds one more subpath, so their order in the file is kept.
    auto s = std::make_unique<VX_BezierSegment>();
    // The subpath reads its own node line.
    s->ReadNodesField(f, ar);
    s->CalculateBorder();
    AddSegmentToBezier(std::move(s));
    return true;
}

void VX_Bezier::GetEntityPath(VX_PolylineList& list, double chord) const
{
    for (const auto& s : m_segments)
        s->GetEntityPath(list, chord);
}

void VX_Bezier::CalculateBorder()
{
    VX_Rect r;
    for (const auto& s : m_segments)
        r.UnionVX_Rect(s->CurveBox());
    UnionFillBox(r);
    m_box = r;
}

// The index counts nodes across all subpaths: with subpaths of 4 and 3 nodes, node 2 of the second
// gives 4 + 2 = 6. Of equal distances the earlier subpath wins, and out and index stay untouched
// when no subpath reports a hit.
bool VX_Bezier::SnapEndpoint(const VX_Point& p, VX_Point& out, int& index, double tol) const
{
    double best = -1.0;
    int base = 0;
    for (const auto& s : m_segments) {
        VX_Point q;
        int k = 0;
        if (s->SnapEndpoint(p, q, k, tol)) {
            double d = p.DistanceTo2D(q);
            if (best < 0.0 || d < best) {
                best = d;
                out = q;
                index = base + k;
            }
        }
        base += s->GetSize();
    }
    return best >= 0.0;
}

bool VX_Bezier::CanToBezier() const
{
    return !m_segments.empty();
}

int VX_Bezier::GetSegmentCounts() const
{
    return GetSize();
}

std::unique_ptr<VX_BezierSegment> VX_Bezier::GetNewSegment(int i) const
{
    const VX_BezierSegment* s = GetAt(i);
    if (!s)
        return nullptr;
    return MakeSegment(s->Nodes(), s->IsClosed());
}

void VX_Bezier::TransByMatrix(const VX_Matrix& matrix)
{
    for (auto& s : m_segments)
        s->TransByMatrix(matrix);
    VX_Entity::TransByMatrix(matrix);
}

bool VX_Bezier::GetEntityHead(VX_Point& head) const
{
    for (const auto& s : m_segments)
        if (s->GetEntityHead(head))
            return true;
    return false;
}

bool VX_Bezier::GetEntityTail(VX_Point& tail) const
{
    // Searches from the back and passes over subpaths that have no tail.
    for (auto it = m_segments.rbegin(); it != m_segments.rend(); ++it)
        if ((*it)->GetEntityTail(tail))
            return true;
    return false;
}

void VX_Bezier::DrawSelectedMark(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, int mode,
                                 int nodeMode) const
{
    // The base class gets node mode 0 in any case; the node marks are drawn by the loop below.
    VX_Entity::DrawSelectedMark(dc, zoom, layers, mode, 0);
    if (!nodeMode)
        return;
    for (const auto& s : m_segments)
        s->DrawNodeMarks(dc, zoom, mode);
}
