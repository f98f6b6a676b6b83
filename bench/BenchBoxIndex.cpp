// The document's box index at 100,000 and 1,000,000 ten-point polylines: the full build (target
// 15 ms at 100,000 and linear), the first pick after moving one object (target under 5 ms), and
// picking with everything selected (target 1.5 times a flat scan of the boxes). Each figure is
// printed as a ratio to a flat scan of the same boxes timed in the same run. Release build.

#include <document/DocumentListener.h>
#include <document/LumoraDoc.h>
#include <document/VX_Action.h>

#include <HeapTuning.h>
#include <VX_Line.h>

#include "BenchRatio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kPoints = 10;

class BenchListener : public CDocumentListener
{
public:
    bool HasActiveView() const override { return true; }
};

/// A job of `objects` polylines on a grid, with a select tool on the stack.
struct Job
{
    explicit Job(int objects)
    {
        doc.AddListener(&listener);
        doc.PushAction(new VX_Action(&doc, nullptr, 1)); // the stack owns it
        for (int i = 0; i < objects; ++i) {
            std::vector<VX_Point> points;
            const double cx = (i % 1000) * 1.37, cy = (i / 1000) * 0.93;
            for (int k = 0; k < kPoints; ++k) {
                const double a = k * 2.0 * std::numbers::pi / kPoints + i * 1e-3;
                points.emplace_back(cx + std::cos(a) * 0.61, cy + std::sin(a) * 0.43);
            }
            auto* e = new VX_Line(std::move(points)); // owned by the document's pool
            e->CalculateBorder();
            doc.AddToPool(e);
            doc.GetEntityList().push_back(e);
            VX_Rect b;
            e->GetArrayBox(b);
            boxes.push_back(b);
        }
        doc.GetBoxIndex();
    }
    ~Job() { doc.RemoveListener(&listener); }
    BenchListener listener;
    CLumoraDoc doc;
    std::vector<VX_Rect> boxes;
};

/// One job per size, kept for the whole run: building a million objects takes seconds.
Job& JobOf(int objects)
{
    static std::map<int, std::unique_ptr<Job>> jobs;
    auto& job = jobs[objects];
    if (!job)
        job = std::make_unique<Job>(objects);
    return *job;
}

/// The point the picks look for: on the outline of the object in the middle of the order.
VX_Point Target(Job& job)
{
    auto it = job.doc.GetEntityList().begin();
    std::advance(it, static_cast<std::ptrdiff_t>(job.doc.GetEntityList().size() / 2));
    return static_cast<VX_Line*>(*it)->GetPoints()[3];
}

// The baseline: every box tested against the pick area, as a flat array of boxes.
void BM_FlatBoxScan(benchmark::State& state)
{
    Job& job = JobOf(static_cast<int>(state.range(0)));
    const VX_Point p = Target(job);
    const VX_Rect area(p.x - 0.75, p.x + 0.75, p.y - 0.75, p.y + 0.75);
    BenchRatio::Time(state, "flat", [&] {
        std::size_t hits = 0;
        for (const VX_Rect& b : job.boxes)
            hits += b.IsVX_RectInteract(area);
        benchmark::DoNotOptimize(hits);
    });
}

void BM_FullBuild(benchmark::State& state)
{
    Job& job = JobOf(static_cast<int>(state.range(0)));
    BenchRatio::Time(state, "build", [&] {
        job.doc.InvalidateBoxIndex();
        benchmark::DoNotOptimize(job.doc.GetBoxIndex().Size());
    });
}

// One object moved through the document's change path (not timed), then what a pick at it asks
// the index.
void BM_MoveOneThenPick(benchmark::State& state)
{
    Job& job = JobOf(static_cast<int>(state.range(0)));
    CLumoraDoc& doc = job.doc;
    auto it = doc.GetEntityList().begin();
    std::advance(it, static_cast<std::ptrdiff_t>(doc.GetEntityList().size() / 3));
    doc.ClearSelection();
    doc.SelectEntity(*it, true);
    doc.OnSelectionChanged();
    doc.GetBoxIndex();
    std::vector<VX_Entity*> near;
    double step = 0.5;
    BenchRatio::Time(
        state, "move1",
        [&] {
            VX_Rect b;
            (*it)->GetArrayBox(b);
            doc.ObjectsNear(0, b, near);
            benchmark::DoNotOptimize(near.data());
        },
        [&] {
            doc.MoveSelection(step, 0, 0, false);
            step = -step;
        });
    doc.ClearSelection();
}

// A press on a selected object with everything selected: the selected objects near the point
// are tested in selection order.
void BM_PickAllSelected(benchmark::State& state)
{
    Job& job = JobOf(static_cast<int>(state.range(0)));
    CLumoraDoc& doc = job.doc;
    doc.SelectAll();
    const VX_Point p = Target(job);
    BenchRatio::Time(state, "pickall", [&] {
        VX_Point picked;
        benchmark::DoNotOptimize(doc.PickSelected(p, 0.75, 0.75, picked));
    });
    doc.ClearSelection();
}

BENCHMARK(BM_FlatBoxScan)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullBuild)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveOneThenPick)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickAllSelected)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintRatios()
{
    for (const char* size : {"100000", "1000000"})
        for (const char* name : {"build", "move1", "pickall"})
            BenchRatio::PrintRatio(name, "flat", size, "the flat box scan");
    for (const char* name : {"flat", "build", "move1", "pickall"})
        BenchRatio::PrintScaling(name, "100000", "1000000");
}

} // namespace

int main(int argc, char** argv)
{
    KeepFreedHeapForRepeatedWork(); // as the program does
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatios();
    return 0;
}
