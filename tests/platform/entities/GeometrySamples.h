#pragma once
// One object of every core kind, with geometry that exercises its features (rounded corners,
// open arcs, closed and open paths), for the table-driven geometry tests.

#include "VX_Arc.h"
#include "VX_Bezier.h"
#include "VX_Dot.h"
#include "VX_Ellipse.h"
#include "VX_Line.h"
#include "VX_MPLine.h"
#include "VX_Polygon.h"
#include "VX_Rectangle.h"
#include "VX_Spline.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct GeometrySample
{
    std::string name;
    std::unique_ptr<VX_Entity> entity;
};

inline std::vector<GeometrySample> MakeGeometrySamples()
{
    std::vector<GeometrySample> s;
    s.push_back({"dot", std::make_unique<VX_Dot>(DotData{{3.5, -2.25, 0.0}})});
    s.push_back(
        {"line", std::make_unique<VX_Line>(std::vector<VX_Point>{{0, 0}, {10, 2}, {12, 9}, {-3, 4}})});
    {
        auto closed = std::make_unique<VX_Line>(std::vector<VX_Point>{{1, 1}, {6, 1}, {4, 5}});
        closed->SetClosed(true);
        s.push_back({"closed line", std::move(closed)});
    }
    s.push_back(
        {"polygon", std::make_unique<VX_Polygon>(std::vector<VX_Point>{{0, 0}, {8, -1}, {9, 6}, {2, 7}})});
    s.push_back({"regular polygon",
                 std::make_unique<VX_Polygon>(PolygonData{0, 5, 1.5707963267948966, 20, 10, {20, 10}})});
    s.push_back({"spline", std::make_unique<VX_Spline>(
                               std::vector<VX_Point>{{0, 0}, {5, 8}, {10, -3}, {15, 4}, {20, 0}})});
    s.push_back({"closed spline",
                 std::make_unique<VX_Spline>(std::vector<VX_Point>{{0, 0}, {6, 1}, {7, 7}, {1, 6}}, true)});
    {
        RectangleData r;
        r.m_corners = {VX_Point{-5, 8}, VX_Point{-5, -2}, VX_Point{15, 8}, VX_Point{15, -2}};
        r.m_round = {0.5, 0.0, 1.0, 0.25};
        s.push_back({"rounded rectangle", std::make_unique<VX_Rectangle>(r)});
    }
    s.push_back({"ellipse", std::make_unique<VX_Ellipse>(EllipseData{0, 12, 5, 0, 0, {2, 3}})});
    s.push_back({"elliptic arc", std::make_unique<VX_Ellipse>(EllipseData{2, 9, 4, 0.3, 4.0, {-1, 2}})});
    s.push_back({"arc", std::make_unique<VX_Arc>(VX_Point{4, -4}, 7.5, 5.5, 1.2)});
    {
        std::vector<VX_BezierNode> nodes{
            VX_BezierNode({0, 0}, {0, 0}, {3, 6}, VX_BezierNode::Cusp, VX_BezierNode::Straight),
            VX_BezierNode({10, 0}, {7, -5}, {12, 3}, VX_BezierNode::Smooth, VX_BezierNode::Cubic),
            VX_BezierNode({14, 8}, {14, 8}, {14, 8}, VX_BezierNode::Cusp, VX_BezierNode::Straight),
        };
        s.push_back({"bezier segment", std::make_unique<VX_BezierSegment>(nodes)});
        auto path = std::make_unique<VX_Bezier>(std::make_unique<VX_BezierSegment>(nodes));
        std::vector<VX_BezierNode> ring{
            VX_BezierNode({20, 0}, {18, -2}, {22, 2}, VX_BezierNode::Symmetric, VX_BezierNode::Cubic),
            VX_BezierNode({25, 5}, {25, 5}, {25, 5}, VX_BezierNode::Cusp, VX_BezierNode::Straight),
            VX_BezierNode({20, 9}, {24, 9}, {16, 9}, VX_BezierNode::Smooth, VX_BezierNode::Cubic),
        };
        path->AddSegmentToBezier(std::make_unique<VX_BezierSegment>(ring, true));
        path->CalculateBorder();
        s.push_back({"bezier path", std::move(path)});
    }
    {
        MPLineData d;
        d.m_lines.push_back(VX_Polyline({{0, 0}, {1, 1}, {2, 0}}));
        d.m_lines.push_back(VX_Polyline({{5, 5}, {9, 5}, {9, 9}, {5, 5}}));
        s.push_back({"multi-line", std::make_unique<VX_MPLine>(d)});
    }
    return s;
}

