// Saving and opening a job file of 100,000 closed 10-point polylines through the document
// (targets: each under 0.3 s, memory under 200 MB). Release build, offscreen platform.

#include <document/LumoraDoc.h>

#include <VX_Line.h>

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr int kObjects = 100000;
constexpr int kPoints = 10;

void Fill(CLumoraDoc& doc)
{
    for (int i = 0; i < kObjects; ++i) {
        std::vector<VX_Point> points;
        const double cx = (i % 317) * 1.37, cy = (i / 317) * 0.93;
        for (int k = 0; k < kPoints - 1; ++k) {
            const double a = k * 2.0 * std::numbers::pi / (kPoints - 1) + i * 1e-3;
            points.emplace_back(cx + std::cos(a) * 0.61, cy + std::sin(a) * 0.43);
        }
        points.push_back(points.front());
        auto* e = new VX_Line(std::move(points)); // owned by the document's pool
        e->CalculateBorder();
        doc.GetEntityPool().push_back(e);
        doc.GetEntityList().push_back(e);
    }
}

double PeakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString JobPath()
{
    return Folder().filePath("bench.lrj");
}

void BM_SaveJob(benchmark::State& state)
{
    CLumoraDoc doc;
    Fill(doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.OnSaveDocument(JobPath()));
    state.counters["peak_MB"] = PeakMegabytes();
}

void BM_OpenJob(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CLumoraDoc>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(doc->OnOpenDocument(JobPath()));
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = PeakMegabytes();
}

BENCHMARK(BM_SaveJob)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenJob)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
