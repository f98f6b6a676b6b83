// Hatching of regions: Clipper prepares the region (even-odd union, margin and ring insets,
// pieces); a scan-line pass over the prepared region in a frame turned by the hatch angle then
// cuts the lines, so every segment ends exactly on the region's boundary.

#include "Hatch.h"
#include "HatchClipper.h"
#include "VX_MarkCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace VX_Hatch {

namespace {

using namespace VX_HatchDetail;

/// Lines at the region's extreme are read this far inside, so both extremes behave alike.
constexpr double ScanInset = 1e-9;
/// Shorter segments carry nothing to mark.
constexpr double MinSegment = 1e-6;
/// Slack of the band between two lines that an outline link may use.
constexpr double BandSlack = 1e-7;
/// Strips the line-end optimisation looks ahead over when choosing the next one.
constexpr int OptimiseWindow = 64;

// The unit brings its own leading space, so a count can pass an empty one. A line spacing of 0
// reads "line spacing 0 outside 0.001 ... 1000 mm".
std::string RangeText(const char* name, double value, double lo, double hi, const char* unit)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s %g outside %g ... %g%s", name, value, lo, hi, unit);
    return text;
}

bool InRange(double v, double lo, double hi)
{
    return std::isfinite(v) && v >= lo && v <= hi;
}

// A point in the turned frame, where hatch lines run along x; World turns it back to plan
// coordinates.
struct P2
{
    double x, y;
};

/// Where a line crosses the boundary: x in the turned frame, and the edge crossed.
struct Hit
{
    double x;
    int contour;
    int edge;
};

/// One inside stretch of one line; a and b are its true ends on the boundary, a left of b.
struct Segment
{
    double y;
    Hit a, b;
};

// A boundary edge stored from its lower end upwards. Level edges are never stored, so yHi - yLo is
// above zero and can be divided by. Edge number i joins points i and i + 1 of its contour.
struct Edge
{
    double yLo, yHi, xAtLo, dx;
    int contour, edge;
};

/// Hatches one prepared region (a piece or the whole) with one line set or its rings.
class Hatcher
{
public:
    Hatcher(const FillData& data, VX_PolylineList& out, long long& points)
        : m_data(data), m_out(out), m_points(points)
    {
    }

    Status Lines(const ClipperLib::Paths& region, double angleDeg);

private:
    Status Scan(std::vector<std::vector<Segment>>& strips);
    void EmitOneWay(const std::vector<std::vector<Segment>>& strips);
    void EmitBackAndForth(const std::vector<std::vector<Segment>>& strips, bool alongOutline);
    bool WalkOutline(const Hit& p, double py, const Hit& q, double qy, std::vector<P2>& via) const;
    bool ChordInside(P2 a, P2 b) const;
    void OptimiseEnds(std::size_t first);
    /// The segment's ends shortened by the indent, in running order.
    std::pair<P2, P2> Ends(const Segment& s, bool forward) const
    {
        // Scan drops segments too short for two indents, so a stays left of b after shortening.
        const double d = m_data.m_lineIndent;
        P2 a{s.a.x + d, s.y}, b{s.b.x - d, s.y};
        return forward ? std::pair{a, b} : std::pair{b, a};
    }
    // The inverse of the turn that Lines applies to the region, valid only for the angle Lines was
    // last called with.
    VX_Point World(P2 p) const { return {p.x * m_cos - p.y * m_sin, p.x * m_sin + p.y * m_cos}; }

    const FillData& m_data;
    VX_PolylineList& m_out;
    // The caller's running total, shared by the rings, both line sets and all pieces, so MaxPoints
    // bounds the whole call rather than one piece.
    long long& m_points;
    double m_cos = 1.0, m_sin = 0.0;
    std::vector<std::vector<P2>> m_contours; ///< the region in the turned frame, no repeated point
};

