/*
 * Builds, maps and checks shape records before they are turned into marking objects. Arcs are
 * appended to a segment as cubic pieces, and ellipses reuse that path: a unit circle arc is made
 * first, then mapped to its place as a curve. An affine map changes a record in place and goes
 * down into groups; an ellipse may come out of it as a curve record, so callers must read the kind
 * again afterwards. The coordinate check and the count walk the same nested lists without changing
 * them.
 */
#include "ImportShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <unistd.h>

namespace Import {

ImNode StraightNode(const VX_Point& p)
{
    ImNode n;
    // Both control points sit on the anchor and the kind stays 0; AppendArc moves m_out when an
    // arc starts here.
    n.m_point = n.m_in = n.m_out = p;
    return n;
}

void AppendArc(ImSegment& segment, const VX_Point& centre, double sweep)
{
    // The last node is the arc's start, so an empty segment has nothing to begin from and stays as
    // it is.
    if (segment.m_nodes.empty() || !std::isfinite(sweep))
        return;
    // More than a turn only draws the circle over itself again (HPGL allows any angle).
    sweep = std::clamp(sweep, -2 * std::numbers::pi, 2 * std::numbers::pi);
    const VX_Point start = segment.m_nodes.back().m_point;
    const double r = std::hypot(start.x - centre.x, start.y - centre.y);
    const double a0 = std::atan2(start.y - centre.y, start.x - centre.x);
    // The 1e-9 absorbs rounding: a quarter turn that comes out as 2.0000000001 eighths still gives
    // 2 pieces, not 3. A sweep of 0 gives one piece, so the division below holds.
    const int pieces =
        std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / (std::numbers::pi / 4) - 1e-9)));
    const double step = sweep / pieces;
    // Control point distance for a radius of 1, about 0.2652 for 45 degrees. It takes the sign of
    // the sweep, so the same tangents serve clockwise arcs.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        const double t0 = a0 + step * i;
        const double t1 = t0 + step;
        const VX_Point p0(centre.x + r * std::cos(t0), centre.y + r * std::sin(t0), start.z);
        const VX_Point p1(centre.x + r * std::cos(t1), centre.y + r * std::sin(t1), start.z);
        segment.m_nodes.back().m_out = p0 + VX_Point(-std::sin(t0), std::cos(t0)) * (k * r);
        ImNode n;
        n.m_point = p1;
        n.m_in = p1 - VX_Point(-std::sin(t1), std::cos(t1)) * (k * r);
        n.m_out = p1;
        n.m_kind = 1;
        n.m_smooth = 1;
        segment.m_nodes.push_back(n);
    }
}

ImShape CurveShape(ImSegment segment, int pen)
{
    ImShape s;
    s.m_kind = KindCurve;
    s.m_pen = pen;
    s.m_segments.push_back(std::move(segment));
    return s;
}

ImShape EllipseToCurve(const ImShape& e)
{
    const EllipseData& d = e.m_ellipse;
    const bool full = std::abs(d.m_end - d.m_start) < 1e-12;
    double sweep = full ? 2 * std::numbers::pi : d.m_end - d.m_start;
    // An arc may pass through zero: from 350 to 10 degrees gives -340, then 20.
    while (sweep <= 0)
        sweep += 2 * std::numbers::pi;
    // A unit circle arc, then stretched, turned and placed.
    ImSegment seg;
    seg.m_nodes.push_back(StraightNode(VX_Point(std::cos(d.m_start), std::sin(d.m_start))));
    AppendArc(seg, VX_Point(), sweep);
    // A full turn makes 9 nodes, the last on top of the first. The first takes over its incoming
    // control point and cubic kind, which leaves 8 nodes and a curved closing piece.
    if (full) {
        seg.m_nodes.front().m_in = seg.m_nodes.back().m_in;
        seg.m_nodes.front().m_kind = 1;
        seg.m_nodes.pop_back();
        seg.m_closed = true;
    }
    VX_Matrix m = VX_Matrix::Translation(d.m_centre.x, d.m_centre.y, d.m_centre.z) *
                  VX_Matrix::Rotation(VX_Point(), e.m_angle, 0) *
                  VX_Matrix::Scaling(VX_Point(), d.m_a, d.m_b, 1.0);
    ImShape c = CurveShape(std::move(seg), e.m_pen);
    TransformShape(c, m);
    return c;
}

