// The Edit and Arrange operations on a job of 100,000 ten-point polylines (target: each under
// 0.2 s): select all, delete, undo, redo, copy, paste, group and ungroup. Release build.

#include <document/DocumentListener.h>
#include <document/LumoraDoc.h>
#include <document/VX_Action.h>

#include <VX_CCPManager.h>
#include <VX_Line.h>

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace {

constexpr int kObjects = 100000;
constexpr int kPoints = 10;

/// An active view and the application's clipboard, as the program gives them.
class BenchListener : public CDocumentListener
{
public:
    bool HasActiveView() const override { return true; }
    VX_CCPManager* EntityClipboard() const override { return &clipboard; }
    // Mutable because the const accessor above hands out a pointer that can change it. Each job
    // has its own clipboard, so nothing copied in one iteration reaches the next.
    mutable VX_CCPManager clipboard;
};

// A document filled directly through its pool and list, not through an editing command. The
// listener is declared before the document, so it is destroyed after it, and the destructor
// unregisters it while both still exist.
struct Job
{
    Job()
    {
        doc.AddListener(&listener);
        doc.PushAction(new VX_Action(&doc, nullptr, 1)); // the stack owns it
        for (int i = 0; i < kObjects; ++i) {
            std::vector<VX_Point> points;
            // 317 per row makes a nearly square grid, as 317 * 317 = 100,489. Object 1000 is
            // centred at x = 49 * 1.37 = 67.13, y = 3 * 0.93 = 2.79.
            const double cx = (i % 317) * 1.37, cy = (i / 317) * 0.93;
            for (int k = 0; k < kPoints; ++k) {
                // The small term in i turns the start angle a little further for each object, so
                // the polylines are not exact copies of one another.
                const double a = k * 2.0 * std::numbers::pi / kPoints + i * 1e-3;
                points.emplace_back(cx + std::cos(a) * 0.61, cy + std::sin(a) * 0.43);
            }
            auto* e = new VX_Line(std::move(points)); // owned by the document's pool
            e->CalculateBorder();
            doc.AddToPool(e);
            doc.GetEntityList().push_back(e);
        }
    }
    ~Job() { doc.RemoveListener(&listener); }
    BenchListener listener;
    CLumoraDoc doc;
};

/// Times `step` on a fresh job after `prepare` (not timed).
void Time(benchmark::State& state, const std::function<void(CLumoraDoc&)>& prepare,
          const std::function<void(CLumoraDoc&)>& step)
{
    // Every iteration needs its own job, because the step changes the document and could not be
    // repeated on the result.
    for (auto _ : state) {
        state.PauseTiming();
        auto job = std::make_unique<Job>();
        prepare(job->doc);
        state.ResumeTiming();
        step(job->doc);
        // Destroying 100,000 objects is kept out of the figure too. The clock must be running
        // again when the body ends, since the loop and the next PauseTiming expect it to be.
        state.PauseTiming();
        job.reset();
        state.ResumeTiming();
    }
}

void Nothing(CLumoraDoc&) {}
void SelectAll(CLumoraDoc& d)
{
    d.SelectAll();
}

void BM_SelectAll(benchmark::State& s)
{
    Time(s, Nothing, SelectAll);
}
void BM_Delete(benchmark::State& s)
{
    Time(s, SelectAll, [](CLumoraDoc& d) { d.DeleteSelection(); });
}
void BM_UndoDelete(benchmark::State& s)
{
    Time(
        s,
        [](CLumoraDoc& d) {
            d.SelectAll();
            d.DeleteSelection();
        },
        [](CLumoraDoc& d) { d.Undo(); });
}
// Redo needs an undone step to repeat, so the deletion is both made and undone before the clock
// starts.
void BM_RedoDelete(benchmark::State& s)
{
    Time(
        s,
        [](CLumoraDoc& d) {
            d.SelectAll();
            d.DeleteSelection();
            d.Undo();
        },
        [](CLumoraDoc& d) { d.Redo(); });
}
void BM_Copy(benchmark::State& s)
{
    Time(s, SelectAll, [](CLumoraDoc& d) { d.CopySelection(); });
}
// The clipboard belongs to the fresh job and starts out empty, so the copy has to be part of the
// preparation.
void BM_Paste(benchmark::State& s)
{
    Time(
        s,
        [](CLumoraDoc& d) {
            d.SelectAll();
            d.CopySelection();
        },
        [](CLumoraDoc& d) { d.PasteEntities(); });
}
void BM_Group(benchmark::State& s)
{
    Time(s, SelectAll, [](CLumoraDoc& d) { d.GroupSelection(); });
}
// Nothing is selected again in between: the ungrouping works on whatever selection GroupSelection
// leaves behind.
void BM_Ungroup(benchmark::State& s)
{
    Time(
        s,
        [](CLumoraDoc& d) {
            d.SelectAll();
            d.GroupSelection();
        },
        [](CLumoraDoc& d) { d.UngroupSelection(); });
}

} // namespace

// The count is fixed because the library would otherwise choose it from the timed part alone, and
// a fast step would then rebuild the untimed job many times over.
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Delete)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoDelete)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RedoDelete)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Paste)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Group)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Ungroup)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
