// Text layout: lines of glyphs placed straight, along an ellipse or along a path, as Bezier
// paths in millimetres. Placing a glyph is an affine map of its control points, so the
// outlines stay exact until they are flattened.

#include "Glyphs.h"

#include "GlyphsInternal.h"
#include "VX_Flatten.h"
#include "VX_Matrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Glyphs {

namespace Internal {

// Ends any open path first, and End drops it if it holds just one point. The new path starts with
// a single node, so it survives only if something is drawn after the move.
void PathBuilder::MoveTo(const VX_Point& p)
{
    End();
    m_paths.emplace_back();
    m_paths.back().nodes.emplace_back(p);
    m_current = p;
    m_open = true;
}

void PathBuilder::LineTo(const VX_Point& p)
{
    // After Close or End the current point is kept, so a segment drawn without a MoveTo starts a
    // new path there. CubicTo does the same.
    if (!m_open)
        MoveTo(m_current);
    m_paths.back().nodes.emplace_back(p);
    m_current = p;
}

void PathBuilder::CubicTo(const VX_Point& c1, const VX_Point& c2, const VX_Point& p)
{
    if (!m_open)
        MoveTo(m_current);
    // A cubic is split over two nodes: the start node gets the outgoing control, while the end
    // node gets the incoming control and the Cubic kind. PathsBox and Flatten therefore take a
    // segment's kind from the node where it ends.
    m_paths.back().nodes.back().m_out = c1;
    m_paths.back().nodes.emplace_back(p, c2, p, VX_BezierNode::Cusp, VX_BezierNode::Cubic);
    m_current = p;
}

// Draws a circular arc from the current point, whose distance and direction from the centre give
// the radius and start angle. The sweep is in radians and signed, and positive runs
// counter-clockwise with y up.
void PathBuilder::ArcTo(const VX_Point& centre, double sweep)
{
    const double r = centre.DistanceTo2D(m_current);
    const double a0 = std::atan2(m_current.y - centre.y, m_current.x - centre.x);
    // No slice exceeds pi/8, which keeps the cubics close to the circle: a sweep of pi/2 gives 4
    // slices. A zero sweep still gives one, so the division below is defined.
    int n = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 8.0))));
    double step = sweep / n;
    // Handle length of the usual cubic approximation of an arc. For a step of pi/8 and radius 1 it
    // is about 0.131. A negative step makes it negative, which turns the handles to the direction
    // of travel.
    double k = 4.0 / 3.0 * std::tan(step / 4.0) * r;
    for (int i = 0; i < n; ++i) {
        // Both angles are computed from the start angle rather than from the previous slice, so
        // rounding does not build up along the arc.
        double a = a0 + step * i, b = a0 + step * (i + 1);
        VX_Point p0 = centre + VX_Point(std::cos(a), std::sin(a)) * r;
        VX_Point p1 = centre + VX_Point(std::cos(b), std::sin(b)) * r;
        CubicTo(p0 + VX_Point(-std::sin(a), std::cos(a)) * k, p1 - VX_Point(-std::sin(b), std::cos(b)) * k,
                p1);
    }
}

void PathBuilder::Close()
{
    if (!m_open)
        return;
    m_open = false;
    Path& path = m_paths.back();
    // When the drawing returned to its start, the last node duplicates the first. Its incoming
    // control and kind move to node 0, which then describes the closing segment, and the duplicate
    // goes. A square drawn with four LineTo calls shrinks from 5 nodes to 4.
    if (path.nodes.size() >= 2 && path.nodes.back().m_anchor.IsSamePoint(path.nodes.front().m_anchor)) {
        path.nodes.front().m_kind = path.nodes.back().m_kind;
        path.nodes.front().m_in = path.nodes.back().m_in;
        path.nodes.pop_back();
    } else if (!path.nodes.empty()) {
        // The drawing stopped short of its start, so a straight segment closes the gap.
        path.nodes.front().m_kind = VX_BezierNode::Straight;
    }
    path.closed = true;
    if (path.nodes.size() < 2)
        m_paths.pop_back();
}