// Turns the region by minus the angle so that the hatch lines become level, scans it into strips,
// then emits the strips according to the fill mode. The turn and the contours are replaced on each
// call, which lets one Hatcher serve both angles in succession.
Status Hatcher::Lines(const ClipperLib::Paths& region, double angleDeg)
{
    const double deg = std::fmod(angleDeg, 360.0);
    if (std::fmod(deg, 90.0) == 0.0) {
        // Exact quarter turns, so lines at 0 and 90 degrees meet axis-parallel edges exactly.
        static constexpr double c[] = {1, 0, -1, 0};
        // The remainder of a negative number is negative in C++, hence the added 4. For -90
        // degrees, -1 becomes q = 3, which gives cosine 0 and sine c[2] = -1.
        const int q = (static_cast<int>(deg / 90.0) % 4 + 4) % 4;
        m_cos = c[q];
        m_sin = c[(q + 3) % 4];
    } else {
        m_cos = std::cos(deg * std::numbers::pi / 180.0);
        m_sin = std::sin(deg * std::numbers::pi / 180.0);
    }
    m_contours.clear();
    for (const ClipperLib::Path& path : region) {
        std::vector<P2> c;
        c.reserve(path.size());
        for (const ClipperLib::IntPoint& ip : path) {
            const double x = static_cast<double>(ip.X) / Scale, y = static_cast<double>(ip.Y) / Scale;
            c.push_back({x * m_cos + y * m_sin, -x * m_sin + y * m_cos});
        }
        if (c.size() >= 3)
            m_contours.push_back(std::move(c));
    }
    if (m_contours.empty())
        return Status::Ok;

    std::vector<std::vector<Segment>> strips;
    if (const Status s = Scan(strips); s != Status::Ok)
        return s;
    // Marks where this line set starts in the shared list, so that the optimisation leaves rings,
    // earlier pieces and the first angle's lines where they are.
    const std::size_t first = m_out.size();
    if (m_data.m_fillMode == 1)
        EmitOneWay(strips);
    else
        EmitBackAndForth(strips, m_data.m_fillMode == 3);
    if (m_data.m_fillMode == 3 && m_data.m_lineEndOptimise != 0)
        OptimiseEnds(first);
    // Scan has already counted the segment ends; this catches the outline points that the links
    // added afterwards.
    return m_points > MaxPoints ? Status::TooManyPoints : Status::Ok;
}

