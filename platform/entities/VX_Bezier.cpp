/*
 * Holds a path as a list of owned subpaths and carries out its joining, closing, snapping and node
 * editing. A piece is stored across two nodes: the node it ends at gives its kind and incoming
 * control point, the node before it the outgoing one, so an edit often has to patch a neighbour
 * too. Node methods take raw node pointers and look up their position first; joins and splits move
 * node objects between subpaths so that such pointers survive. The path's box is the union of its
 * subpaths' boxes, so a changed subpath has to be measured before the path is.
 */
#include "VX_Bezier.h"

#include "VX_Archive.h"
#include "VX_BezierRules.h"
#include "VX_EntityIO.h"
#include "VX_FieldReader.h"
#include "VX_Flatten.h"
#include "VX_Tolerance.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

VX_Bezier::VX_Bezier(std::unique_ptr<VX_BezierSegment> first)
{
    AddSegmentToBezier(std::move(first));
    CalculateBorder();
}

VX_Bezier::VX_Bezier(const VX_Bezier& other) : VX_Entity(other)
{
    m_segments.reserve(other.m_segments.size());
    for (const auto& s : other.m_segments) {
        m_segments.push_back(std::make_unique<VX_BezierSegment>(*s));
        // The copy belongs to this path, so its parent must not be the path it was copied from.
        m_segments.back()->SetParent(this);
    }
}

VX_Bezier& VX_Bezier::operator=(const VX_Bezier& other)
{
    if (this == &other)
        return *this;
    AssignEntity(other);
    // Built aside and moved in whole: if an allocation throws here, the path still has its old
    // subpaths. After the assignment, pointers to the old nodes are dead.
    std::vector<std::unique_ptr<VX_BezierSegment>> copy;
    copy.reserve(other.m_segments.size());
    for (const auto& s : other.m_segments) {
        copy.push_back(std::make_unique<VX_BezierSegment>(*s));
        copy.back()->SetParent(this);
    }
    m_segments = std::move(copy);
    return *this;
}

VX_BezierSegment* VX_Bezier::GetAt(int i)
{
    return i >= 0 && i < GetSize() ? m_segments[static_cast<std::size_t>(i)].get() : nullptr;
}

const VX_BezierSegment* VX_Bezier::GetAt(int i) const
{
    return i >= 0 && i < GetSize() ? m_segments[static_cast<std::size_t>(i)].get() : nullptr;
}

// Neither this nor RemoveSegment touches the path's box; a caller that changes the shape with them
// follows with CalculateBorder.
void VX_Bezier::AddSegmentToBezier(std::unique_ptr<VX_BezierSegment> segment)
{
    if (!segment)
        return;
    segment->SetParent(this);
    m_segments.push_back(std::move(segment));
}

std::unique_ptr<VX_BezierSegment> VX_Bezier::RemoveSegment(int i)
{
    if (i < 0 || i >= GetSize())
        return nullptr;
    auto it = m_segments.begin() + i;
    std::unique_ptr<VX_BezierSegment> s = std::move(*it);
    m_segments.erase(it);
    // The subpath may outlive the path, so it must not keep a pointer back to it.
    s->SetParent(nullptr);
    return s;
}

