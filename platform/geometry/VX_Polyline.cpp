/*
 * Measures, moves and searches point lists, and cuts them into the cells of a grid. Cutting runs
 * through GridCutter: Cut walks a polyline, Segment breaks each segment at the edges found by
 * Crossings, and Piece extends the current output polyline or starts a new one. The current cell
 * and the first piece are remembered between calls, so segments must arrive in path order, and Cut
 * resets that state for each polyline.
 */
#include "VX_Polyline.h"

#include "VX_Matrix.h"

#include <algorithm>
#include <cmath>

double VX_Polyline::Length() const
{
    double len = 0.0;
    for (std::size_t i = 1; i < m_points.size(); ++i)
        len += m_points[i].DistanceTo(m_points[i - 1]);
    return len;
}

// The ends are compared within the point tolerance, so a gap of up to 1e-8 mm counts as closed,
// whereas Close compares exactly.
bool VX_Polyline::IsClosed() const
{
    return m_points.size() >= 3 && m_points.front().IsSamePoint(m_points.back());
}

// An end that is merely within tolerance still gets the first point appended, which makes the two
// ends identical. Two points A B become A B A, the shortest list IsClosed accepts.
void VX_Polyline::Close()
{
    if (m_points.size() >= 2 && !(m_points.front() == m_points.back()))
        m_points.push_back(m_points.front());
}

void VX_Polyline::Reverse()
{
    std::reverse(m_points.begin(), m_points.end());
}

VX_Rect VX_Polyline::GetBox() const
{
    // A default box is inverted (min above max), so the first union sets both sides; with no
    // points it stays inverted and fails IsValidVX_Rect.
    VX_Rect r;
    for (const VX_Point& p : m_points)
        r.UnionVX_Rect(p);
    return r;
}

void VX_Polyline::Move(const VX_Point& d)
{
    for (VX_Point& p : m_points)
        p += d;
}

namespace {
// Segment a b meets the plan rectangle (Liang-Barsky clipping).
bool SegmentMeetsRect(const VX_Point& a, const VX_Point& b, const VX_Rect& r)
{
    // t0 and t1 bound the part of the segment still inside. For (-5, 5) to (15, 5) against 0..10
    // both ways, the left side raises t0 to 5/20 = 0.25 and the right side lowers t1 to 15/20 =
    // 0.75, so they meet.
    double t0 = 0.0, t1 = 1.0;
    double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - r.xmin, r.xmax - a.x, a.y - r.ymin, r.ymax - a.y};
    for (int i = 0; i < 4; ++i) {
        // A segment parallel to this side has no crossing to divide for; a negative q puts all of
        // it outside.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}
} // namespace

bool VX_Polyline::IsInteractVX_Rect(const VX_Rect& rect) const
{
    // A single point forms no segment, so the loop would miss it. An empty polyline falls through
    // to false.
    if (m_points.size() == 1)
        return rect.Contains(m_points.front());
    for (std::size_t i = 1; i < m_points.size(); ++i)
        if (SegmentMeetsRect(m_points[i - 1], m_points[i], rect))
            return true;
    return false;
}

// Distances use copies with z set to 0, so height cannot affect which segment wins. The winning
// parameter is then applied to the original points, which gives the nearest point its interpolated
// height.
double VX_Polyline::NearestPoint(const VX_Point& p, VX_Point* nearest, int* segment, double* t) const
{
    if (m_points.empty())
        return -1.0;
    VX_Point q(p.x, p.y, 0.0);
    double best = -1.0;
    if (m_points.size() == 1) {
        const VX_Point& a = m_points.front();
        best = q.DistanceTo2D(a);
        if (nearest)
            *nearest = a;
        if (segment)
            *segment = 0;
        if (t)
            *t = 0.0;
        return best;
    }
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        VX_Point a(m_points[i - 1].x, m_points[i - 1].y, 0.0), b(m_points[i].x, m_points[i].y, 0.0);
        VX_Point n;
        double u;
        double d = VX_Point::PtDistToSegment(q, a, b, &n, &u);
        // A negative best means nothing is stored yet. The strict comparison keeps the earlier
        // segment on a tie, as at a shared vertex.
        if (best < 0.0 || d < best) {
            best = d;
            if (nearest)
                *nearest = m_points[i - 1] + (m_points[i] - m_points[i - 1]) * u;
            if (segment)
                *segment = static_cast<int>(i - 1);
            if (t)
                *t = u;
        }
    }
    return best;
}

