// The cut of split marking, each against a baseline timed in the same rounds (Release build):
// - grid mode: a hatch-filled job of 1,000,000 vector points into 3 x 3 tiles, against copying
//   the same polylines into new lists (target: at most 3 x);
// - object mode: 10,000 small objects in random order cut and ordered, against std::sort of
//   their box centres (target: at most 20 x).
// Prints median and minimum of each and the ratio of the medians.

#include <engine/BoardConnection.h>
#include <engine/MarkEngine.h>

#include <HeapTuning.h>
#include <VX_Rectangle.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kRounds = 15;

struct Figures
{
    double median = 0.0, min = 0.0;
};

Figures Summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front()};
}

/// Alternates the two, untimed preparation before each, and prints both and their ratio.
void Compare(const char* name, const char* baseName, const std::function<void()>& prepare,
             const std::function<void()>& subject, const std::function<void()>& baseline,
             const std::function<void()>& cleanup, double target)
{
    std::vector<double> a, b;
    using Clock = std::chrono::steady_clock;
    const auto time = [](const std::function<void()>& f) {
        const auto t0 = Clock::now();
        f();
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    };
    for (int r = 0; r < kRounds; ++r) {
        prepare();
        a.push_back(time(subject));
        cleanup();
        prepare();
        b.push_back(time(baseline));
        cleanup();
    }
    const Figures s = Summarise(a), base = Summarise(b);
    std::printf("%-34s median %9.2f ms  min %9.2f ms\n", name, s.median, s.min);
    std::printf("%-34s median %9.2f ms  min %9.2f ms\n", baseName, base.median, base.min);
    std::printf("%-34s %.2f (target at most %.0f)\n\n", "ratio of the medians", s.median / base.median,
                target);
}

VX_Rectangle* Rectangle(double x, double y, double w, double h)
{
    RectangleData d;
    d.m_corners = {VX_Point{x, y + h}, VX_Point{x, y}, VX_Point{x + w, y + h}, VX_Point{x + w, y}};
    return new VX_Rectangle(d);
}

void GridCut(CMarkEngine& engine)
{
    // 500,000 hatch lines of two points over 3 x 3 tiles of 100 mm.
    constexpr int kLines = 500000;
    std::unique_ptr<VX_Entity> job(Rectangle(-50, -50, 300, 300));
    FillData fill;
    fill.m_fillMode = 1;
    fill.m_lineSpacing = 300.0 / kLines;
    job->SetFillProperty(0, fill);
    VX_PolylineList& lines = *job->GetFillPathList(0);
    lines.reserve(kLines);
    for (int i = 0; i < kLines; ++i) {
        const double y = -50.0 + (i + 0.5) * fill.m_lineSpacing;
        lines.push_back(VX_Polyline({{-50.0, y}, {250.0, y}}));
    }
    job->SetMarkMode(1);
    job->CalculateBorder();
    VX_EntityList list{job.get()};
    engine.SetTiling({100.0, 100.0, VX_Rect(-50, 250, -50, 250), 0, 0});
    engine.SetTileSource(&list);
    VX_PolylineList copy;
    std::size_t pieces = 0;
    Compare(
        "grid cut, 1,000,000 points, 3 x 3", "copying the polylines", [] {},
        [&] {
            engine.SplitIntoTiles();
            pieces = engine.GetOwnedCount();
        },
        [&] {
            copy = lines;
            benchmark::DoNotOptimize(copy.data());
        },
        [&] {
            engine.ClearTileLists();
            copy = {};
        },
        3.0);
    std::printf("(%zu pieces)\n\n", pieces);
}

void ObjectCut(CMarkEngine& engine)
{
    constexpr int kObjects = 10000;
    std::vector<std::unique_ptr<VX_Entity>> owned;
    VX_EntityList list;
    std::vector<std::pair<double, double>> places;
    for (int i = 0; i < kObjects; ++i)
        places.emplace_back((i % 100) * 6.0, (i / 100) * 6.0);
    std::mt19937 random(1);
    std::shuffle(places.begin(), places.end(), random);
    for (const auto& [x, y] : places) {
        owned.emplace_back(Rectangle(x, y, 5, 5));
        list.push_back(owned.back().get());
    }
    engine.SetTiling({100.0, 100.0, VX_Rect(-50, 650, -50, 650), 1, 0});
    engine.SetTileSource(&list);
    std::vector<std::pair<double, double>> centres;
    Compare(
        "object mode, 10,000 objects", "std::sort of their centres",
        [&] {
            centres.clear();
            for (const VX_Entity* e : list) {
                VX_Rect b;
                e->GetBox(b);
                centres.emplace_back(b.Center().y, b.Center().x);
            }
        },
        [&] { engine.SplitIntoTiles(); },
        [&] {
            std::sort(centres.begin(), centres.end());
            benchmark::DoNotOptimize(centres.data());
        },
        [&] { engine.ClearTileLists(); }, 20.0);
}

} // namespace

int main()
{
    KeepFreedHeapForRepeatedWork(); // as the program does at start-up
    BoardConnection connection;
    CMarkEngine engine{connection};
    g_bStopRequest = 0; // the cut ends early on a raised stop
    GridCut(engine);
    ObjectCut(engine);
    return 0;
}