namespace {

/// Appends b to a, whose last node lies within the tolerance of b's first: the joint node
/// keeps a's incoming side and takes b's outgoing side. b keeps only its first node.
void JoinOnto(VX_BezierSegment& a, VX_BezierSegment& b)
{
    VX_BezierNode* joint = a.GetLast();
    // The control point shifts by the gap between the two anchors, so the handle keeps its length
    // and direction. With the joint at (10,0) and b starting at (10.1,0) with its control point at
    // (12.1,3), the joint gets (12,3).
    joint->m_out = b.GetFirst()->m_out + (joint->m_anchor - b.GetFirst()->m_anchor);
    // Taking index 1 each time works because the rest of b moves down by one. A one-node b adds
    // nothing here but its outgoing side.
    while (b.GetSize() > 1)
        a.AdoptAt(a.GetSize(), b.TakeAt(1));
}

bool Joinable(const VX_BezierSegment& s)
{
    // An empty subpath has no first or last node to measure, so it is ruled out before the callers
    // ask for them.
    return !s.IsClosed() && s.GetSize() != 0;
}

bool FinitePoint(const VX_Point& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

/// The open subpaths' ends, placed once in a grid of cells of the tolerance's size, so the
/// ends near a point are found among a few cells without touching the subpaths. End 2s is the
/// first node of subpath s, 2s + 1 its last.
class EndGrid
{
public:
    EndGrid(std::vector<VX_Point> points, double cell) : m_points(std::move(points)), m_cell(cell)
    {
        // Sorting by cell key puts the ends of one cell side by side, so a cell needs just its
        // start in m_ends. Keys 5, 5, 9 for ends 0, 3, 2 give m_ends {0,3,2}, m_keys {5,9} and
        // m_starts {0,2,3}.
        std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed;
        keyed.reserve(m_points.size());
        // A NaN x marks a slot without an end. It is skipped but keeps its place, so end numbers
        // still map to subpaths by halving.
        for (std::size_t e = 0; e < m_points.size(); ++e)
            if (std::isfinite(m_points[e].x))
                keyed.emplace_back(Key(Index(m_points[e].x), Index(m_points[e].y)),
                                   static_cast<std::uint32_t>(e));
        std::sort(keyed.begin(), keyed.end());
        m_ends.reserve(keyed.size());
        for (std::size_t i = 0; i < keyed.size(); ++i) {
            if (i == 0 || keyed[i].first != keyed[i - 1].first) {
                m_keys.push_back(keyed[i].first);
                m_starts.push_back(static_cast<std::uint32_t>(i));
            }
            m_ends.push_back(keyed[i].second);
        }
        // The closing entry lets Near read m_starts[cell + 1] for the last cell as well.
        m_starts.push_back(static_cast<std::uint32_t>(keyed.size()));
    }

    const VX_Point& Point(std::size_t end) const { return m_points[end]; }

    /// Every end in the cells that can hold a point within tol of p.
    template <class Visit> void Near(const VX_Point& p, double tol, const Visit& visit) const
    {
        // A margin against the rounding of the division at the cell edges.
        const double margin = tol + 1e-12 * std::max({std::fabs(p.x), std::fabs(p.y), m_cell});
        // The cell is at least tol wide in ConnectSegmentsByDist, so the square spans only a few
        // cells each way: cell 1, tol 1 and x 5.5 give cells 4 to 6. Cells are chosen by x and y
        // alone and reach beyond tol, so the visitor must still test the real distance.
        const std::int64_t x0 = Index(p.x - margin), x1 = Index(p.x + margin);
        const std::int64_t y0 = Index(p.y - margin), y1 = Index(p.y + margin);
        for (std::int64_t ix = x0; ix <= x1; ++ix)
            for (std::int64_t iy = y0; iy <= y1; ++iy) {
                const std::uint64_t key = Key(ix, iy);
                const auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key);
                // Cells without ends are not stored, so a missing key just means nothing lies
                // there.
                if (it == m_keys.end() || *it != key)
                    continue;
                const auto cell = static_cast<std::size_t>(it - m_keys.begin());
                for (std::uint32_t k = m_starts[cell]; k < m_starts[cell + 1]; ++k)
                    visit(m_ends[k]);
            }
    }

private:
    // Indexes are clamped to this so that the cast from double stays in range and each half of a
    // key fits 32 bits: ix + 2^31 lies between 2^30 and 3 * 2^30. Points beyond it share the
    // border cells, which adds candidates but loses none.
    static constexpr std::int64_t kLimit = std::int64_t{1} << 30;

    std::int64_t Index(double v) const
    {
        // A NaN would pass both comparisons below and reach the cast, so v must be a number; the
        // constructor and ConnectSegmentsByDist see to that.
        const double i = std::floor(v / m_cell);
        return i < -kLimit ? -kLimit : i > kLimit ? kLimit : static_cast<std::int64_t>(i);
    }
    static std::uint64_t Key(std::int64_t ix, std::int64_t iy)
    {
        // The offset makes both halves positive, so the low one cannot spill into the high one and
        // two cells never share a key.
        return (static_cast<std::uint64_t>(ix + 2 * kLimit) << 32) ^
               static_cast<std::uint64_t>(iy + 2 * kLimit);
    }

    std::vector<VX_Point> m_points;
    double m_cell;
    std::vector<std::uint32_t> m_ends;   ///< end numbers, cell by cell
    std::vector<std::uint64_t> m_keys;   ///< the cells that hold ends, ascending
    std::vector<std::uint32_t> m_starts; ///< where each cell's ends begin in m_ends, and the end
};

} // namespace