// Sweeps the lines upwards over edges sorted by their lower end, keeping a list of the edges that
// reach the current line. Sorted crossings are paired by the even-odd rule into inside segments,
// and segments overlapping from line to line are gathered into strips.
Status Hatcher::Scan(std::vector<std::vector<Segment>>& strips)
{
    std::vector<Edge> edges;
    double ymin = HUGE_VAL, ymax = -HUGE_VAL;
    for (int c = 0; c < static_cast<int>(m_contours.size()); ++c) {
        const auto& pts = m_contours[c];
        const int n = static_cast<int>(pts.size());
        for (int i = 0; i < n; ++i) {
            const P2 p = pts[i], q = pts[(i + 1) % n];
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
            // A level edge never crosses a level line; its neighbours supply the crossings at its
            // ends.
            if (p.y == q.y)
                continue;
            const P2 lo = p.y < q.y ? p : q, hi = p.y < q.y ? q : p;
            edges.push_back({lo.y, hi.y, lo.x, hi.x - lo.x, c, i});
        }
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.yLo < r.yLo; });

    const double y0 = ymin + m_data.m_startOffset, y1 = ymax - m_data.m_endOffset;
    // Offsets that together exceed the height leave no room: height 10 with offsets 6 and 5 gives
    // y0 = 6 above y1 = 5. A region too flat for both insets is left out as well, since the clamp
    // below needs its lower bound not to exceed its upper one.
    if (y1 < y0 - 1e-12 || ymax - ymin < 2 * ScanInset)
        return Status::Ok;
    const double span = std::max(0.0, y1 - y0);
    long long lines;
    double step;
    if (m_data.m_evenLines != 0) {
        const long long intervals = std::max(1LL, std::llround(span / m_data.m_lineSpacing));
        lines = span < 1e-12 ? 1 : intervals + 1;
        step = span / static_cast<double>(intervals);
    } else {
        // The slack saves a last line lost to rounding: 0.3 / 0.1 comes out just under 3 and would
        // floor to 2, giving 3 lines instead of 4. Without even lines the remainder stays at the
        // far end, so span 10 with spacing 3 puts lines at 0, 3, 6 and 9.
        lines = static_cast<long long>(std::floor(span / m_data.m_lineSpacing + 1e-9)) + 1;
        step = m_data.m_lineSpacing;
    }
    // Refuses before the sweep starts, because a tiny spacing on a large region would otherwise
    // run for millions of lines first.
    if (lines > MaxPoints / 2)
        return Status::TooManyPoints;

    std::size_t next = 0;
    std::vector<const Edge*> active;
    std::vector<Hit> hits;
    std::vector<int> open, nextOpen; // strips whose last segment lies on the previous line, by x
    // A segment must keep some length after both indents: with an indent of 0.5 it needs at least
    // 1.000001.
    const double minLength = std::max(MinSegment, 2.0 * m_data.m_lineIndent + MinSegment);
    for (long long k = 0; k < lines; ++k) {
        // The stop flag is polled once every 64 lines.
        if ((k & 63) == 0 && GetMarkCtrlFlag() == 1)
            return Status::Stopped;
        const double y = std::clamp(y0 + static_cast<double>(k) * step, ymin + ScanInset, ymax - ScanInset);
        // Together with the removal below this makes each edge count from its lower end up to, but
        // not including, its upper end. Where edges 0 to 5 and 5 to 10 meet, the line at 5 crosses
        // only the second. Counting both would break the even-odd pairing for the rest of the
        // line.
        while (next < edges.size() && edges[next].yLo <= y)
            active.push_back(&edges[next++]);
        std::erase_if(active, [y](const Edge* e) { return e->yHi <= y; });
        hits.clear();
        for (const Edge* e : active) {
            // By the share of the edge's rise, not a slope: an edge a hair off the line
            // direction (a near-quarter-turn angle) would make dx/dy overflow.
            const double t = std::clamp((y - e->yLo) / (e->yHi - e->yLo), 0.0, 1.0);
            hits.push_back({e->xAtLo + t * e->dx, e->contour, e->edge});
        }
        std::sort(hits.begin(), hits.end(), [](const Hit& l, const Hit& r) { return l.x < r.x; });

        // Each segment continues the first unclaimed strip it overlaps, or starts one.
        nextOpen.clear();
        std::size_t o = 0;
        for (std::size_t i = 0; i + 1 < hits.size(); i += 2) {
            const Segment s{y, hits[i], hits[i + 1]};
            if (s.b.x - s.a.x < minLength)
                continue;
            // Strips ending left of this segment cannot meet any later one either, as both lists
            // run from left to right, so one pass over them is enough. Merely touching at a point
            // is no overlap.
            while (o < open.size() && strips[open[o]].back().b.x <= s.a.x)
                ++o;
            // A strip takes one segment per line. If a strip's last segment was 0 to 10 and a hole
            // splits the next line into 0 to 4 and 6 to 10, the first part continues the strip and
            // the second starts a new one.
            if (o < open.size() && strips[open[o]].back().a.x < s.b.x) {
                strips[open[o]].push_back(s);
                nextOpen.push_back(open[o]);
                ++o;
            } else {
                strips.push_back({s});
                nextOpen.push_back(static_cast<int>(strips.size()) - 1);
            }
            m_points += 2;
        }
        // Strips that got no segment on this line are not carried over and so are finished.
        open.swap(nextOpen);
        if (m_points > MaxPoints)
            return Status::TooManyPoints;
    }
    return Status::Ok;
}

// Each segment becomes a polyline of its own, run from its left end to its right end in the turned
// frame.
void Hatcher::EmitOneWay(const std::vector<std::vector<Segment>>& strips)
{
    for (const auto& strip : strips) {
        for (const Segment& s : strip) {
            const auto [a, b] = Ends(s, true);
            m_out.push_back(VX_Polyline({World(a), World(b)}));
        }
    }
}