void TransformShape(ImShape& shape, const VX_Matrix& m)
{
    switch (shape.m_kind) {
    case KindPoint:
        shape.m_point = m.Apply(shape.m_point);
        break;
    case KindCurve:
        for (ImSegment& seg : shape.m_segments)
            for (ImNode& n : seg.m_nodes) {
                n.m_point = m.Apply(n.m_point);
                n.m_in = m.Apply(n.m_in);
                n.m_out = m.Apply(n.m_out);
            }
        break;
    case KindEllipse: {
        const VX_Point ux = m.ApplyVector(VX_Point(1, 0));
        const VX_Point uy = m.ApplyVector(VX_Point(0, 1));
        const double sx = std::hypot(ux.x, ux.y);
        const double sy = std::hypot(uy.x, uy.y);
        const double det = ux.x * uy.y - ux.y * uy.x;
        // The mapped axes must stay equally long and at right angles. Scaling by 2 both ways
        // passes; 2 by 1 does not, and the ellipse becomes a curve.
        const bool similar = std::abs(sx - sy) <= 1e-12 * std::max(1.0, sx) &&
                             std::abs(ux.x * uy.x + ux.y * uy.y) <= 1e-12 * std::max(1.0, sx * sy) &&
                             det != 0;
        if (!similar) {
            shape = EllipseToCurve(shape);
            // The record is a curve by now, so this call ends in the curve case.
            TransformShape(shape, m);
            break;
        }
        EllipseData& e = shape.m_ellipse;
        e.m_centre = m.Apply(e.m_centre);
        e.m_a *= sx;
        e.m_b *= sx;
        const VX_Point axis = m.ApplyVector(VX_Point(std::cos(shape.m_angle), std::sin(shape.m_angle)));
        shape.m_angle = std::atan2(axis.y, axis.x);
        if (det < 0 && std::abs(e.m_end - e.m_start) >= 1e-12) {
            // A mirror runs the parameter the other way: [s, e] becomes [-e, -s].
            const double start = e.m_start;
            // Arc 30 to 90 degrees becomes 270 to 330. The two added turns keep the dividend
            // positive for angles below 720 degrees, as fmod keeps its sign. A full ellipse, with
            // equal ends, skips this.
            e.m_start = std::fmod(4 * std::numbers::pi - e.m_end, 2 * std::numbers::pi);
            e.m_end = std::fmod(4 * std::numbers::pi - start, 2 * std::numbers::pi);
        }
        break;
    }
    case KindGroup:
        for (ImShape& child : shape.m_group)
            TransformShape(child, m);
        break;
    case KindText: {
        ImText& t = *shape.m_textRecord;
        t.m_position = m.Apply(t.m_position);
        const VX_Point dir = m.ApplyVector(VX_Point(std::cos(t.m_angle), std::sin(t.m_angle)));
        const VX_Point up = m.ApplyVector(VX_Point(-std::sin(t.m_angle), std::cos(t.m_angle)));
        const double along = std::hypot(dir.x, dir.y);
        const double height = std::hypot(up.x, up.y);
        t.m_angle = std::atan2(dir.y, dir.x);
        t.m_font.m_height *= height;
        // The width is relative to the height: a map of 2 by 1 doubles it, while an even scaling
        // leaves it alone.
        if (height > 0)
            t.m_font.m_width *= along / height;
        break;
    }
    default:
        break;
    }
}

namespace {
void CheckPoint(const VX_Point& p, double unit)
{
    // The product is only tested; the record keeps its own units. NaN needs the finite test, since
    // it compares false with the limit.
    for (double v : {p.x * unit, p.y * unit, p.z * unit})
        if (!std::isfinite(v) || std::abs(v) > Limits::MaxCoordinate)
            throw ImportFailure(ImportFault::CoordinateOutOfRange);
}

void CheckList(const ImShapeList& shapes, double unit)
{
    for (const ImShape& s : shapes) {
        switch (s.m_kind) {
        case KindPoint:
            CheckPoint(s.m_point, unit);
            break;
        case KindCurve:
            for (const ImSegment& seg : s.m_segments)
                for (const ImNode& n : seg.m_nodes) {
                    CheckPoint(n.m_point, unit);
                    CheckPoint(n.m_in, unit);
                    CheckPoint(n.m_out, unit);
                }
            break;
        case KindEllipse:
            CheckPoint(s.m_ellipse.m_centre, unit);
            CheckPoint(VX_Point(s.m_ellipse.m_a, s.m_ellipse.m_b), unit);
            // Angles are no lengths, so they are tested without the unit.
            if (!std::isfinite(s.m_angle) || !std::isfinite(s.m_ellipse.m_start) ||
                !std::isfinite(s.m_ellipse.m_end))
                throw ImportFailure(ImportFault::EllipseAngle);
            break;
        case KindGroup:
            CheckList(s.m_group, unit);
            break;
        case KindText:
            CheckPoint(s.m_textRecord->m_position, unit);
            CheckPoint(VX_Point(s.m_textRecord->m_font.m_height, 0), unit);
            if (!std::isfinite(s.m_textRecord->m_angle) || !std::isfinite(s.m_textRecord->m_font.m_width))
                throw ImportFailure(ImportFault::TextAngle);
            break;
        // Other kinds pass unchecked; MakeShape makes no object of them.
        default:
            break;
        }
    }
}
} // namespace

void CheckCoordinates(const ImShapeList& shapes, double unit)
{
    CheckList(shapes, unit);
}

std::uint64_t DefaultMemoryBudget()
{
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    const std::uint64_t most = 2ull << 30;
    // sysconf gives -1 when it cannot tell; the upper bound then serves.
    if (pages <= 0 || size <= 0)
        return most;
    return std::min(most, static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size) / 4);
}

std::uint64_t CountShapes(const ImShapeList& shapes)
{
    std::uint64_t n = 0;
    // A group counts as itself plus its contents: one holding three points gives 4, an empty one
    // 1.
    for (const ImShape& s : shapes)
        n += 1 + (s.m_kind == KindGroup ? CountShapes(s.m_group) : 0);
    return n;
}

} // namespace Import