bool VX_Bezier::ConnectSegmentsByDistScan(double tol)
{
    bool joined = false;
    bool again = true;
    while (again) {
        // Each join sets this again, which ends both loops and starts over from the first subpath:
        // the erase has shifted the indexes and a has a new last node to match.
        again = false;
        for (std::size_t i = 0; i < m_segments.size() && !again; ++i) {
            VX_BezierSegment& a = *m_segments[i];
            if (!Joinable(a))
                continue;
            for (std::size_t j = 0; j < m_segments.size() && !again; ++j) {
                if (i == j)
                    continue;
                VX_BezierSegment& b = *m_segments[j];
                if (!Joinable(b))
                    continue;
                // Orient b so that it starts where a ends.
                const VX_Point aTail = a.GetLast()->m_anchor;
                // Only a b whose last node alone is near gets turned; when both its ends are near,
                // it keeps its direction.
                if (b.GetLast()->m_anchor.DistanceTo(aTail) <= tol &&
                    b.GetFirst()->m_anchor.DistanceTo(aTail) > tol)
                    b.Reverse();
                if (b.GetFirst()->m_anchor.DistanceTo(aTail) > tol)
                    continue;
                JoinOnto(a, b);
                m_segments.erase(m_segments.begin() + static_cast<std::ptrdiff_t>(j));
                joined = again = true;
            }
        }
    }
    DeepCalcBordor();
    return joined;
}