// Runs the segments of a strip alternately right and left, joined into one polyline. Without
// alongOutline the link is simply the straight step from one end to the next start; with it, a
// link that would leave the region closes the polyline and starts another.
void Hatcher::EmitBackAndForth(const std::vector<std::vector<Segment>>& strips, bool alongOutline)
{
    std::vector<P2> via;
    for (const auto& strip : strips) {
        VX_Polyline line;
        for (std::size_t i = 0; i < strip.size(); ++i) {
            const bool forward = i % 2 == 0;
            const auto [a, b] = Ends(strip[i], forward);
            if (i > 0 && alongOutline) {
                // The link runs at the side where the previous segment ended.
                const Segment& s = strip[i - 1];
                const Segment& t = strip[i];
                // A forward segment follows a backward one, which ended on its left, so the link
                // joins the two left ends; otherwise it joins the right ends.
                const Hit& p = forward ? s.a : s.b;
                const Hit& q = forward ? t.a : t.b;
                via.clear();
                // Indented ends lie off the boundary, so following the outline would not connect
                // them; a straight link is tested instead. Ends lying on the boundary are linked
                // along it.
                const bool linked = m_data.m_lineIndent > 0.0 ? ChordInside(Ends(s, !forward).second, a)
                                                              : WalkOutline(p, s.y, q, t.y, via);
                if (!linked) {
                    m_out.push_back(std::move(line));
                    line = VX_Polyline();
                }
                // A failed walk leaves via empty, so a broken link adds no points here.
                for (const P2& v : via)
                    line.AddPoint(World(v));
                m_points += static_cast<long long>(via.size());
            }
            line.AddPoint(World(a));
            line.AddPoint(World(b));
        }
        if (!line.IsEmpty())
            m_out.push_back(std::move(line));
    }
}

// Finds the contour vertices to pass between two crossings on neighbouring lines, in running order
// and without the crossings themselves. It fails when they lie on different contours or when both
// ways round leave the band between the lines.
bool Hatcher::WalkOutline(const Hit& p, double py, const Hit& q, double qy, std::vector<P2>& via) const
{
    if (p.contour != q.contour)
        return false;
    // Both crossings lie on one straight edge, so the direct link already follows the outline.
    if (p.edge == q.edge)
        return true;
    const auto& pts = m_contours[p.contour];
    const int n = static_cast<int>(pts.size());
    // The slack keeps a vertex lying on one of the lines from being rejected through rounding.
    const double lo = std::min(py, qy) - BandSlack, hi = std::max(py, qy) + BandSlack;
    // Both ways round, each given up where it leaves the band between the two lines.
    auto walk = [&](int start, int stop, int dir, std::vector<P2>& out) {
        for (int idx = start, steps = 0; steps < n; idx = (idx + dir + n) % n, ++steps) {
            const P2 v = pts[idx];
            if (v.y < lo || v.y > hi)
                return false;
            out.push_back(v);
            if (idx == stop)
                return true;
        }
        return false;
    };
    auto length = [](P2 from, const std::vector<P2>& path) {
        double sum = 0.0;
        for (const P2& v : path) {
            sum += std::hypot(v.x - from.x, v.y - from.y);
            from = v;
        }
        return sum;
    };
    std::vector<P2> ahead, back;
    // The ends differ by direction because edge i starts at point i. On a contour of 6 points,
    // from edge 2 to edge 4, ahead passes points 3 and 4, and back passes 2, 1, 0 and 5.
    const bool okAhead = walk((p.edge + 1) % n, q.edge, 1, ahead);
    const bool okBack = walk(p.edge, (q.edge + 1) % n, -1, back);
    if (!okAhead && !okBack)
        return false;
    const P2 from{p.x, py};
    // With both ways usable the shorter path wins, and a tie goes ahead.
    via = !okBack || (okAhead && length(from, ahead) <= length(from, back)) ? ahead : back;
    return true;
}