/// Distance in space from p to the nearest segment of the polylines (-1 when there is none).
inline double DistanceToPath(const VX_Point& p, const VX_PolylineList& list)
{
    double best = -1.0;
    for (const VX_Polyline& pl : list) {
        const auto& pts = pl.Points();
        if (pts.size() == 1) {
            double d = p.DistanceTo(pts.front());
            if (best < 0.0 || d < best)
                best = d;
        }
        for (std::size_t i = 1; i < pts.size(); ++i) {
            double d = VX_Point::PtDistToSegment(p, pts[i - 1], pts[i]);
            if (best < 0.0 || d < best)
                best = d;
        }
    }
    return best;
}

/// Segments of a path bucketed on a plan grid, for fast nearest-distance queries.
class PathIndex
{
public:
    PathIndex(const VX_PolylineList& list, double cell) : m_cell(cell)
    {
        for (const VX_Polyline& pl : list) {
            const auto& pts = pl.Points();
            if (pts.size() == 1)
                Add(pts.front(), pts.front());
            for (std::size_t i = 1; i < pts.size(); ++i)
                Add(pts[i - 1], pts[i]);
        }
    }
    /// Distance to the nearest segment, exact when it is below the cell size; otherwise at
    /// least the cell size (reported as found, or 1e300 when nothing is near).
    double Distance(const VX_Point& p) const
    {
        long cx = Cell(p.x), cy = Cell(p.y);
        double best = 1e300;
        for (long i = cx - 1; i <= cx + 1; ++i)
            for (long j = cy - 1; j <= cy + 1; ++j)
                if (auto it = m_cells.find(Key(i, j)); it != m_cells.end())
                    for (const auto& s : it->second)
                        best = std::min(best, VX_Point::PtDistToSegment(p, s.first, s.second));
        return best;
    }

private:
    long Cell(double v) const { return static_cast<long>(std::floor(v / m_cell)); }
    void Add(const VX_Point& a, const VX_Point& b)
    {
        // The cells the segment passes (sampled at half a cell); queries look one cell around.
        int n = static_cast<int>(2.0 * a.DistanceTo2D(b) / m_cell) + 1;
        long long last = 0;
        for (int k = 0; k <= n; ++k) {
            VX_Point q = a + (b - a) * (static_cast<double>(k) / n);
            long long key = Key(Cell(q.x), Cell(q.y));
            if (k > 0 && key == last)
                continue;
            m_cells[key].push_back({a, b});
            last = key;
        }
    }
    static long long Key(long i, long j) { return (static_cast<long long>(i) << 32) ^ (j & 0xffffffffLL); }
    double m_cell;
    std::unordered_map<long long, std::vector<std::pair<VX_Point, VX_Point>>> m_cells;
};

/// Largest distance from a point of `a` to the path `b` (exact up to 0.05 mm).
inline double OneSidedDistance(const VX_PolylineList& a, const VX_PolylineList& b)
{
    PathIndex index(b, 0.05);
    double worst = 0.0;
    for (const VX_Polyline& pl : a)
        for (const VX_Point& p : pl.Points())
            worst = std::max(worst, index.Distance(p));
    return worst;
}

/// Symmetric distance of two paths (each point of either to the other).
inline double PathDistance(const VX_PolylineList& a, const VX_PolylineList& b)
{
    return std::max(OneSidedDistance(a, b), OneSidedDistance(b, a));
}