bool VX_Bezier::ConnectSegmentsByDist(double tol)
{
    // The scan joins, in the path's order, each subpath with the earliest subpath that has an
    // end within tol of its last node, again until none has, and only then goes on; what lies
    // before it can find nothing new, since the joins only take ends away. The grid finds the
    // same partner, the earliest near end, among a few cells.
    const std::size_t n = m_segments.size();
    // A negative, NaN or infinite tol, or an end with a coordinate that is not finite, has no
    // usable cell index, so those cases go to the scan.
    bool finite = tol >= 0.0 && std::isfinite(tol);
    for (std::size_t i = 0; i < n && finite; ++i)
        if (Joinable(*m_segments[i]))
            finite = FinitePoint(m_segments[i]->GetFirst()->m_anchor) &&
                     FinitePoint(m_segments[i]->GetLast()->m_anchor);
    if (!finite || n < 16)
        return ConnectSegmentsByDistScan(tol);
    double extent = 0.0;
    // The slots of closed and empty subpaths stay NaN, which keeps them out of the grid.
    std::vector<VX_Point> points(2 * n, VX_Point(std::nan(""), 0, 0));
    for (std::size_t i = 0; i < n; ++i) {
        if (!Joinable(*m_segments[i]))
            continue;
        points[2 * i] = m_segments[i]->GetFirst()->m_anchor;
        points[2 * i + 1] = m_segments[i]->GetLast()->m_anchor;
        for (const VX_Point& p : {points[2 * i], points[2 * i + 1]})
            extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
    }
    // The lower bound on the cell keeps indexes within about 1e9, below the grid's limit of 2^30,
    // and avoids a division by zero when tol is 0. With extent 5000 and tol 0 the cell is 5e-6,
    // and 5000 / 5e-6 is 1e9. The grid is built once: a join moves no anchor, so only the tables
    // below change.
    const EndGrid grid(std::move(points), std::max(tol, std::max(extent, 1.0) * 1e-9));
    // Who holds each end now, whether it is still an end, and each subpath's two ends.
    std::vector<std::uint32_t> owner(2 * n);
    std::vector<bool> open(2 * n, false);
    // These hold end numbers, not node indexes. If subpath 2 is reversed and joined onto subpath
    // 0, its end 5 meets end 1 and both stop being ends, while end 4 becomes last[0] with owner 0.
    std::vector<std::size_t> first(n), last(n);
    for (std::size_t i = 0; i < n; ++i) {
        owner[2 * i] = owner[2 * i + 1] = static_cast<std::uint32_t>(i);
        first[i] = 2 * i;
        last[i] = 2 * i + 1;
        open[2 * i] = open[2 * i + 1] = Joinable(*m_segments[i]);
    }
    std::vector<bool> alive(n, true);
    bool joined = false;
    for (std::size_t i = 0; i < n; ++i) {
        // An absorbed subpath stays in the list with its one leftover node and would still pass
        // Joinable, so alive has to be asked first.
        if (!alive[i] || !Joinable(*m_segments[i]))
            continue;
        VX_BezierSegment& a = *m_segments[i];
        for (;;) {
            const VX_Point aTail = a.GetLast()->m_anchor;
            // The value n stands for no partner. Visits come in cell order, so the lowest subpath
            // number is kept rather than the first one seen.
            std::size_t best = n;
            grid.Near(aTail, tol, [&](std::uint32_t end) {
                const std::size_t j = owner[end];
                // Skipping j == i keeps a subpath from being joined to its own start; that is left
                // to CloseSegments and FoldNode.
                if (!open[end] || j == i || j >= best)
                    return;
                if (grid.Point(end).DistanceTo(aTail) <= tol)
                    best = j;
            });
            if (best == n)
                break;
            VX_BezierSegment& b = *m_segments[best];
            // Since best has an end within tol, a first node that is too far means the last one
            // matched.
            const bool reverse = grid.Point(first[best]).DistanceTo(aTail) > tol;
            const std::size_t near = reverse ? last[best] : first[best];
            const std::size_t far = reverse ? first[best] : last[best];
            // Read before JoinOnto, which leaves b with one node whatever its size was.
            const bool single = b.GetSize() == 1;
            if (reverse)
                b.Reverse();
            JoinOnto(a, b);
            alive[best] = false;
            open[near] = false;
            if (single) {
                open[far] = false; // a one-node subpath adds no node: a's last node stays
            } else {
                // The old last node is now inside the path. It must be marked before last[i] is
                // overwritten, or its number is lost.
                open[last[i]] = false;
                owner[far] = static_cast<std::uint32_t>(i);
                last[i] = far;
            }
            joined = true;
        }
    }
    if (joined) {
        // The list is compacted once, after all joins, so the numbers in the tables hold
        // throughout the loop. The survivors keep their order and the absorbed subpaths are freed
        // with the old list.
        std::vector<std::unique_ptr<VX_BezierSegment>> kept;
        kept.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            if (alive[i])
                kept.push_back(std::move(m_segments[i]));
        m_segments = std::move(kept);
    }
    DeepCalcBordor();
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
        VX_BezierNode* first = s->GetFirst();
        VX_BezierNode* last = s->GetLast();
        // Three nodes are needed so that two remain after the merge. A, B, C with C on A becomes a
        // closed A, B whose closing piece has C's shape; a two-node subpath gets a straight
        // closing piece instead.
        if (s->GetSize() >= 3 && last->m_anchor.IsSamePoint(first->m_anchor)) {
            // The last node lies on the first: it becomes the closing piece's end.
            first->m_in = last->m_in;
            first->m_kind = last->m_kind;
            s->RemoveAt(s->GetSize() - 1);
        } else {
            // While the subpath was open no piece ended at its first node, so the kind stored
            // there had no effect. Closing puts it to use, and a leftover value could bend the new
            // piece.
            first->m_kind = VX_BezierNode::Straight;
        }
        s->SetClosed(true);
    }
    DeepCalcBordor();
}

void VX_Bezier::UncloseSegments()
{
    for (auto& s : m_segments)
        s->UncloseSegment();
    CalculateBorder();
}