// Both ends already lie inside the region, so the chord stays inside exactly when it meets no
// boundary edge. Touching an edge counts as meeting it, which breaks the link rather than risking
// one that leaves the region.
bool Hatcher::ChordInside(P2 a, P2 b) const
{
    // Twice the signed area of the triangle o, u, v: its sign tells on which side of the line
    // through o and u the point v lies, and zero means on it.
    auto side = [](P2 o, P2 u, P2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
    const double xlo = std::min(a.x, b.x), xhi = std::max(a.x, b.x);
    const double ylo = std::min(a.y, b.y), yhi = std::max(a.y, b.y);
    for (const auto& pts : m_contours) {
        const std::size_t n = pts.size();
        for (std::size_t i = 0; i < n; ++i) {
            const P2 c = pts[i], d = pts[(i + 1) % n];
            // Edges whose bounding box misses the chord's cannot meet it, which spares most of the
            // exact tests on a long outline.
            if (std::max(c.x, d.x) < xlo || std::min(c.x, d.x) > xhi || std::max(c.y, d.y) < ylo ||
                std::min(c.y, d.y) > yhi)
                continue;
            // The two meet when c and d are not strictly on one side of the chord and a and b are
            // not strictly on one side of the edge.
            const double s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
            if (((s1 <= 0 && s2 >= 0) || (s1 >= 0 && s2 <= 0)) &&
                ((s3 <= 0 && s4 >= 0) || (s3 >= 0 && s4 <= 0)))
                return false;
        }
    }
    return true;
}

// Reorders the lines from first onwards greedily: starting with the first line as it stands, it
// goes on to the pending line with an end nearest to where the last one stopped. A line nearer by
// its back is reversed, so with the front 5 away and the back 2 away it runs back to front.
void Hatcher::OptimiseEnds(std::size_t first)
{
    std::vector<VX_Polyline> pending(
        std::make_move_iterator(m_out.begin() + static_cast<std::ptrdiff_t>(first)),
        std::make_move_iterator(m_out.end()));
    // The moved-from lines are cut off so the list can be refilled in the new order.
    m_out.resize(first);
    std::vector<bool> used(pending.size(), false);
    std::size_t firstFree = 0;
    for (std::size_t done = 0; done < pending.size(); ++done) {
        // Stops in time because each round uses up one line, so at least one unused line remains
        // whenever this runs.
        while (used[firstFree])
            ++firstFree;
        std::size_t best = firstFree;
        bool reverse = false;
        if (!m_out.empty() && m_out.size() > first) {
            const VX_Point at = m_out.back().Back();
            double bestDist = HUGE_VAL;
            // Used lines count towards the bound too, so a run of them never makes this
            // quadratic.
            const std::size_t end =
                std::min(pending.size(), firstFree + 4 * static_cast<std::size_t>(OptimiseWindow));
            for (std::size_t i = firstFree; i < end; ++i) {
                if (used[i])
                    continue;
                const double ds = at.DistanceTo2D(pending[i].Front()),
                             de = at.DistanceTo2D(pending[i].Back());
                if (std::min(ds, de) < bestDist) {
                    bestDist = std::min(ds, de);
                    best = i;
                    reverse = de < ds;
                }
            }
        }
        used[best] = true;
        if (reverse)
            pending[best].Reverse();
        m_out.push_back(std::move(pending[best]));
    }
}

/// Connected pieces of an even-odd tree: each outer contour with its holes; islands in holes
/// are pieces of their own.
void CollectPieces(const ClipperLib::PolyNode& node, std::vector<ClipperLib::Paths>& pieces)
{
    for (const ClipperLib::PolyNode* outer : node.Childs) {
        ClipperLib::Paths piece{outer->Contour};
        for (const ClipperLib::PolyNode* hole : outer->Childs)
            piece.push_back(hole->Contour);
        pieces.push_back(std::move(piece));
        for (const ClipperLib::PolyNode* hole : outer->Childs)
            CollectPieces(*hole, pieces);
    }
}

// Insets the piece further and further until nothing is left. This ends because the fill check
// demands a positive spacing, so the inset keeps growing.
Status Rings(const ClipperLib::Paths& piece, const FillData& data, VX_PolylineList& out, long long& points)
{
    // The rings can only go on while the inset stays inside the box.
    ClipperLib::cInt left = 0, right = 0, bottom = 0, top = 0;
    bool first = true;
    for (const ClipperLib::Path& path : piece) {
        for (const ClipperLib::IntPoint& p : path) {
            left = first ? p.X : std::min(left, p.X);
            right = first ? p.X : std::max(right, p.X);
            bottom = first ? p.Y : std::min(bottom, p.Y);
            top = first ? p.Y : std::max(top, p.Y);
            first = false;
        }
    }
    // Half the shorter side of the bounding box bounds the depth of the rings: a box of 100 x 50
    // mm gives 25 mm. Scale turns the integer coordinates back into millimetres.
    const double inradius = static_cast<double>(std::min(right - left, top - bottom)) / (2.0 * Scale);
    // Estimates the cost at four points a ring and refuses before any inset is computed.
    if ((inradius - data.m_margin) / data.m_lineSpacing * 4.0 > static_cast<double>(MaxPoints))
        return Status::TooManyPoints;
    for (int k = 0;; ++k) {
        if (GetMarkCtrlFlag() == 1)
            return Status::Stopped;
        // Each ring is offset from the piece itself, not from the ring before, so rounding does
        // not build up. Margin 0.5 and spacing 0.2 give insets 0.5, 0.7, 0.9 and so on.
        const ClipperLib::Paths ring = OffsetRegion(piece, -(data.m_margin + k * data.m_lineSpacing));
        if (ring.empty())
            return Status::Ok;
        AppendContours(ring, out, points);
        if (points > MaxPoints)
            return Status::TooManyPoints;
    }
}

// Expects a record that passed CheckFillData. Mode 4 is rings alone; the other modes emit the
// boundary rings first and then one or two line sets inside them.
Status HatchPiece(const ClipperLib::Paths& piece, const FillData& data, VX_PolylineList& out,
                  long long& points)
{
    if (data.m_fillMode == 4)
        return Rings(piece, data, out, points);
    ClipperLib::Paths inner;
    for (int k = 0; k < data.m_ringCount; ++k) {
        if (GetMarkCtrlFlag() == 1)
            return Status::Stopped;
        // The last ring's region stays in inner and bounds the lines. With margin 0.1, ring
        // spacing 0.2 and 3 rings, the rings lie at 0.1, 0.3 and 0.5, and the lines fill what is
        // inside 0.5.
        inner = OffsetRegion(piece, -(data.m_margin + k * data.m_ringSpacing));
        AppendContours(inner, out, points);
        if (points > MaxPoints)
            return Status::TooManyPoints;
    }
    // Without rings the loop never sets inner, so the margin has to be applied here.
    if (data.m_ringCount == 0)
        inner = OffsetRegion(piece, -data.m_margin);
    Hatcher hatcher(data, out, points);
    if (const Status s = hatcher.Lines(inner, data.m_angle); s != Status::Ok)
        return s;
    if (data.m_secondAngleOn != 0)
        return hatcher.Lines(inner, data.m_secondAngle);
    return Status::Ok;
}

} // namespace

