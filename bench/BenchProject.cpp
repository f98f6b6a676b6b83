// Projection over an STL model: a 1,000-segment polyline across a 100,000-triangle model. The
// triangles under each segment found through the region's plan-box index beside a linear scan
// of every near triangle with the same tests (target: at least 20 times faster, equal
// selections), and the whole projection of the polyline for scale. Each round times both.
#include <Part.h>
#include <STLModel.h>
#include <SurfacePrimitives.h>
#include <SurfaceRegion.h>
#include <SurfaceWrapper.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>

namespace {

// Elapsed seconds as a double; the steady clock never jumps back, so a difference cannot go
// negative.
double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// 250 x 200 squares of 1 mm, two triangles each, heights 1..21.
std::vector<CTriChip> Grid()
{
    std::vector<CTriChip> t;
    // The height depends only on the corner's indices, so neighbouring squares get the same height
    // at a shared corner and the surface has no gaps. For i = 2, j = 1 it is 1 + 27 % 21 = 7.
    auto h = [](int i, int j) { return 1.0 + (i * 7 + j * 13) % 21; };
    for (int i = 0; i < 250; ++i)
        for (int j = 0; j < 200; ++j) {
            const VX_Point a(i, j, h(i, j)), b(i + 1, j, h(i + 1, j)), c(i + 1, j + 1, h(i + 1, j + 1)),
                d(i, j + 1, h(i, j + 1));
            CTriChip t1, t2;
            // Both triangles share the diagonal a-c and run the same way round in plan.
            t1.m_v[0] = a, t1.m_v[1] = b, t1.m_v[2] = c;
            t2.m_v[0] = a, t2.m_v[1] = c, t2.m_v[2] = d;
            t.push_back(t1);
            t.push_back(t2);
        }
    return t;
}

/// A wave across the model, 1,000 segments.
VX_Polyline Wave()
{
    // 1,001 points make the 1,000 segments. x runs from 5 to 245 and y stays within 20 to 180, so
    // the wave never leaves the 250 x 200 model.
    std::vector<VX_Point> p;
    for (int k = 0; k <= 1000; ++k)
        p.emplace_back(5.0 + 0.24 * k, 100.0 + 80.0 * std::sin(k * 0.05));
    return VX_Polyline(std::move(p));
}

// Leaves in `under` the near triangles the segment a-b touches in plan, in the region's order.
// outlines[i] belongs to near[i], so both are read with one index.
void LinearScan(const CSurfaceRegion& region, const VX_Point& a, const VX_Point& b,
                std::vector<const CTriChip*>& under, std::vector<VX_Point>& scratch)
{
    under.clear();
    const auto& near = region.GetNearTriangles();
    const auto& outlines = region.GetTriangleOutlines();
    for (std::size_t i = 0; i < near.size(); ++i) {
        if (CSurfaceRegion::IsTriangleVertical(&outlines[i]))
            continue;
        // A segment lying wholly inside a triangle crosses none of its edges; the test of its
        // start point finds that case.
        if (CountSegmentPolygonCrossings(a, b, outlines[i], scratch) > 0 || IsPointInTriangle(a, *near[i]))
            under.push_back(near[i]);
    }
}

void BM_TrianglesUnderSegments(benchmark::State& state)
{
    CSTLModel model;
    model.SetTriangles(Grid());
    const VX_Polyline wave = Wave();
    const auto& pts = wave.Points();
    VX_Rect box;
    for (const VX_Point& p : pts)
        box.UnionVX_Rect(p);
    // Built once before either clock starts, so its construction counts in neither figure.
    CSurfaceRegion region(&model, box);
    std::vector<const CTriChip*> under;
    std::vector<VX_Point> scratch;
    double linear = 0, indexed = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::vector<std::vector<const CTriChip*>> scanned;
        for (std::size_t k = 1; k < pts.size(); ++k) {
            LinearScan(region, pts[k - 1], pts[k], under, scratch);
            // A copy is kept because the next scan clears `under`; the indexed loop copies its
            // selections too, so both times include that cost.
            scanned.push_back(under);
        }
        linear += Since(start);
        start = std::chrono::steady_clock::now();
        std::vector<std::vector<const CTriChip*>> selected;
        for (std::size_t k = 1; k < pts.size(); ++k) {
            region.SelectTrianglesUnderSegment(pts[k - 1], pts[k]);
            selected.push_back(region.GetTrianglesUnderSegment());
        }
        const double t = Since(start);
        indexed += t;
        // Only the indexed time becomes the benchmark's time; the linear one is reported through
        // the counters.
        state.SetIterationTime(t);
        // Compares pointers and their order for each segment, after both times are taken; any
        // difference ends the program.
        if (selected != scanned)
            std::abort();
        for (const auto& s : selected)
            found += s.size();
    }
    state.counters["linear_ms"] = benchmark::Counter(linear * 1000, benchmark::Counter::kAvgIterations);
    state.counters["linear_per_indexed"] = linear / indexed;
    state.counters["near"] = double(region.GetNearTriangles().size());
    // `found` sums over all rounds, so it is divided by the segments here and by the iterations
    // through the flag.
    state.counters["under_per_segment"] =
        benchmark::Counter(double(found) / double(pts.size() - 1), benchmark::Counter::kAvgIterations);
}

void BM_ProjectPolyline(benchmark::State& state)
{
    CPart part;
    auto model = std::make_unique<CSTLModel>();
    model->SetTriangles(Grid());
    part.AddEntity(std::move(model));
    const VX_PolylineList in{Wave()};
    VX_Rect box;
    for (const VX_Point& p : in.front().Points())
        box.UnionVX_Rect(p);
    CSurfaceWrapper wrapper;
    wrapper.SetPart(&part);
    std::size_t points = 0;
    for (auto _ : state) {
        // Inside the loop, so building the regions is part of the measured time.
        wrapper.BuildRegions(box);
        VX_PolylineList out;
        wrapper.ProjectPolylines(in, out);
        points = out.front().GetSize();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = double(points);
}

// The count is fixed because the library would otherwise choose it from the indexed time alone,
// while each round also runs the far longer linear scan.
BENCHMARK(BM_TrianglesUnderSegments)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_ProjectPolyline)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