VX_Point VX_Polyline::MiddlePoint() const
{
    if (m_points.empty())
        return {};
    // For (0,0), (4,0), (4,6) the length is 10 and half is 5: the first segment ends at 4, so the
    // point lies (5 - 4) / 6 along the second, at (4, 1).
    double half = Length() * 0.5, run = 0.0;
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        double l = m_points[i].DistanceTo(m_points[i - 1]);
        // Requiring l > 0 skips repeated points, which would otherwise divide by zero.
        if (run + l >= half && l > 0.0)
            return m_points[i - 1] + (m_points[i] - m_points[i - 1]) * ((half - run) / l);
        run += l;
    }
    // Reached when the polyline has no length: a single point, or points that all coincide.
    return m_points.front();
}

VX_Rect GetVX_PolylineListBox(const VX_PolylineList& list)
{
    VX_Rect r;
    for (const VX_Polyline& pl : list)
        for (const VX_Point& p : pl.Points())
            r.UnionVX_Rect(p);
    return r;
}

namespace {
void TransformList(VX_PolylineList& list, const VX_Matrix& m)
{
    for (VX_Polyline& pl : list)
        for (VX_Point& p : pl.Points())
            p = m.Apply(p);
}
} // namespace

void MoveVX_PolylineList(VX_PolylineList& list, double dx, double dy, double dz)
{
    const VX_Point d(dx, dy, dz);
    for (VX_Polyline& pl : list)
        pl.Move(d);
}

void ScaleVX_PolylineList(VX_PolylineList& list, const VX_Point& base, double sx, double sy, double sz)
{
    TransformList(list, VX_Matrix::Scaling(base, sx, sy, sz));
}

void LeanVX_PolylineList(VX_PolylineList& list, int axis, const VX_Point& base, double factor, int plane)
{
    TransformList(list, VX_Matrix::Lean(axis, base, factor, plane));
}

namespace {
/// Cell k with e[k] <= v < e[k+1]; the far edge belongs to the last cell when owned; -1 outside.
int CellOf(double v, std::span<const double> e, bool ownsFar)
{
    const std::size_t n = e.size();
    // Written as a negation so that NaN is rejected too.
    if (!(v >= e[0] && v <= e[n - 1]))
        return -1;
    // Handled apart because upper_bound would return the end here and give a cell one past the
    // last.
    if (v == e[n - 1])
        return ownsFar ? static_cast<int>(n) - 2 : -1;
    return static_cast<int>(std::upper_bound(e.begin(), e.end(), v) - e.begin()) - 1;
}

/// A cut of a segment: its parameter and the edge it lies on.
struct EdgeCut
{
    double t;
    // Kept so that the cut point takes this exact coordinate; recomputing it as a + t * d could
    // round off the edge.
    double edge;
};

/// Where the segment from a to a + d crosses the edges strictly between its ends, in order of
/// travel.
void Crossings(double a, double d, std::span<const double> e, std::vector<EdgeCut>& out)
{
    out.clear();
    if (d == 0.0)
        return;
    const double b = a + d;
    // This pair of searches leaves out edges that equal either end. From 5 with d = 20 over edges
    // 0, 10, 20, 30, the cuts are 10 at t = 0.25 and 20 at t = 0.75.
    const auto first = std::upper_bound(e.begin(), e.end(), std::min(a, b));
    const auto last = std::lower_bound(first, e.end(), std::max(a, b));
    for (auto it = first; it != last; ++it)
        out.push_back({(*it - a) / d, *it});
    // Edges ascend, so when travelling downwards their parameters were collected in falling order.
    if (d < 0.0)
        std::reverse(out.begin(), out.end());
}

// Holds references and spans only, so the edges, cells and boxes must outlive it. One cutter
// serves many polylines and reuses its crossing buffers.
class GridCutter
{
public:
    GridCutter(std::span<const double> x, std::span<const double> y, bool ownsXMax, bool ownsYMax,
               std::vector<VX_PolylineList>& cells, std::vector<VX_Rect>* boxes)
        : m_x(x), m_y(y), m_ownsX(ownsXMax), m_ownsY(ownsYMax), m_columns(static_cast<int>(x.size()) - 1),
          m_cells(cells), m_boxes(boxes)
    {
        // Both edge lists need at least two entries, which the callers ensure; an empty one would
        // wrap the subtraction. The vectors only grow, so earlier contents stay and new pieces are
        // appended.
        const std::size_t count = (x.size() - 1) * (y.size() - 1);
        if (m_cells.size() < count)
            m_cells.resize(count);
        if (m_boxes && m_boxes->size() < count)
            m_boxes->resize(count);
    }