// Returns the first failure found. Fields are checked only where the mode or a switch brings them
// into play, so a stale second angle that is switched off does not block a hatch.
std::string CheckFillData(const FillData& d)
{
    if (d.m_fillMode < 0 || d.m_fillMode > 4)
        return "fill mode outside 0 ... 4";
    if (d.m_fillMode == 0)
        return {};
    // The lower bound above zero matters beyond the message: Scan and Rings divide by the spacing,
    // and the ring loop relies on it to end.
    if (!InRange(d.m_lineSpacing, MinSpacing, MaxLength))
        return RangeText("line spacing", d.m_lineSpacing, MinSpacing, MaxLength, " mm");
    if (!InRange(d.m_margin, 0.0, MaxLength))
        return RangeText("margin", d.m_margin, 0.0, MaxLength, " mm");
    if (d.m_fillMode == 4)
        return {};
    if (!std::isfinite(d.m_angle))
        return "the angle is not a number";
    if (d.m_secondAngleOn != 0 && !std::isfinite(d.m_secondAngle))
        return "the second angle is not a number";
    if (!InRange(d.m_startOffset, 0.0, MaxLength))
        return RangeText("start offset", d.m_startOffset, 0.0, MaxLength, " mm");
    if (!InRange(d.m_endOffset, 0.0, MaxLength))
        return RangeText("end offset", d.m_endOffset, 0.0, MaxLength, " mm");
    if (!InRange(d.m_lineIndent, 0.0, MaxLength))
        return RangeText("line indent", d.m_lineIndent, 0.0, MaxLength, " mm");
    if (d.m_ringCount < 0 || d.m_ringCount > MaxRingCount)
        return RangeText("ring count", d.m_ringCount, 0, MaxRingCount, "");
    if (d.m_ringCount > 0 && !InRange(d.m_ringSpacing, MinSpacing, MaxLength))
        return RangeText("ring spacing", d.m_ringSpacing, MinSpacing, MaxLength, " mm");
    if (d.m_autoRotate != 0) {
        if (d.m_marksPerStep < 1 || d.m_marksPerStep > MaxMarksPerStep)
            return RangeText("marks per step", d.m_marksPerStep, 1, MaxMarksPerStep, "");
        if (!std::isfinite(d.m_rotationAngle))
            return "the rotation angle is not a number";
    }
    return {};
}

