#pragma once
// Private to the hatch engine: the bridge between millimetre polylines and Clipper's integer
// paths (10^5 units per mm, so the largest coordinate stays within Clipper's fast range), and
// the region operations the engine's functions share.

#include "Hatch.h"

#include <polyclipping/clipper.hpp>

#include <string>

namespace VX_HatchDetail {

inline constexpr double Scale = 1e5;

/// Empty when every coordinate of the list is finite and within the bound, else the reason.
std::string CheckCoordinates(const VX_PolylineList& list);
/// The closed polylines (open: the others), without the repeated last point.
ClipperLib::Paths ClosedPaths(const VX_PolylineList& list);
ClipperLib::Paths OpenPaths(const VX_PolylineList& list);
/// The even-odd area of closed paths, outers counter-clockwise and holes clockwise.
ClipperLib::Paths EvenOddRegion(const ClipperLib::Paths& paths);
/// The region grown (d > 0) or shrunk (d < 0) by d mm with round joins; the region itself for d 0.
ClipperLib::Paths OffsetRegion(const ClipperLib::Paths& region, double d);
/// A closed polyline of the path, its first point repeated.
VX_Polyline ToClosedPolyline(const ClipperLib::Path& path);
/// Appends the contours of paths as closed polylines, counting their points into `points`.
void AppendContours(const ClipperLib::Paths& paths, VX_PolylineList& out, long long& points);

} // namespace VX_HatchDetail
