// Projection of a segment over an inclined plane and over a ladder of level steps. A plane
// keeps a straight segment straight, so the part over it is its two raised ends.

#include "SurfaceWrapper.h"

#include "InclinedPlane.h"
#include "LadderPlane.h"
#include "SurfacePrimitives.h"
#include "SurfaceProjectCases.h"

#include <algorithm>

namespace {

/// The cases with a run of two raised ends; an exit that cannot be found keeps A raised.
template <class Raise>
void ProjectOverPlane(const VX_Point& a, const VX_Point& b, const std::vector<VX_Point>& outline, Raise raise,
                      std::vector<VX_Point>& crossings, std::vector<VX_Point>& chain)
{
    // The crossings buffer belongs to the caller and is overwritten for each segment. raise does
    // no footprint test of its own, so the outline alone keeps the plane's height from being
    // applied beside the plane.
    SurfaceProject::ProjectByCases(
        a, b, true, true, [&](const VX_Point& p) { return IsPointInConvexPolygon(p, outline); },
        [&](const VX_Point& p, const VX_Point& q, std::vector<VX_Point>& out) {
            return CountSegmentPolygonCrossings(p, q, outline, out);
        },
        [&](const VX_Point& x, const VX_Point& y, bool) {
            // The start flag is ignored: both ends are added every time, since two points are all
            // that a straight run needs.
            chain.push_back(raise(x));
            chain.push_back(raise(y));
        },
        [&](const VX_Point& p) { chain.push_back(raise(p)); }, crossings, chain);
}

} // namespace

// An axis of 0 means that the plane climbs along y, anything else along x. With c0 at y = 0, z = 0
// and c1 at y = 10, z = 5, a point at y = 4 meets the plane at 2. The slope is not limited to the
// corners, so callers check the outline first.
void CSurfaceWrapper::InclinedPlaneHeightAt(const VX_Point& s, const CInclinedPlane& plane, VX_Point& d)
{
    const VX_Point &c0 = plane.Corner0(), &c1 = plane.Corner1();
    d = s;
    // Kept signed on purpose: if the corners run backwards, along changes sign as well and the
    // ratio holds. From 10 to 0, a point at 4 gives -6 / -10 = 0.6 of the way.
    const double extent = plane.Axis() == 0 ? c1.y - c0.y : c1.x - c0.x;
    // Corners level with each other along the climbing axis define no slope, and the division
    // would fail; d already equals s.
    if (extent == 0.0)
        return;
    const double along = plane.Axis() == 0 ? s.y - c0.y : s.x - c0.x;
    d.z = std::max(s.z, c0.z + along * (c1.z - c0.z) / extent);
}

void CSurfaceWrapper::ProjectSegmentOnInclinedPlane(const VX_Point& a, const VX_Point& b,
                                                    const CSurfaceRegion& region, int,
                                                    std::vector<VX_Point>& chain)
{
    const auto& plane = static_cast<const CInclinedPlane&>(*region.GetSurface());
    ProjectOverPlane(
        a, b, region.GetOutline(),
        [&](const VX_Point& p) {
            VX_Point d;
            InclinedPlaneHeightAt(p, plane, d);
            return d;
        },
        m_crossings, chain);
}

// A step is level, so one height serves for every point over its outline, and points already
// higher keep theirs.
void CSurfaceWrapper::ProjectSegmentOnStepPlane(const VX_Point& a, const VX_Point& b, const COnePlane& step,
                                                const CSurfaceRegion::Outline& outline,
                                                std::vector<VX_Point>& chain)
{
    ProjectOverPlane(
        a, b, outline,
        [&](VX_Point p) {
            p.z = std::max(p.z, step.m_origin.z);
            return p;
        },
        m_crossings, chain);
}

// Folds the steps over the segment one after another. Since a step only raises, the result over
// overlapping steps is the highest of them.
void CSurfaceWrapper::ProjectSegmentOnLadderPlane(const VX_Point& a, const VX_Point& b,
                                                  const CSurfaceRegion& region, int,
                                                  std::vector<VX_Point>& chain)
{
    const auto& ladder = static_cast<const CLadderPlane&>(*region.GetSurface());
    const auto& outlines = region.GetStepOutlines();
    // Every step transforms what the steps before it made of the segment.
    std::vector<VX_Point> working{a, b}, fresh;
    for (int i = 0; i < ladder.GetPlaneArraySize(); ++i) {
        const COnePlane* step = ladder.GetPlane(i);
        // Outlines are matched to steps by index. A step that is missing or has no outline is
        // passed over before the swap, so working keeps the result so far.
        if (!step || i >= static_cast<int>(outlines.size()) || outlines[i].empty())
            continue;
        // The last result becomes the input and the old input buffer is emptied for the output;
        // clearing before swapping would lose the points.
        fresh.swap(working);
        working.clear();
        // Rounds the input of each step before it is cut; the output of the last step is not
        // rounded.
        for (VX_Point& p : fresh)
            p.RoundingUp(6);
        // Each neighbouring pair is projected separately and adds its own ends, so a point shared
        // by two pairs can appear twice in working.
        for (std::size_t k = 1; k < fresh.size(); ++k)
            ProjectSegmentOnStepPlane(fresh[k - 1], fresh[k], *step, outlines[i], working);
    }
    // If no step was usable, this adds the segment exactly as it came.
    chain.insert(chain.end(), working.begin(), working.end());
}