// Finishes the path as an open one, without a closing segment. A path of one node has no segment
// and is dropped.
void PathBuilder::End()
{
    if (!m_open)
        return;
    m_open = false;
    if (m_paths.back().nodes.size() < 2)
        m_paths.pop_back();
}

PathList PathBuilder::Take()
{
    // A path still being drawn is included, but as an open path. A caller that wants it closed has
    // to call Close first.
    End();
    PathList out = std::move(m_paths);
    // A moved-from vector has no specified content, so clearing it makes the builder ready for
    // reuse.
    m_paths.clear();
    return out;
}

} // namespace Internal

namespace {

using Internal::ShapePtr;

/// One glyph of a line: its shape, scale and where its cell starts along the line.
struct Cell
{
    // Shared with the glyph cache, so it must not be changed through a cell. AddPlaced works on
    // copies.
    ShapePtr shape;
    double scale = 1.0;  ///< mm per font unit
    double along = 0.0;  ///< mm from the line's start to the cell's start
    double length = 0.0; ///< mm along the line
};

// Arrange sets either the offset or the stretch of a line, not both: a line stretched to the fixed
// width leaves no room to align.
struct Line
{
    // Holds the characters that have a shape. Indexes count these cells, not the characters of the
    // text.
    std::vector<Cell> cells;
    double length = 0.0;
    double offset = 0.0;  ///< alignment, mm along the direction
    double stretch = 1.0; ///< fixed width factor along the direction
};

struct Laid
{
    std::vector<Line> lines;
    double width = 0.0; ///< the reference width: widest line, or the fixed width
};

/// The content as lines of code points; an error when it is too large.
std::vector<std::u32string> SplitLines(const QString& text, QString* error)
{
    // Starting with one line means an empty text gives one empty line, and a trailing newline
    // gives an empty last line.
    std::vector<std::u32string> lines(1);
    // The size counts UTF-16 units, so a character outside the basic plane counts twice here,
    // although toUcs4 below turns it into one code point.
    if (text.size() > MaxCharacters) {
        *error = QStringLiteral("the text has more than %1 characters").arg(MaxCharacters);
        return {};
    }
    for (char32_t c : text.toUcs4()) {
        // Carriage returns are dropped, so CR LF ends one line and a lone CR ends none.
        if (c == U'\r')
            continue;
        if (c == U'\n') {
            // Tested before the line is added, so exactly MaxLines lines are accepted and the
            // newline that would start one more is refused.
            if (static_cast<int>(lines.size()) >= MaxLines) {
                *error = QStringLiteral("the text has more than %1 lines").arg(MaxLines);
                return {};
            }
            lines.emplace_back();
            continue;
        }
        lines.back().push_back(c);
    }
    return lines;
}

// Works in two passes, because alignment needs the widest line and that is known only after all
// lines are measured. Lines without cells are kept, since a line's index decides its vertical
// place.
Laid Arrange(const std::vector<std::u32string>& text, const Font& font, Internal::GlyphSource& source)
{
    Laid laid;
    // Centre spacing needs a positive distance. With mode 1 and a distance of zero or less, the
    // cells are set edge to edge with no gap.
    bool centres = font.spacingMode == 1 && font.charSpacing > 0.0;
    double gap = font.spacingMode == 1 ? 0.0 : font.charSpacing;
    for (const std::u32string& chars : text) {
        Line line;
        for (char32_t c : chars) {
            ShapePtr shape = source.Get(c);
            // The source has already logged the missing character. It takes no room in the line.
            if (!shape)
                continue;
            Cell cell;
            cell.shape = shape;
            // Uses the em of the shape itself, because a fallback face can have a different one
            // from the font's main face.
            cell.scale = font.height / shape->em;
            // In vertical text each character takes one text height along the column, whatever its
            // advance.
            cell.length = font.vertical ? font.height : shape->advance * cell.scale;
            line.cells.push_back(cell);
        }
        double pos = 0.0;
        for (size_t i = 0; i < line.cells.size(); ++i) {
            Cell& cell = line.cells[i];
            if (centres) {
                // The first cell starts at 0 and the others follow by centre. With lengths 6 and 4
                // and a distance of 10, the centres are 3 and 13, so the second cell starts at 11
                // and the line is 15 long.
                double centre = line.cells[0].length / 2.0 + font.charSpacing * static_cast<double>(i);
                cell.along = centre - cell.length / 2.0;
                line.length = centre + cell.length / 2.0;
            } else {
                cell.along = pos;
                // The gap after the last cell is not counted. Lengths 6 and 4 with a gap of 2
                // start at 0 and 8 and give a line of 12, so centring is not pulled aside by
                // trailing space.
                line.length = pos + cell.length;
                pos += cell.length + gap;
            }
        }
        laid.width = std::max(laid.width, line.length);
        laid.lines.push_back(std::move(line));
    }
    // The fixed width replaces the widest line as the reference, and the arc and path layouts use
    // it to place the text.
    if (font.fixedWidth)
        laid.width = std::max(0.0, font.fixedTextWidth);
    for (Line& line : laid.lines) {
        // A line of 80 with a fixed width of 100 is stretched by 1.25. The length test avoids
        // dividing by zero for a line without cells.
        if (font.fixedWidth && line.length > 0.0) {
            line.stretch = laid.width / line.length;
        } else if (font.alignment == 2) {
            // With a reference width of 100, a line of 60 is moved by 20 when centred and by 40
            // when right-aligned.
            line.offset = (laid.width - line.length) / 2.0;
        } else if (font.alignment == 3) {
            line.offset = laid.width - line.length;
        }
    }
    return laid;
}

double Tan(double degrees)
{
    return std::tan(degrees * std::numbers::pi / 180.0);
}

// Takes the two rows in reading order: x' = a x + b y + tx and y' = c x + d y + ty. The other
// entries keep the VX_Matrix default.
VX_Matrix Affine(double a, double b, double tx, double c, double d, double ty)
{
    VX_Matrix m;
    m.m[0] = {a, b, 0.0, tx};
    m.m[1] = {c, d, 0.0, ty};
    return m;
}

/// The map from a glyph's font units to the straight layout (mm), line `k`.
VX_Matrix StraightMap(const Font& font, const Line& line, const Cell& cell, size_t k)
{
    const double s = cell.scale;
    // The shears add as tangents, not as angles: a slant of 15 degrees with a 12 degree synthetic
    // italic gives 0.268 + 0.213 = 0.481, about 25.7 degrees. Points on the base line do not move.
    const double sh = Tan(font.slant) + cell.shape->shear;
    const double pitch = font.height + font.lineSpacing;
    if (!font.vertical) {
        const double f = line.stretch;
        return Affine(f * s, f * s * sh, line.offset + f * cell.along, 0.0, s,
                      -static_cast<double>(k) * pitch);
    }
    // In a column the stretch acts on y, and the distance along the line runs downwards.
    const double f = line.stretch;
    // Each column lies one pitch further left, with its glyphs centred across a width of one text
    // height. With height 10, line spacing 2 and an advance of 5 mm, column 1 gives -12 + 2.5 =
    // -9.5.
    const double left = -static_cast<double>(k) * pitch + (font.height - cell.shape->advance * s) / 2.0;
    return Affine(s, s * sh, left, 0.0, f * s, -(line.offset + f * cell.along));
}

void AddPlaced(PathList& out, const PathList& paths, const VX_Matrix& m)
{
    for (const Path& p : paths) {
        // The source paths belong to a shape that other texts may share, so the map is applied to
        // a copy.
        Path placed = p;
        for (VX_BezierNode& n : placed.nodes)
            n.Transform(m);
        out.push_back(std::move(placed));
    }
}

/// Widens `lo`..`hi` by the extremes of one cubic coordinate: the ends and the roots of the
/// derivative inside (0, 1).
void CubicRange(double p0, double p1, double p2, double p3, double& lo, double& hi)
{
    const auto at = [&](double t) {
        const double u = 1.0 - t;
        return u * u * u * p0 + 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t * p3;
    };
    const auto take = [&](double v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    };
    // Only the end point is added. The start must already lie in the range, which PathsBox ensures
    // by adding the first anchor and walking the segments in order.
    take(p3);
    // B'(t) / 3 = a t^2 + b t + c
    const double a = -p0 + 3.0 * p1 - 3.0 * p2 + p3, b = 2.0 * (p0 - 2.0 * p1 + p2), c = p1 - p0;
    // Makes the test for a vanishing square term relative, so it works alike for tiny and huge
    // coordinates.
    const double scale = std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
    // All controls are equal, so the coordinate is constant.
    if (scale == 0.0)
        return;
    // Without a square term the derivative is linear and the quadratic formula would divide by
    // about zero. Values 0, 2, 2, 0 give a = 0, b = -4, c = 2, so the root is t = 0.5 and the
    // extreme is 1.5.
    if (std::fabs(a) <= 1e-12 * scale) {
        if (b != 0.0 && -c / b > 0.0 && -c / b < 1.0)
            take(at(-c / b));
        return;
    }
    const double d = b * b - 4.0 * a * c;
    // With no real root the coordinate runs one way and its ends are the extremes.
    if (d < 0.0)
        return;
    const double r = std::sqrt(d);
    for (const double t : {(-b + r) / (2.0 * a), (-b - r) / (2.0 * a)})
        if (t > 0.0 && t < 1.0)
            take(at(t));
}

/// The exact box of the paths' curves, without flattening them.
VX_Rect PathsBox(const PathList& paths)
{
    // Starting from an inverted range lets the first anchor set all four sides. If it is still
    // inverted at the end, no path had a node and the default box is returned.
    double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
    for (const Path& path : paths) {
        if (path.nodes.empty())
            continue;
        const VX_Point& first = path.nodes.front().m_anchor;
        x0 = std::min(x0, first.x), x1 = std::max(x1, first.x);
        y0 = std::min(y0, first.y), y1 = std::max(y1, first.y);
        const auto segment = [&](const VX_BezierNode& from, const VX_BezierNode& to) {
            if (to.m_kind == VX_BezierNode::Cubic) {
                CubicRange(from.m_anchor.x, from.m_out.x, to.m_in.x, to.m_anchor.x, x0, x1);
                CubicRange(from.m_anchor.y, from.m_out.y, to.m_in.y, to.m_anchor.y, y0, y1);
            } else {
                x0 = std::min(x0, to.m_anchor.x), x1 = std::max(x1, to.m_anchor.x);
                y0 = std::min(y0, to.m_anchor.y), y1 = std::max(y1, to.m_anchor.y);
            }
        };
        for (size_t i = 1; i < path.nodes.size(); ++i)
            segment(path.nodes[i - 1], path.nodes[i]);
        // The closing segment takes its kind and incoming control from node 0, so it can bulge
        // beyond the anchors like any other.
        if (path.closed)
            segment(path.nodes.back(), path.nodes.front());
    }
    VX_Rect box;
    if (x0 <= x1) {
        box.UnionVX_Rect(VX_Point(x0, y0));
        box.UnionVX_Rect(VX_Point(x1, y1));
    }
    return box;
}

void Finish(Result& result, const Font& font)
{
    VX_Rect box = PathsBox(result.paths);
    // Also reached by a text whose glyphs have no outlines, such as one of spaces alone. The frame
    // gives it a box with a size.
    if (result.paths.empty()) {
        box = VX_Rect();
        box.UnionVX_Rect(VX_Point(0.0, 0.0));
        box.UnionVX_Rect(VX_Point(font.height / 2.0, font.height));
    }
    result.frame = box;
}

/// Lays out the lines and hands each glyph's straight map and its centre along the line to
/// `place`, which returns the map from the straight layout to the result.
template <class Place> Result Layout(const QString& text, const Font& font, Place place)
{
    Result result;
    std::vector<std::u32string> lines = SplitLines(text, &result.error);
    if (!result.error.isEmpty())
        return result;
    // The source writes its warnings straight into the result's message list.
    Internal::GlyphSource source(font, result.messages);
    Laid laid = Arrange(lines, font, source);
    for (size_t k = 0; k < laid.lines.size(); ++k) {
        const Line& line = laid.lines[k];
        for (size_t i = 0; i < line.cells.size(); ++i) {
            const Cell& cell = line.cells[i];
            VX_Matrix straight = StraightMap(font, line, cell, k);
            // Uses the same offset and stretch as StraightMap, so it is the glyph's real centre
            // there. An offset of 20 and a cell of length 4 at 8 give 30 without stretch.
            double centre = line.offset + line.stretch * (cell.along + cell.length / 2.0);
            // The right-hand map acts first: font units to the straight layout, then on to the
            // curve.
            VX_Matrix m = place(laid, line, i, k, centre) * straight;
            AddPlaced(result.paths, cell.shape->paths, m);
        }
    }
    Finish(result, font);
    return result;
}

/// Rotation by the tangent angle (or none for upright letters) taking the straight point
/// (centre, 0) to `at`, with the letters shifted up by `shift`.
VX_Matrix Onto(const VX_Point& at, const VX_Point& tangent, bool upright, double centre, double shift)
{
    // Upright letters, and a tangent without length, keep this zero rotation and merely move to
    // the point. The shift then acts straight up instead of across the curve.
    double c = 1.0, s = 0.0;
    if (!upright) {
        double len = std::hypot(tangent.x, tangent.y);
        if (len > 0.0)
            c = tangent.x / len, s = tangent.y / len;
    }
    // p' = at + R (x - centre, y + shift)
    return Affine(c, -s, at.x + c * -centre - s * shift, s, c, at.y + s * -centre + c * shift);
}

double ApproachShift(int approach, double height, double distance)
{
    // Approaches 3 to 5 give the same shift as 0 to 2; the callers turn them into upright letters.
    // With height 10, distance 2 and approach 4, the shift is 2 - 5 = -3.
    int a = approach % 3;
    return distance - (a == 1 ? height / 2.0 : a == 2 ? height : 0.0);
}

/// Arc length along an ellipse from a start parameter in one direction, flattened within the
/// chord tolerance; points and tangents come from the exact curve.
class EllipseWalk
{
public:
    EllipseWalk(const VX_Point& centre, double rx, double ry, double start, double dir)
        : m_c(centre), m_rx(rx), m_ry(ry), m_start(start), m_dir(dir)
    {
        // The larger radius sets the number of steps. The clamp keeps the table between 65 and
        // 65537 entries for extreme radii or tolerances.
        double rmax = std::max(rx, ry);
        int n = VX_FlattenCount(rmax, 2.0 * std::numbers::pi, VX_Tolerance::GetChord());
        n = std::clamp(n, 64, 1 << 16);
        m_len.resize(static_cast<size_t>(n) + 1);
        VX_Point prev = At(0.0);
        for (int i = 1; i <= n; ++i) {
            VX_Point p = At(2.0 * std::numbers::pi * i / n);
            // Entry i is the summed chord length up to parameter offset 2 pi i / n. The sums never
            // fall, as the binary search in OffsetAt requires.
            m_len[static_cast<size_t>(i)] = m_len[static_cast<size_t>(i) - 1] + p.DistanceTo2D(prev);
            prev = p;
        }
    }
    double Perimeter() const { return m_len.back(); }
    /// Parameter offset (radians in the walking direction) at arc length s (wrapping round).
    double OffsetAt(double s) const
    {
        double per = Perimeter();
        // fmod keeps the sign, so negative lengths need one perimeter added: with a perimeter of
        // 100, -10 becomes 90 and 230 becomes 30. Text longer than the perimeter runs over its own
        // start.
        s = std::fmod(s, per);
        if (s < 0.0)
            s += per;
        auto it = std::upper_bound(m_len.begin(), m_len.end(), s);
        // Rounding can make s equal to the perimeter, where the search returns the end. The clamp
        // keeps both i and i - 1 inside the table.
        size_t i = std::clamp<size_t>(static_cast<size_t>(it - m_len.begin()), 1, m_len.size() - 1);
        double seg = m_len[i] - m_len[i - 1];
        double t = seg > 0.0 ? (s - m_len[i - 1]) / seg : 0.0;
        double n = static_cast<double>(m_len.size() - 1);
        // Equal parameter steps make the offset the segment's number plus the share walked within
        // it, scaled to a full turn.
        return 2.0 * std::numbers::pi * (static_cast<double>(i - 1) + t) / n;
    }
    VX_Point At(double offset) const
    {
        // This is the ellipse's parameter, which matches the angle seen from the centre only when
        // the radii are equal or on the axes.
        double t = m_start + m_dir * offset;
        return {m_c.x + m_rx * std::cos(t), m_c.y + m_ry * std::sin(t), m_c.z};
    }
    /// Unit tangent in the walking direction.
    VX_Point TangentAt(double offset) const
    {
        double t = m_start + m_dir * offset;
        VX_Point d(-m_rx * std::sin(t) * m_dir, m_ry * std::cos(t) * m_dir);
        return d.GetNormal();
    }

private:
    VX_Point m_c;
    double m_rx, m_ry, m_start, m_dir;
    std::vector<double> m_len;
};

/// A polyline walked by arc length, continued beyond its ends along the end tangents.
class PathWalk
{
public:
    // Keeps the length walked up to each point, in step with the points. An empty list is accepted
    // here, but At needs at least two points.
    explicit PathWalk(std::vector<VX_Point> pts) : m_pts(std::move(pts))
    {
        m_len.assign(m_pts.size(), 0.0);
        for (size_t i = 1; i < m_pts.size(); ++i)
            m_len[i] = m_len[i - 1] + m_pts[i].DistanceTo2D(m_pts[i - 1]);
    }
    double Length() const { return m_len.empty() ? 0.0 : m_len.back(); }
    void At(double s, VX_Point& p, VX_Point& tangent) const
    {
        // Segment i runs from point i - 1 to point i, so positions at or before the start use the
        // first segment.
        size_t i = 1;
        if (s >= Length()) {
            i = m_pts.size() - 1;
        } else if (s > 0.0) {
            i = static_cast<size_t>(std::upper_bound(m_len.begin(), m_len.end(), s) - m_len.begin());
        }
        // Skip zero-length segments so the tangent is defined.
        while (i + 1 < m_pts.size() && m_len[i] == m_len[i - 1] && s >= m_len[i])
            ++i;
        // If the list ends in zero-length segments, the search goes back to the last one that has
        // a direction.
        while (i > 1 && m_len[i] == m_len[i - 1])
            --i;
        const VX_Point& a = m_pts[i - 1];
        const VX_Point& b = m_pts[i];
        double seg = m_len[i] - m_len[i - 1];
        tangent = seg > 0.0 ? (b - a) / seg : VX_Point(1.0, 0.0);
        // The remaining length may be negative or exceed the segment, which continues the line
        // straight. On a path from (0, 0) to (10, 0), s = -3 gives (-3, 0).
        p = a + tangent * (s - m_len[i - 1]);
    }

private:
    std::vector<VX_Point> m_pts;
    std::vector<double> m_len;
};

} // namespace

