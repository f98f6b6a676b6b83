// Wrapping a 1,000,000-point polyline that lies inside a cylinder's outline, beside a plain loop
// of MapPointOnCylinder over the same points into a reserved vector (target: at most 5 times
// the loop). Release build; the ratio is printed as the counter "ratio".

#include <Cylinder.h>
#include <SurfaceWrapper.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

VX_PolylineList Wave(int n)
{
    VX_Polyline line;
    line.Points().reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = i * 1e-4; // 100 mm along the axis in all
        line.AddPoint(VX_Point(25.0 * std::sin(t * 3.0), -50.0 + t));
    }
    return {std::move(line)};
}

void BM_WrapPolylinesOnCylinder(benchmark::State& state)
{
    const CCylinder cylinder(VX_Point(0, -50), 20.0, 100.0, 0.0, 360.0);
    const VX_PolylineList in = Wave(1000000);
    CSurfaceWrapper wrapper;
    if (!wrapper.BeginSingleSurface(cylinder)) {
        state.SkipWithError("no outline");
        return;
    }
    double wrapSeconds = 0.0, loopSeconds = 0.0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        VX_PolylineList out;
        wrapper.WrapPolylinesOnCylinder(in, cylinder, out);
        benchmark::DoNotOptimize(out.front().GetSize());
        auto t1 = std::chrono::steady_clock::now();
        std::vector<VX_Point> plain;
        plain.reserve(in.front().Points().size());
        VX_Point q;
        for (const VX_Point& p : in.front().Points()) {
            wrapper.MapPointOnCylinder(p, cylinder, q);
            plain.push_back(q);
        }
        benchmark::DoNotOptimize(plain.data());
        auto t2 = std::chrono::steady_clock::now();
        wrapSeconds += std::chrono::duration<double>(t1 - t0).count();
        loopSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["wrap_ms"] = 1e3 * wrapSeconds / static_cast<double>(state.iterations());
    state.counters["loop_ms"] = 1e3 * loopSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = wrapSeconds / loopSeconds;
}
BENCHMARK(BM_WrapPolylinesOnCylinder)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