void VX_Bezier::ReverseSegments()
{
    // The subpaths keep their places in the list; just the node order within each one turns round.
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

// For edits that may touch several subpaths. An edit inside one subpath measures that one and then
// calls CalculateBorder.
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
    // Each NODES key adds one more subpath, so a path with several repeats the key, and the order
    // of reading becomes the subpath index.
    if (key != "NODES")
        return VX_Entity::ReadTextField(key, f, ar);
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

// The subpaths' boxes are taken as they stand. After a node has been changed, its subpath must be
// measured first, or the path's box is built from the old one.
void VX_Bezier::CalculateBorder()
{
    VX_Rect r;
    for (const auto& s : m_segments)
        r.UnionVX_Rect(s->CurveBox());
    UnionFillBox(r);
    m_box = r;
}

bool VX_Bezier::SnapEndpoint(const VX_Point& p, VX_Point& out, int& index, double tol) const
{
    // A negative best means nothing found yet, so that an exact hit at distance 0 still counts.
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
                // The index counts nodes through the whole path: with subpaths of 4 and 3 nodes,
                // node 1 of the second is reported as 5. That is why base grows below even for a
                // subpath without a hit.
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
    return MakeSegment(s->GetNodes(), s->IsClosed());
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
    // Searched from the back, so a last subpath that has no tail gives way to the one before it.
    for (auto it = m_segments.rbegin(); it != m_segments.rend(); ++it)
        if ((*it)->GetEntityTail(tail))
            return true;
    return false;
}

void VX_Bezier::DrawSelectedMark(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, int mode,
                                 int nodeMode) const
{
    // The base class is called with node marks off, as the subpaths draw them below.
    VX_Entity::DrawSelectedMark(dc, zoom, layers, mode, 0);
    if (!nodeMode)
        return;
    for (const auto& s : m_segments)
        s->DrawNodeMarks(dc, zoom, mode);
}

// --- node editing ---

bool VX_Bezier::Locate(const VX_BezierNode* node, int& subpath, int& index) const
{
    // Searches subpath by subpath until the node turns up. A caller that knows the subpath can use
    // CheckNodeType, which looks only there.
    for (int s = 0; s < GetSize(); ++s) {
        int i = m_segments[static_cast<std::size_t>(s)]->IndexOf(node);
        if (i >= 0) {
            subpath = s;
            index = i;
            return true;
        }
    }
    subpath = index = -1;
    return false;
}

int VX_Bezier::CheckNodeType(const VX_BezierNode* node, int subpath) const
{
    const VX_BezierSegment* s = GetAt(subpath);
    int i = s ? s->IndexOf(node) : -1;
    if (i < 0)
        return 0;
    // In a closed subpath a piece ends and another starts at every node, so none counts as an end.
    if (s->IsClosed())
        return 2;
    // Tested before the last position, so the lone node of a one-node open subpath is reported as
    // 1, not 3.
    if (i == 0)
        return 1;
    return i == s->GetSize() - 1 ? 3 : 2;
}

int VX_Bezier::GetNodeType(const VX_BezierNode* node, int& subpath) const
{
    int index;
    if (!Locate(node, subpath, index))
        return 0;
    return CheckNodeType(node, subpath);
}

VX_BezierNode* VX_Bezier::GetPreNode(const VX_BezierNode* node)
{
    int s, i;
    if (!Locate(node, s, i))
        return nullptr;
    VX_BezierSegment& seg = *m_segments[static_cast<std::size_t>(s)];
    if (i > 0)
        return seg.GetAt(i - 1);
    // The size test keeps a lone node in a closed subpath from being named as its own neighbour.
    return seg.IsClosed() && seg.GetSize() > 1 ? seg.GetLast() : nullptr;
}

VX_BezierNode* VX_Bezier::GetNextNode(const VX_BezierNode* node)
{
    int s, i;
    if (!Locate(node, s, i))
        return nullptr;
    VX_BezierSegment& seg = *m_segments[static_cast<std::size_t>(s)];
    if (i + 1 < seg.GetSize())
        return seg.GetAt(i + 1);
    return seg.IsClosed() && seg.GetSize() > 1 ? seg.GetFirst() : nullptr;
}

bool VX_Bezier::SnapBezierEndpoint(const VX_Point& p, VX_Point& out, double tol, VX_BezierNode*& node,
                                   int& subpath)
{
    double best = -1.0;
    for (int s = 0; s < GetSize(); ++s) {
        VX_BezierSegment& seg = *m_segments[static_cast<std::size_t>(s)];
        for (int i = 0; i < seg.GetSize(); ++i) {
            VX_BezierNode* n = seg.GetAt(i);
            double d = p.DistanceTo2D(n->m_anchor);
            // The comparison is strict, so of several anchors on one point the earliest wins, as
            // with the two nodes that UnfoldNode leaves on the same spot.
            if (d <= tol && (best < 0.0 || d < best)) {
                best = d;
                out = n->m_anchor;
                node = n;
                subpath = s;
            }
        }
    }
    return best >= 0.0;
}

bool VX_Bezier::SnapBezierOnEntity(const VX_Point& p, VX_Point& out, double tol, VX_BezierNode*& before,
                                   VX_BezierNode*& after, double& t, int& subpath)
{
    double best = -1.0;
    for (int s = 0; s < GetSize(); ++s) {
        VX_BezierSegment& seg = *m_segments[static_cast<std::size_t>(s)];
        for (int k = 0; k < seg.GetSegmentSize(); ++k) {
            VX_Point p0, c1, c2, p3;
            bool cubic;
            seg.GetPiece(k, p0, c1, c2, p3, cubic);
            // A cubic stays within the hull of its four points, so this box grown by tol rules out
            // far pieces before the costlier nearest-point search. The test below borrows the
            // box's own z, so only x and y decide.
            VX_Rect box = VX_Rect::FromCorners(p0, p3);
            box.UnionVX_Rect(c1);
            box.UnionVX_Rect(c2);
            box.Inflate(tol);
            if (!box.Contains(VX_Point(p.x, p.y, box.zmin)))
                continue;
            VX_Point n;
            double u = 0.0;
            const double d = cubic ? VX_BezierRules::NearestOnCubic(p0, c1, c2, p3, p, u, n)
                                   : VX_Point::PtDistToSegment(VX_Point(p.x, p.y, p0.z), p0, p3, &n, &u);
            if (d <= tol && (best < 0.0 || d < best)) {
                best = d;
                t = u;
                out = n;
                before = seg.GetAt(k);
                // The remainder handles the closing piece: with 4 nodes, piece 3 runs to node 0.
                after = seg.GetAt((k + 1) % seg.GetSize());
                subpath = s;
            }
        }
    }
    return best >= 0.0;
}

VX_BezierNode* VX_Bezier::InsertNode(int subpath, double t, VX_BezierNode* before, VX_BezierNode* after)
{
    VX_BezierSegment* seg = GetAt(subpath);
    // Written as a negated range so that a NaN t is refused too.
    if (!seg || !(t > 0.0 && t < 1.0))
        return nullptr;
    const int i = seg->IndexOf(before), j = seg->IndexOf(after);
    // The second node must directly follow the first; stepping from the last node back to node 0
    // is a piece only in a closed subpath.
    if (i < 0 || j < 0 || j != (i + 1) % seg->GetSize() || (j == 0 && !seg->IsClosed()))
        return nullptr;
    VX_Point p0, c1, c2, p3;
    bool cubic;
    if (!seg->GetPiece(i, p0, c1, c2, p3, cubic))
        return nullptr;
    VX_BezierNode mid;
    if (cubic) {
        VX_Point l[4], r[4];
        VX_BezierRules::SplitCubic(p0, c1, c2, p3, t, l, r);
        // Both outer handles shorten to the halves' own control points, or the curve would change.
        // For (0,0), (0,4), (4,4), (4,0) at t 0.5 the new node is (2,3) with control points (1,3)
        // and (3,3), while the neighbours' become (0,2) and (4,2).
        before->m_out = l[1];
        after->m_in = r[2];
        mid = VX_BezierNode(l[3], l[2], r[1], VX_BezierNode::Smooth, VX_BezierNode::Cubic);
    } else {
        mid = VX_BezierNode(p0 + (p3 - p0) * t);
    }
    // On the closing piece i + 1 equals the size, so the node goes to the end of the list and node
    // 0 stays first.
    VX_BezierNode* n = seg->InsertAt(i + 1, mid);
    seg->CalculateBorder();
    CalculateBorder();
    return n;
}

VX_BezierNode* VX_Bezier::InsertNode(int subpath, double t, VX_BezierNode* node)
{
    VX_BezierSegment* seg = GetAt(subpath);
    if (!seg)
        return nullptr;
    const int j = seg->IndexOf(node);
    if (j < 0 || (j == 0 && !seg->IsClosed()) || seg->GetSize() < 2)
        return nullptr;
    // Adding the size before the step back keeps the index from going negative: node 0 of a closed
    // subpath of 4 gives 3.
    return InsertNode(subpath, t, seg->GetAt((j + seg->GetSize() - 1) % seg->GetSize()), node);
}

bool VX_Bezier::DeleteNode(int subpath, const std::vector<VX_BezierNode*>& nodes)
{
    VX_BezierSegment* seg = GetAt(subpath);
    if (!seg)
        return false;
    for (VX_BezierNode* n : nodes) {
        // Looked up afresh for each node, since every removal shifts the positions behind it.
        int i = seg->IndexOf(n);
        if (i < 0)
            continue;
        // The piece that ended at the removed node now ends at its successor: it stays cubic
        // when either piece was, keeping the outer control points.
        const int next = i + 1 < seg->GetSize() ? i + 1 : (seg->IsClosed() ? 0 : -1);
        VX_BezierNode* prev = GetPreNode(n);
        // At an open end there is no pair of pieces to merge: the outer piece simply disappears
        // with the node.
        if (next >= 0 && next != i && prev) {
            VX_BezierNode* after = seg->GetAt(next);
            const bool firstCubic = n->m_kind == VX_BezierNode::Cubic;
            const bool secondCubic = after->m_kind == VX_BezierNode::Cubic;
            if (firstCubic || secondCubic) {
                // A straight side contributes a control point on its anchor.
                if (!firstCubic)
                    prev->m_out = prev->m_anchor;
                if (!secondCubic)
                    after->m_in = after->m_anchor;
                after->m_kind = VX_BezierNode::Cubic;
            }
        }
        seg->RemoveAt(i);
    }
    // Checked after the whole list, so that subpath keeps naming the same subpath during the loop.
    // The erase frees it, so seg must not be used afterwards.
    if (seg->GetSize() < 2) {
        m_segments.erase(m_segments.begin() + subpath);
        CalculateBorder();
        return true;
    }
    seg->CalculateBorder();
    CalculateBorder();
    return false;
}

bool VX_Bezier::FoldNode(VX_BezierNode* node1, int subpath1, VX_BezierNode* node2, int subpath2)
{
    const int t1 = CheckNodeType(node1, subpath1), t2 = CheckNodeType(node2, subpath2);
    // Only open ends pass. Comparing the nodes stops the single node of a one-node subpath from
    // being folded onto itself.
    if ((t1 != 1 && t1 != 3) || (t2 != 1 && t2 != 3) || node1 == node2)
        return false;
    VX_BezierSegment* a = GetAt(subpath1);
    if (subpath1 == subpath2) {
        // Both ends of one subpath: close it with a straight piece.
        a->GetFirst()->m_kind = VX_BezierNode::Straight;
        a->SetClosed(true);
        DeepCalcBordor();
        return true;
    }
    VX_BezierSegment* b = GetAt(subpath2);
    // a must end at node1 and b start at node2.
    if (t1 == 1)
        a->Reverse();
    if (t2 == 3)
        b->Reverse();
    VX_BezierNode* joint = a->GetLast();
    VX_BezierNode* bFirst = b->GetFirst();
    joint->m_out = joint->m_anchor + (bFirst->m_out - bFirst->m_anchor);
    // Node objects move over, so pointers held to them stay valid; b's first node merges into
    // the joint when both lie on one point.
    int from = 1;
    if (!joint->m_anchor.IsSamePoint(bFirst->m_anchor)) {
        // The ends lie apart: a straight piece joins them.
        bFirst->m_kind = VX_BezierNode::Straight;
        // Undoes the handle taken over above: the piece leaving the joint is now the straight one,
        // and b's first node moves across with its own handle.
        joint->m_out = joint->m_anchor;
        from = 0;
    }
    while (b->GetSize() > from)
        a->AdoptAt(a->GetSize(), b->TakeAt(from));
    // If subpath2 was the lower index, the joined path moves down by one: folding 3 with 1 leaves
    // the result at 2. When the ends were merged, node2 is freed here along with b.
    m_segments.erase(m_segments.begin() + subpath2);
    DeepCalcBordor();
    return true;
}

bool VX_Bezier::UnfoldNode(VX_BezierNode* node)
{
    int s, i;
    if (!Locate(node, s, i))
        return false;
    VX_BezierSegment& seg = *m_segments[static_cast<std::size_t>(s)];
    // Node objects are moved, never rebuilt from copies: pointers to them stay valid. The
    // node itself stays where the first part ends; its double starts the second part.
    if (seg.IsClosed()) {
        if (seg.GetSize() < 2)
            return false;
        // Open at the node: it starts the path, its double ends it with the closing piece.
        seg.RotateTo(i);
        // Copied after the rotation and before the kind is reset, so the double still carries the
        // closing piece's kind and incoming control point. Breaking a closed A, B, C at B gives B,
        // C, A, B.
        VX_BezierNode end = *seg.GetFirst();
        seg.GetFirst()->m_kind = VX_BezierNode::Straight;
        seg.AddTail(end);
        seg.SetClosed(false);
        DeepCalcBordor();
        return true;
    }
    if (i == 0 || i == seg.GetSize() - 1)
        return false;
    auto rest = std::make_unique<VX_BezierSegment>();
    VX_BezierNode start = *node;
    // The double starts an open subpath, where no piece ends, so the kind of the piece before the
    // break must not come along.
    start.m_kind = VX_BezierNode::Straight;
    rest->AddTail(start);
    // With 5 nodes broken at index 2, the first part keeps 0, 1, 2 and the second gets the double,
    // 3 and 4.
    while (seg.GetSize() > i + 1)
        rest->AdoptAt(rest->GetSize(), seg.TakeAt(i + 1));
    rest->SetParent(this);
    // Placed right behind the first part instead of appended, so the path's order is kept; later
    // subpaths move up by one.
    m_segments.insert(m_segments.begin() + s + 1, std::move(rest));
    DeepCalcBordor();
    return true;
}

bool VX_Bezier::ToCurve(VX_BezierNode* node, int subpath)
{
    VX_BezierSegment* seg = GetAt(subpath);
    const int j = seg ? seg->IndexOf(node) : -1;
    if (j < 0 || (j == 0 && !seg->IsClosed()) || seg->GetSize() < 2 || node->m_kind == VX_BezierNode::Cubic)
        return false;
    VX_BezierNode* prev = seg->GetAt((j + seg->GetSize() - 1) % seg->GetSize());
    const VX_Point d = node->m_anchor - prev->m_anchor;
    // Control points at the thirds of the line leave the shape as it was: from (0,0) to (9,3) they
    // are (3,1) and (6,2).
    prev->m_out = prev->m_anchor + d / 3.0;
    node->m_in = prev->m_anchor + d * (2.0 / 3.0);
    node->m_kind = VX_BezierNode::Cubic;
    seg->CalculateBorder();
    CalculateBorder();
    return true;
}

bool VX_Bezier::SetNodeState(VX_BezierNode* node, int state)
{
    int s, i;
    if (!Locate(node, s, i) || state < VX_BezierNode::Cusp || state > VX_BezierNode::Symmetric)
        return false;
    // A neighbour is null at an open end, so the rule has to work with one side missing. The boxes
    // are refreshed whether or not anything moved.
    const bool moved = VX_BezierRules::SetNodeState(*node, state, GetPreNode(node), GetNextNode(node));
    m_segments[static_cast<std::size_t>(s)]->CalculateBorder();
    CalculateBorder();
    return moved;
}