Result LayoutText(const QString& text, const Font& font)
{
    return Layout(text, font, [](const Laid&, const Line&, size_t, size_t, double) { return VX_Matrix(); });
}

Result LayoutOnArc(const QString& text, const Font& font, const ArcLayout& arc)
{
    double rx = arc.radiusX;
    double ry = arc.equalRadii ? arc.radiusX : arc.radiusY;
    // Written as negated comparisons so that a NaN radius also falls back to straight text. No
    // guide is given in that case.
    if (!(rx >= MinArcRadius) || !(ry >= MinArcRadius))
        return LayoutText(text, font);
    Font straight = font;
    // The curve layouts place glyphs by their centre along a horizontal line, so columns are
    // turned off in a copy of the font.
    straight.vertical = false;
    // Clockwise by default, so that with y upwards a text at the top of the arc reads from left to
    // right.
    const double dir = arc.reverseOrder ? 1.0 : -1.0;
    const double base = arc.baseAngle * std::numbers::pi / 180.0;
    EllipseWalk walk(arc.centre, rx, ry, base, dir);
    const bool upright = arc.approach >= 3;
    const double shift = ApproachShift(arc.approach, font.height, arc.baseDistance);
    const double scan = arc.scanAngle * std::numbers::pi / 180.0;
    Result result =
        Layout(text, straight, [&](const Laid& laid, const Line& line, size_t i, size_t, double centre) {
            double offset;
            // Glyphs are spread by index, and their widths and gaps do not matter. Five glyphs
            // over 90 degrees get -45, -22.5, 0, 22.5 and 45 degrees around the middle, and a
            // single glyph sits at the middle.
            if (arc.scanAngleOn) {
                size_t n = line.cells.size();
                double share = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) - 0.5 : 0.0;
                offset = walk.OffsetAt(arc.horizontalOffset) + scan * share;
            } else {
                // Subtracting half the reference width puts the middle of the text at the base
                // angle, where the walk starts.
                offset = walk.OffsetAt(centre - laid.width / 2.0 + arc.horizontalOffset);
            }
            return Onto(walk.At(offset), walk.TangentAt(offset), upright, centre, shift);
        });
    std::vector<VX_Point> ring;
    const int n = 360;
    // The 361 points include both 0 and a full turn, so the guide ends where it began.
    for (int k = 0; k <= n; ++k) {
        double t = 2.0 * std::numbers::pi * k / n;
        ring.emplace_back(arc.centre.x + rx * std::cos(t), arc.centre.y + ry * std::sin(t), arc.centre.z);
    }
    result.guide.emplace_back(std::move(ring));
    return result;
}