    void Cut(const VX_Polyline& line, const VX_Point& offset)
    {
        const std::vector<VX_Point>& p = line.Points();
        // Forgetting the previous polyline's cell keeps Piece from joining this one to it.
        m_cell = -1;
        m_firstCell = -1;
        m_firstIndex = 0;
        if (p.empty())
            return;
        if (p.size() == 1) {
            const VX_Point a = p[0] + offset;
            const int c = Cell(a.x, a.y);
            if (c >= 0) {
                m_cells[std::size_t(c)].push_back(VX_Polyline({a}));
                Grow(c, a);
            }
            return;
        }
        for (std::size_t i = 1; i < p.size(); ++i)
            Segment(p[i - 1] + offset, p[i] + offset, i == 1);
        // A closed outline cut open at its start: the last piece runs on into the first.
        if (line.IsClosed() && m_cell >= 0 && m_cell == m_firstCell) {
            VX_PolylineList& list = m_cells[std::size_t(m_cell)];
            const std::size_t lastIndex = list.size() - 1;
            // Equal indices mean the outline never left the cell and is already one piece.
            if (lastIndex != m_firstIndex) {
                std::vector<VX_Point>& joined = list[lastIndex].Points();
                const std::vector<VX_Point>& head = list[m_firstIndex].Points();
                // The first point of the head repeats the closing point, so it is skipped. With x
                // edges 0, 10, 20, the outline (5,5) (15,5) (15,8) (5,8) (5,5) leaves (10,8) (5,8)
                // (5,5) (10,5) in the left cell.
                joined.insert(joined.end(), head.begin() + 1, head.end());
                // The joined piece takes the first piece's place, which keeps the order of the
                // list.
                list[m_firstIndex] = std::move(list[lastIndex]);
                list.pop_back();
            }
        }
    }

private:
    int Cell(double x, double y) const
    {
        const int k = CellOf(x, m_x, m_ownsX);
        if (k < 0)
            return -1;
        const int j = CellOf(y, m_y, m_ownsY);
        return j < 0 ? -1 : j * m_columns + k;
    }

    void Segment(const VX_Point& a, const VX_Point& b, bool first)
    {
        const VX_Point d = b - a;
        Crossings(a.x, d.x, m_x, m_tx);
        Crossings(a.y, d.y, m_y, m_ty);
        if (m_tx.empty() && m_ty.empty()) {
            // The midpoint picks the cell because an end may lie on an edge owned by the
            // neighbouring cell.
            Piece(a, b, Cell((a.x + b.x) * 0.5, (a.y + b.y) * 0.5), first);
            return;
        }
        // Cut points in order of travel, each exactly on the edge it crosses; a cut through a
        // grid corner is the corner itself.
        std::size_t ix = 0, iy = 0;
        double t0 = 0.0;
        VX_Point from = a;
        for (;;) {
            double t = 1.0;
            VX_Point to = b;
            // Merges the two sorted cut lists, x first on a tie. Once both are used up, t stays 1
            // and the last piece runs to b.
            if (ix < m_tx.size() && (iy >= m_ty.size() || m_tx[ix].t <= m_ty[iy].t)) {
                t = m_tx[ix].t;
                to = VX_Point(m_tx[ix].edge, a.y + t * d.y, a.z + t * d.z);
                ++ix;
            } else if (iy < m_ty.size()) {
                t = m_ty[iy].t;
                to = VX_Point(a.x + t * d.x, m_ty[iy].edge, a.z + t * d.z);
                ++iy;
            }
            if (t > t0) {
                const double tm = (t0 + t) * 0.5;
                Piece(from, to, Cell(a.x + tm * d.x, a.y + tm * d.y), first && t0 == 0.0);
                from = to;
                t0 = t;
            } else {
                // Reached when the y cut has the same parameter as the x cut before it. From (5,5)
                // to (15,15) with edges at 10, the path steps straight from one cell to the
                // diagonal one, with no zero-length piece between.
                from = VX_Point(from.x, to.y, from.z);
            }
            if (t >= 1.0)
                break;
        }
    }

