// Saving and opening job files through the document. 100,000 closed 10-point polylines: the
// save against writing the same bytes through the file writer in the same run (target: at most
// 1.5 times), the open, and the peak memory of a process that builds, saves and opens the job
// (under 150 MB); then the peak memory of opening 1,000,000 of them (under 600 MB). The peaks are
// measured in child processes of their own. Release build, offscreen platform.

#include <document/LumoraDoc.h>

#include <FileWrite.h>
#include <VX_Archive.h>
#include <VX_EntityIO.h>
#include <VX_Line.h>

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>

namespace {

constexpr int kObjects = 100000;
constexpr int kLargeObjects = 1000000;
constexpr int kPoints = 10;

void Fill(CLumoraDoc& doc, int objects)
{
    for (int i = 0; i < objects; ++i) {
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

CLumoraDoc& Job()
{
    static CLumoraDoc* doc = [] {
        auto* d = new CLumoraDoc;
        Fill(*d, kObjects);
        return d;
    }();
    return *doc;
}

// Only the formatting of the objects, for telling it from the writing.
void BM_FormatObjects(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            StreamEntityList(Job().GetEntityList(), [](std::string_view) { return true; }));
}

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each round writes the saved bytes raw (write, fdatasync, rename through the file writer) and
// then saves the job, so both meet the same disk and the same load; the time is the save's.
void BM_SaveJob(benchmark::State& state)
{
    CLumoraDoc& doc = Job();
    VX_Archive ar;
    doc.Serialize(ar);
    const std::string rawPath = JobPath().toStdString() + ".raw";
    double raw = 0, save = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(WriteFileAtomic(rawPath, ar.Buffer()));
        raw += Since(start);
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(doc.OnSaveDocument(JobPath()));
        const double t = Since(start);
        save += t;
        state.SetIterationTime(t);
    }
    state.counters["raw_ms"] = benchmark::Counter(raw * 1000, benchmark::Counter::kAvgIterations);
    state.counters["save_per_raw"] = save / raw;
    state.counters["MB"] = static_cast<double>(ar.Buffer().size()) / 1e6;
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
}

BENCHMARK(BM_FormatObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveJob)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_OpenJob)->Unit(benchmark::kMillisecond);

// Child modes: "--save-open N PATH" builds N objects, saves, drops them and opens the file;
// "--save N PATH" only builds and saves; "--open PATH" only opens. Each prints its peak.
int RunChild(int argc, char** argv)
{
    const std::string mode = argv[1];
    bool ok = true;
    if (mode == "--open" && argc == 3) {
        CLumoraDoc doc;
        ok = doc.OnOpenDocument(QString::fromLocal8Bit(argv[2]));
    } else if ((mode == "--save" || mode == "--save-open") && argc == 4) {
        const QString path = QString::fromLocal8Bit(argv[3]);
        {
            CLumoraDoc doc;
            Fill(doc, std::atoi(argv[2]));
            ok = doc.OnSaveDocument(path);
        }
        if (ok && mode == "--save-open") {
            CLumoraDoc doc;
            ok = doc.OnOpenDocument(path);
        }
    } else {
        return 2;
    }
    std::printf("%.1f\n", PeakMegabytes());
    return ok ? 0 : 1;
}

double ChildPeak(const std::string& args)
{
    const std::string command = "/proc/" + std::to_string(::getpid()) + "/exe " + args;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    double peak = -1;
    if (std::fscanf(pipe, "%lf", &peak) != 1)
        peak = -1;
    return ::pclose(pipe) == 0 ? peak : -1;
}

void ReportPeaks()
{
    const std::string small = JobPath().toStdString() + ".peak";
    const std::string large = JobPath().toStdString() + ".large";
    std::printf("peak of building, saving and opening %d objects: %.1f MB (target < 150)\n", kObjects,
                ChildPeak("--save-open " + std::to_string(kObjects) + " " + small));
    std::printf("peak of building and saving %d objects: %.1f MB\n", kLargeObjects,
                ChildPeak("--save " + std::to_string(kLargeObjects) + " " + large));
    std::printf("peak of opening %d objects: %.1f MB (target < 600)\n", kLargeObjects,
                ChildPeak("--open " + large));
    std::remove(large.c_str());
    std::remove(small.c_str());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc >= 2 && std::strncmp(argv[1], "--save", 6) == 0)
        return RunChild(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--open") == 0)
        return RunChild(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReportPeaks();
    return 0;
}
