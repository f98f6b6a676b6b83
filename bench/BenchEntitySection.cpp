// Object section of the job file: storing and reading back 100,000 closed polylines of ten
// points each (target: each direction under 0.2 s in a Release build). Argument 0: coordinates
// of full precision; 1: coordinates on a 0.001 mm grid, as snapped or typed jobs hold them.

#include "VX_Archive.h"
#include "VX_EntityIO.h"
#include "VX_Line.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kObjects = 100000;
constexpr int kPoints = 10;

/// Owns the objects of a list.
struct Objects
{
    VX_EntityList list;
    ~Objects()
    {
        for (VX_Entity* e : list)
            delete e;
    }
};

void MakeJob(Objects& job, bool onGrid)
{
    for (int i = 0; i < kObjects; ++i) {
        std::vector<VX_Point> points;
        const double cx = (i % 317) * 1.37, cy = (i / 317) * 0.93;
        for (int k = 0; k < kPoints - 1; ++k) {
            const double a = k * 2.0 * M_PI / (kPoints - 1) + i * 1e-3;
            VX_Point p(cx + std::cos(a) * 0.61, cy + std::sin(a) * 0.43);
            if (onGrid)
                p.RoundingUp(3);
            points.push_back(p);
        }
        points.push_back(points.front());
        job.list.push_back(new VX_Line(std::move(points)));
    }
}

std::string StoreJob(VX_EntityList& list)
{
    VX_Archive ar;
    SerializeEntityList(ar, list);
    return ar.Buffer();
}

void BM_StoreSection(benchmark::State& state)
{
    Objects job;
    MakeJob(job, state.range(0) != 0);
    std::size_t bytes = 0;
    for (auto _ : state) {
        VX_Archive ar;
        SerializeEntityList(ar, job.list);
        bytes = ar.Buffer().size();
        benchmark::DoNotOptimize(ar.Buffer().data());
        state.PauseTiming(); // releasing the text is not part of storing
        ar = VX_Archive();
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_ReadSection(benchmark::State& state)
{
    Objects job;
    MakeJob(job, state.range(0) != 0);
    const std::string text = StoreJob(job.list);
    for (auto _ : state) {
        VX_Archive ar(text);
        std::string_view line;
        ar.ReadString(line);
        auto loaded = std::make_unique<Objects>();
        SerializeEntityList(ar, loaded->list);
        benchmark::DoNotOptimize(loaded->list.size());
        state.PauseTiming(); // deleting the objects is not part of reading
        loaded.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_StoreSection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadSection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