    void Piece(const VX_Point& from, const VX_Point& to, int cell, bool atStart)
    {
        if (cell < 0) {
            // Leaving the grid ends the current piece, so a return to the same cell starts a new
            // polyline.
            m_cell = -1;
            if (m_firstCell == -1)
                m_firstCell = -2; // the polyline starts outside the grid
            return;
        }
        VX_PolylineList& list = m_cells[std::size_t(cell)];
        Grow(cell, to);
        // Still in the same cell: the piece being built is the last in its list and already ends
        // at from, so only the far end is added.
        if (cell == m_cell) {
            list.back().AddPoint(to);
            return;
        }
        Grow(cell, from);
        std::vector<VX_Point>& points = list.emplace_back().Points();
        points.reserve(2);
        points.push_back(from);
        points.push_back(to);
        m_cell = cell;
        if (m_firstCell == -1) {
            // Remembered so that Cut can find the opening piece when it joins a closed outline.
            m_firstCell = atStart ? cell : -2;
            m_firstIndex = list.size() - 1;
        }
    }

    void Grow(int cell, const VX_Point& p)
    {
        if (!m_boxes)
            return;
        VX_Rect& b = (*m_boxes)[std::size_t(cell)];
        b.xmin = std::min(b.xmin, p.x);
        b.xmax = std::max(b.xmax, p.x);
        b.ymin = std::min(b.ymin, p.y);
        b.ymax = std::max(b.ymax, p.y);
        b.zmin = std::min(b.zmin, p.z);
        b.zmax = std::max(b.zmax, p.z);
    }

    std::span<const double> m_x, m_y;
    bool m_ownsX, m_ownsY;
    int m_columns;
    std::vector<VX_PolylineList>& m_cells;
    std::vector<VX_Rect>* m_boxes;
    std::vector<EdgeCut> m_tx, m_ty;
    int m_cell = -1;
    int m_firstCell = -1; ///< cell of the piece that starts the polyline; -2 none
    std::size_t m_firstIndex = 0;
};
} // namespace

void SplitVX_PolylineList(const VX_PolylineList& in, std::span<const double> x, std::span<const double> y,
                          std::vector<VX_PolylineList>& cells, const VX_Point& offset,
                          std::vector<VX_Rect>* boxes)
{
    if (x.size() < 2 || y.size() < 2)
        return;
    // The input must not be one of the cell lists, since those grow while it is being read.
    GridCutter cutter(x, y, true, true, cells, boxes);
    for (const VX_Polyline& line : in)
        cutter.Cut(line, offset);
}

void SplitVX_PolylineList(const VX_PolylineList& in, VX_PolylineList& out, const VX_Rect& tile, bool ownsXMax,
                          bool ownsYMax)
{
    // Rejects inverted and NaN tiles, leaving out as it was. A tile of zero width passes, but
    // receives something only when it owns its far x edge.
    if (!(tile.xmin <= tile.xmax && tile.ymin <= tile.ymax))
        return;
    const double x[2] = {tile.xmin, tile.xmax};
    const double y[2] = {tile.ymin, tile.ymax};
    std::vector<VX_PolylineList> cells(1);
    // Moving out into the working cell keeps its earlier polylines in front of the new ones. It
    // also empties out before in is read, so the two must be different lists.
    cells[0] = std::move(out);
    GridCutter cutter(x, y, ownsXMax, ownsYMax, cells, nullptr);
    for (const VX_Polyline& line : in)
        cutter.Cut(line, VX_Point());
    out = std::move(cells[0]);
}
