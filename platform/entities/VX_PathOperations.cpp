/*
 * Collects outlines with GetEntityPath, passes them to the hatch engine and turns the contours it
 * returns into one new closed path. DoOffset and BoolennOperation both clear the output before
 * checking their arguments, so an earlier path is gone even after a refusal. Both end in ToBezier,
 * which returns either a path with at least one subpath or null.
 */
#include "VX_PathOperations.h"

#include "Hatch.h"
#include "LogFile.h"
#include "VX_Bezier.h"

#include <utility>
#include <vector>

namespace {

// One closed straight subpath per contour (the engine repeats a contour's first point last).
std::unique_ptr<VX_Bezier> ToBezier(const VX_Hatch::Result& r, const VX_Entity& penOf)
{
    if (r.m_status != VX_Hatch::Status::Ok) {
        if (!r.m_reason.empty())
            g_LogFile.Write("Contour operation refused: %s", r.m_reason.c_str());
        return nullptr;
    }
    auto path = std::make_unique<VX_Bezier>();
    for (const VX_Polyline& pl : r.m_lines) {
        std::vector<VX_Point> pts = pl.Points();
        // The segment is created closed, so a repeated first point would add a zero-length piece:
        // a square arrives as 5 points and leaves as 4 nodes.
        if (pts.size() > 1 && pts.front() == pts.back())
            pts.pop_back();
        // Tested after the repeat is dropped, so A, B, A counts as 2 points and is skipped.
        if (pts.size() < 3)
            continue;
        std::vector<VX_BezierNode> nodes;
        nodes.reserve(pts.size());
        for (const VX_Point& p : pts)
            nodes.emplace_back(p);
        auto segment = std::make_unique<VX_BezierSegment>(nodes, true);
        segment->SetLayer(penOf.GetLayerID(), penOf.GetColor());
        path->AddSegmentToBezier(std::move(segment));
    }
    if (path->GetSize() == 0)
        return nullptr;
    path->SetLayer(penOf.GetLayerID(), penOf.GetColor());
    path->DeepCalcBordor();
    path->ResetRotateBasePt();
    return path;
}

} // namespace

void DoOffset(const VX_Entity* source, std::unique_ptr<VX_Bezier>& out, int count, int side, double distance)
{
    out.reset();
    if (!source)
        return;
    VX_PolylineList paths;
    source->GetEntityPath(paths);
    out = ToBezier(VX_Hatch::OffsetPaths(paths, count, side, distance), *source);
}

void BoolennOperation(const VX_Entity* target, const VX_EntityList& sources, std::unique_ptr<VX_Bezier>& out,
                      int kind)
{
    out.reset();
    if (!target || kind < 0 || kind > 3)
        return;
    VX_PolylineList targetPaths;
    target->GetEntityPath(targetPaths);
    std::vector<VX_PolylineList> sourcePaths;
    for (const VX_Entity* e : sources) {
        // Left in the list, the target would be subtracted from itself in kind 2.
        if (!e || e == target)
            continue;
        VX_PolylineList paths;
        e->GetEntityPath(paths);
        sourcePaths.push_back(std::move(paths));
    }
    out = ToBezier(VX_Hatch::BooleanPaths(targetPaths, sourcePaths, static_cast<VX_Hatch::BoolKind>(kind)),
                   *target);
}
