/*
 * Carries polylines into Clipper's integer coordinates and back, with area union and offset steps
 * in between. Callers run the coordinate check first, because the conversion rounds to integers
 * without testing range. Closed lines then become a region, which can be offset, and the resulting
 * contours are appended to a polyline list with a running point count. No state is kept between
 * calls.
 */
#include "HatchClipper.h"

#include "VX_Tolerance.h"

#include <cmath>
#include <cstdio>

namespace VX_HatchDetail {

namespace {

ClipperLib::Path ToPath(const VX_Polyline& line, bool dropLast)
{
    const auto& pts = line.Points();
    const std::size_t n = dropLast ? pts.size() - 1 : pts.size();
    ClipperLib::Path path;
    path.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const ClipperLib::IntPoint p(std::llround(pts[i].x * Scale), std::llround(pts[i].y * Scale));
        // Neighbours that round to the same unit are merged: x values of 0.000001 and 0.000002 mm
        // both become 0. An open line shorter than one unit can therefore end as a single point.
        if (path.empty() || path.back().X != p.X || path.back().Y != p.Y)
            path.push_back(p);
    }
    return path;
}

} // namespace

std::string CheckCoordinates(const VX_PolylineList& list)
{
    for (const VX_Polyline& line : list) {
        for (const VX_Point& p : line.Points()) {
            // This test must come before the bound: NaN compares false with everything, so it
            // would pass the range check below.
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return "a coordinate is not a number";
            if (std::fabs(p.x) > VX_Hatch::MaxCoordinate || std::fabs(p.y) > VX_Hatch::MaxCoordinate) {
                char text[96];
                std::snprintf(text, sizeof text, "a coordinate lies beyond +-%.0f mm",
                              VX_Hatch::MaxCoordinate);
                return text;
            }
        }
    }
    return {};
}

ClipperLib::Paths ClosedPaths(const VX_PolylineList& list)
{
    ClipperLib::Paths paths;
    for (const VX_Polyline& line : list) {
        if (line.IsClosed()) {
            ClipperLib::Path path = ToPath(line, true);
            // Fewer than three distinct vertices enclose no area, as when a closed line goes from
            // A to B and back.
            if (path.size() >= 3)
                paths.push_back(std::move(path));
        }
    }
    return paths;
}

ClipperLib::Paths OpenPaths(const VX_PolylineList& list)
{
    ClipperLib::Paths paths;
    for (const VX_Polyline& line : list) {
        if (!line.IsClosed() && !line.IsEmpty())
            paths.push_back(ToPath(line, false));
    }
    return paths;
}

ClipperLib::Paths EvenOddRegion(const ClipperLib::Paths& paths)
{
    ClipperLib::Paths region;
    if (paths.empty())
        return region;
    ClipperLib::Clipper clipper;
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    // Even-odd makes the drawing direction irrelevant: a 10 mm square inside a 20 mm square leaves
    // a 300 mm² ring either way.
    clipper.Execute(ClipperLib::ctUnion, region, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    return region;
}

ClipperLib::Paths OffsetRegion(const ClipperLib::Paths& region, double d)
{
    if (d == 0.0 || region.empty())
        return region;
    ClipperLib::ClipperOffset offset;
    // Round joins follow the curve tolerance, so an inset corner is as smooth as a drawn arc.
    offset.ArcTolerance = std::max(1.0, VX_Tolerance::GetChord() * Scale);
    offset.AddPaths(region, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths out;
    offset.Execute(out, d * Scale);
    return out;
}

VX_Polyline ToClosedPolyline(const ClipperLib::Path& path)
{
    std::vector<VX_Point> points;
    points.reserve(path.size() + 1);
    for (const ClipperLib::IntPoint& p : path)
        points.emplace_back(static_cast<double>(p.X) / Scale, static_cast<double>(p.Y) / Scale);
    if (!points.empty())
        points.push_back(points.front());
    return VX_Polyline(std::move(points));
}

void AppendContours(const ClipperLib::Paths& paths, VX_PolylineList& out, long long& points)
{
    for (const ClipperLib::Path& path : paths) {
        if (path.size() < 3)
            continue;
        // The extra one is the repeated first point, so a square counts as 5. The total is added
        // to, not reset, which lets one limit span several calls.
        points += static_cast<long long>(path.size()) + 1;
        out.push_back(ToClosedPolyline(path));
    }
}

} // namespace VX_HatchDetail
