// One depth layer offset in a Release build: BuildDepthOffsets of 10,000 closed 100-point
// contours (inward 0.1 mm), against Clipper's own offset of each contour alone with the same
// join and arc tolerance, single-threaded, measured in the same run (target: at most 2 x).

#include <engine/MarkEngine.h>

#include <VX_Line.h>
#include <VX_Tolerance.h>

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {
constexpr int kContours = 10000;
constexpr int kPoints = 100;
constexpr double kDistance = 0.1;
// Units per mm: the 0.1 mm offset becomes 10,000 units.
constexpr double kClipperScale = 1e5; // the hatch engine's integer scale
constexpr int kRuns = 5;

/// A wavy ring of radius about 1 mm at a grid position.
std::vector<VX_Point> Contour(int i)
{
    // Contour 250 is centred at x = 50 * 3 = 150, y = 2 * 3 = 6. The radius runs from about 0.9 to
    // 1.1, so rings 3 mm apart keep a gap of about 0.8 mm and never overlap.
    const double cx = (i % 100) * 3.0, cy = (i / 100) * 3.0;
    std::vector<VX_Point> points;
    for (int k = 0; k < kPoints; ++k) {
        const double a = k * 2.0 * std::numbers::pi / kPoints;
        const double r = 1.0 + 0.1 * std::sin(7.0 * a);
        points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    // Repeating the first point closes the ring, which gives 101 stored points for 100 different
    // ones.
    points.push_back(points.front());
    return points;
}

double Seconds(const std::chrono::steady_clock::time_point& since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct Figures
{
    std::vector<double> runs;
    double Median() const
    {
        // Sorts a copy, so the runs stay in the order they were measured; with five runs the
        // median is index 2.
        std::vector<double> s = runs;
        std::sort(s.begin(), s.end());
        return s[s.size() / 2];
    }
    double Min() const { return *std::min_element(runs.begin(), runs.end()); }
};
} // namespace

int main()
{
    // Owns the contours for the whole of main, while the layer list only points at them.
    std::vector<std::unique_ptr<VX_Entity>> owned;
    VX_EntityList layer;
    std::vector<ClipperLib::Path> paths;
    for (int i = 0; i < kContours; ++i) {
        std::vector<VX_Point> points = Contour(i);
        ClipperLib::Path path;
        // Stops one short of the end to leave out the repeated closing point, as etClosedPolygon
        // joins the last point to the first itself. The conversion to integers happens here,
        // outside the timed part.
        for (std::size_t k = 0; k + 1 < points.size(); ++k)
            path.emplace_back(std::llround(points[k].x * kClipperScale),
                              std::llround(points[k].y * kClipperScale));
        paths.push_back(std::move(path));
        owned.push_back(std::make_unique<VX_Line>(std::move(points)));
        layer.push_back(owned.back().get());
    }

    Figures ours, clipper;
    std::size_t ourCount = 0, clipperCount = 0;
    // Both sides are timed in every round, so a change in machine load tends to affect both and
    // the ratio stays meaningful.
    for (int run = 0; run < kRuns; ++run) {
        auto start = std::chrono::steady_clock::now();
        // Lives until the end of the round, so releasing the results falls outside both timings.
        OwnedEntityList next;
        CMarkEngine::BuildDepthOffsets(layer, next, kDistance);
        ours.runs.push_back(Seconds(start));
        ourCount = next.list.size();

        start = std::chrono::steady_clock::now();
        clipperCount = 0;
        for (const ClipperLib::Path& path : paths) {
            // A new offsetter for each contour keeps them apart; paths added to one object would
            // be offset and merged together.
            ClipperLib::ClipperOffset offset;
            // Clipper takes this in its integer units: a chord tolerance of 0.01 mm, for example,
            // would be 1,000. The lower limit keeps it from dropping below one unit.
            offset.ArcTolerance = std::max(1.0, VX_Tolerance::GetChord() * kClipperScale);
            offset.AddPath(path, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
            ClipperLib::Paths result;
            // A negative distance shrinks a closed polygon, here by 10,000 units.
            offset.Execute(result, -kDistance * kClipperScale);
            clipperCount += result.size();
        }
        clipper.runs.push_back(Seconds(start));
    }
    std::printf("BuildDepthOffsets, %d contours of %d points: median %.3f s, min %.3f s (%zu results)\n",
                kContours, kPoints, ours.Median(), ours.Min(), ourCount);
    std::printf("Clipper's offset of each contour alone:   median %.3f s, min %.3f s (%zu contours)\n",
                clipper.Median(), clipper.Min(), clipperCount);
    std::printf("ratio (ours / Clipper): median %.2f, min %.2f (target at most 2)\n",
                ours.Median() / clipper.Median(), ours.Min() / clipper.Min());
    return 0;
}