Result HatchOutlines(const VX_PolylineList& outlines, const FillData& data)
{
    Result result;
    // Drops the lines gathered so far, so a stopped or oversized run never hands back a partial
    // hatch.
    auto refuse = [&result](Status status, std::string reason) {
        result.m_status = status;
        result.m_reason = std::move(reason);
        result.m_lines.clear();
        return result;
    };
    if (std::string reason = CheckFillData(data); !reason.empty())
        return refuse(Status::BadValue, reason);
    // Tested after the record check, which lets mode 0 through, so that no fill is reported apart
    // from a bad value.
    if (data.m_fillMode == 0)
        return refuse(Status::NoFill, "no fill");
    if (std::string reason = CheckCoordinates(outlines); !reason.empty())
        return refuse(Status::BadInput, reason);

    try {
        const ClipperLib::Paths closed = ClosedPaths(outlines);
        // Having only open paths is no error: the result is Ok with no lines and no reason.
        if (closed.empty())
            return result;
        ClipperLib::Clipper clipper;
        clipper.AddPaths(closed, ClipperLib::ptSubject, true);
        ClipperLib::PolyTree tree;
        // The even-odd union resolves overlaps and self-crossings and yields the nesting as a
        // tree, which CollectPieces needs to tell outlines from holes. Of two nested squares the
        // inner one becomes a hole.
        clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        std::vector<ClipperLib::Paths> pieces;
        // As one piece, all contours are scanned together and a line set sweeps across the
        // separate outlines at once; the even-odd pairing still keeps holes and gaps empty.
        if (data.m_wholeObject != 0) {
            pieces.emplace_back();
            ClipperLib::PolyTreeToPaths(tree, pieces.back());
        } else {
            CollectPieces(tree, pieces);
        }

        long long points = 0;
        for (const ClipperLib::Paths& piece : pieces) {
            const Status s = HatchPiece(piece, data, result.m_lines, points);
            if (s == Status::Stopped)
                return refuse(s, "stopped");
            // The text states the limit in words and has to follow MaxPoints if that changes.
            if (s == Status::TooManyPoints || points > MaxPoints)
                return refuse(Status::TooManyPoints, "the hatch has more than 20 million points");
        }
        return result;
    } catch (const ClipperLib::clipperException& e) {
        return refuse(Status::BadInput, e.what());
    }
}

} // namespace VX_Hatch