Result LayoutOnPath(const QString& text, const Font& font, const BaselineLayout& baseline,
                    const VX_PolylineList& path)
{
    std::vector<VX_Point> pts;
    // Polylines are chained in order. A point equal to the one before is dropped, and a gap
    // between two polylines is bridged by a straight piece that text can sit on.
    for (const VX_Polyline& pl : path)
        for (const VX_Point& p : pl.Points())
            if (pts.empty() || !pts.back().IsSamePoint(p))
                pts.push_back(p);
    if (baseline.reverseOrder)
        std::reverse(pts.begin(), pts.end());
    // The walk gets its own copy, since the points are needed again for the guide.
    PathWalk walk(pts);
    // PathWalk::At needs a segment with a direction, so a path without length gives straight text
    // and no guide.
    if (pts.size() < 2 || walk.Length() <= 0.0)
        return LayoutText(text, font);
    Font straight = font;
    straight.vertical = false;
    const bool upright = baseline.letterStyle == 1 || baseline.approach >= 3;
    const double shift = ApproachShift(baseline.approach, font.height, baseline.baseDistance);
    Result result = Layout(text, straight, [&](const Laid& laid, const Line&, size_t, size_t, double centre) {
        // For a path of 100 and a text of 60 the start is 40, 20 or 0. A text longer than the path
        // gets a negative start in the first two cases and runs out along the first tangent.
        double start = baseline.textPosition == 0   ? walk.Length() - laid.width
                       : baseline.textPosition == 1 ? (walk.Length() - laid.width) / 2.0
                                                    : 0.0;
        VX_Point at, tangent;
        walk.At(start + centre + baseline.horizontalOffset, at, tangent);
        return Onto(at, tangent, upright, centre, shift);
    });
    result.guide.emplace_back(std::move(pts));
    return result;
}

VX_PolylineList Flatten(const PathList& paths, double chord)
{
    VX_PolylineList out;
    out.reserve(paths.size());
    for (const Path& path : paths) {
        // Paths without nodes are skipped, so the output can have fewer entries than the input and
        // indexes need not match.
        if (path.nodes.empty())
            continue;
        std::vector<VX_Point> pts;
        pts.push_back(path.nodes.front().m_anchor);
        auto segment = [&](const VX_BezierNode& from, const VX_BezierNode& to) {
            if (to.m_kind == VX_BezierNode::Cubic)
                VX_FlattenCubic(from.m_anchor, from.m_out, to.m_in, to.m_anchor, chord, pts, false);
            else
                pts.push_back(to.m_anchor);
        };
        for (size_t i = 1; i < path.nodes.size(); ++i)
            segment(path.nodes[i - 1], path.nodes[i]);
        if (path.closed)
            segment(path.nodes.back(), path.nodes.front());
        out.emplace_back(std::move(pts));
    }
    return out;
}

} // namespace Glyphs
