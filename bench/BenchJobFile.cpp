// Saving and opening job files through the document. 100,000 closed 10-point polylines: the
// save against writing the same bytes through the file writer in the same run (target: at most
// 1.3 times), the open against reading the file and parsing its numbers with from_chars on one
// thread (target: at most 0.7 times), and the peak memory of a process that builds, saves and
// opens the job (under 150 MB); then the peak memory of opening 1,000,000 of them (under 600 MB).
// The peaks are measured in child processes of their own; "--parse PATH" is the baseline of a
// whole-process comparison with "--open PATH". "--scaling" times the save and the open of
// 100,000 and 1,000,000 objects in child processes beside their baselines (each child times its
// own work alone) and prints the ratios and how each grows. Release build, offscreen platform.

#include <document/LumoraDoc.h>

#include "BenchRatio.h"

#include <FileWrite.h>
#include <HeapTuning.h>
#include <VX_Archive.h>
#include <VX_EntityIO.h>
#include <VX_Line.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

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
    const auto n = static_cast<double>(state.iterations());
    BenchRatio::Seconds()["raw/" + std::to_string(kObjects)].push_back(raw / n);
    BenchRatio::Seconds()["save/" + std::to_string(kObjects)].push_back(save / n);
    state.counters["raw_ms"] = benchmark::Counter(raw * 1000, benchmark::Counter::kAvgIterations);
    state.counters["save_per_raw"] = save / raw;
    state.counters["MB"] = static_cast<double>(ar.Buffer().size()) / 1e6;
}

/// The baseline of the open: the file read and every number on it parsed with from_chars, on
/// one thread. Returns the sum, so nothing is left out.
double ReadAndParse(const std::string& path)
{
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        text.resize(static_cast<std::size_t>(std::max(0L, std::ftell(f))));
        std::fseek(f, 0, SEEK_SET);
        text.resize(std::fread(text.data(), 1, text.size(), f));
        std::fclose(f);
    }
    double sum = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        while (p < end && (*p == ' ' || *p == '\n' || *p == ':'))
            ++p;
        const char* word = p;
        while (p < end && *p != ' ' && *p != '\n' && *p != ':')
            ++p;
        double v = 0;
        if (std::from_chars(word, p, v).ec == std::errc())
            sum += v;
    }
    return sum;
}

void BM_ReadAndParse(benchmark::State& state)
{
    Job();
    if (!QFile::exists(JobPath()))
        Job().OnSaveDocument(JobPath());
    BenchRatio::Time(state, "parse", [] { benchmark::DoNotOptimize(ReadAndParse(JobPath().toStdString())); });
}

void BM_OpenJob(benchmark::State& state)
{
    Job();
    if (!QFile::exists(JobPath()))
        Job().OnSaveDocument(JobPath());
    std::unique_ptr<CLumoraDoc> doc;
    BenchRatio::Time(
        state, "open", [&] { benchmark::DoNotOptimize(doc->OnOpenDocument(JobPath())); },
        [&] { doc = std::make_unique<CLumoraDoc>(); });
}

BENCHMARK(BM_FormatObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveJob)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ReadAndParse)->Arg(kObjects)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_OpenJob)->Arg(kObjects)->Unit(benchmark::kMillisecond)->UseManualTime();

// Child modes: "--save-open N PATH" builds N objects, saves, drops them and opens the file;
// "--save N PATH" only builds and saves; "--open PATH" only opens. Each prints its peak; "--save"
// and "--open" then the seconds of the save or the open alone. "--parse PATH" prints the seconds
// of ReadAndParse, "--write PATH" those of writing the file's bytes raw to PATH.raw.
int RunChild(int argc, char** argv)
{
    const std::string mode = argv[1];
    bool ok = true;
    if (mode == "--parse" && argc == 3) {
        const auto start = std::chrono::steady_clock::now();
        const double sum = ReadAndParse(argv[2]);
        std::printf("%.3f %g\n", Since(start), sum);
        return 0;
    }
    if (mode == "--write" && argc == 3) {
        QFile in(QString::fromLocal8Bit(argv[2]));
        if (!in.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray bytes = in.readAll();
        const std::string raw = std::string(argv[2]) + ".raw";
        const auto start = std::chrono::steady_clock::now();
        ok =
            WriteFileAtomic(raw, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        std::printf("%.3f\n", Since(start));
        std::remove(raw.c_str());
        return ok ? 0 : 1;
    }
    if (mode == "--open" && argc == 3) {
        CLumoraDoc doc;
        const auto start = std::chrono::steady_clock::now();
        ok = doc.OnOpenDocument(QString::fromLocal8Bit(argv[2]));
        // The peak, then the seconds of the open alone (start-up and clean-up left out).
        std::printf("%.1f %.3f\n", PeakMegabytes(), Since(start));
        return ok ? 0 : 1;
    } else if ((mode == "--save" || mode == "--save-open") && argc == 4) {
        const QString path = QString::fromLocal8Bit(argv[3]);
        double seconds = 0;
        {
            CLumoraDoc doc;
            Fill(doc, std::atoi(argv[2]));
            const auto start = std::chrono::steady_clock::now();
            ok = doc.OnSaveDocument(path);
            seconds = Since(start);
        }
        if (ok && mode == "--save-open") {
            CLumoraDoc doc;
            ok = doc.OnOpenDocument(path);
        }
        if (mode == "--save") {
            std::printf("%.1f %.3f\n", PeakMegabytes(), seconds);
            return ok ? 0 : 1;
        }
    } else {
        return 2;
    }
    std::printf("%.1f\n", PeakMegabytes());
    return ok ? 0 : 1;
}

/// The numbers a child prints, or none when it failed.
std::vector<double> ChildFigures(const std::string& args)
{
    const std::string command = "/proc/" + std::to_string(::getpid()) + "/exe " + args + " 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::vector<double> figures;
    double v = 0;
    while (std::fscanf(pipe, "%lf", &v) == 1)
        figures.push_back(v);
    return ::pclose(pipe) == 0 ? figures : std::vector<double>{};
}

// Whole-process rounds of save and raw write, open and read + parse, taken in turn so that each
// pair meets the same load; then the ratios at each size and the growth from the small size.
void ReportScaling()
{
    constexpr int kRounds = 5;
    const std::string path = JobPath().toStdString() + ".scaling";
    for (const int n : {kObjects, kLargeObjects}) {
        const std::string size = std::to_string(n);
        for (int r = 0; r < kRounds; ++r) {
            const auto save = ChildFigures("--save " + size + " " + path);
            const auto raw = ChildFigures("--write " + path);
            const auto open = ChildFigures("--open " + path);
            const auto parse = ChildFigures("--parse " + path);
            if (save.size() < 2 || raw.empty() || open.size() < 2 || parse.empty()) {
                std::printf("scaling: a child failed at %d objects\n", n);
                std::remove(path.c_str());
                return;
            }
            BenchRatio::Seconds()["save/" + size].push_back(save[1]);
            BenchRatio::Seconds()["raw/" + size].push_back(raw[0]);
            BenchRatio::Seconds()["open/" + size].push_back(open[1]);
            BenchRatio::Seconds()["parse/" + size].push_back(parse[0]);
        }
        std::remove(path.c_str());
        BenchRatio::PrintRatio("save", "raw", size, "write + fdatasync + rename of the same bytes");
        BenchRatio::PrintRatio("open", "parse", size, "read + from_chars on one thread");
    }
    const std::string small = std::to_string(kObjects), large = std::to_string(kLargeObjects);
    for (const char* name : {"save", "raw", "open", "parse"})
        BenchRatio::PrintScaling(name, small, large);
}

double ChildPeak(const std::string& args)
{
    const std::vector<double> figures = ChildFigures(args);
    return figures.empty() ? -1 : figures.front();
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
    KeepFreedHeapForRepeatedWork(); // as the program does
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc >= 2 && std::strncmp(argv[1], "--save", 6) == 0)
        return RunChild(argc, argv);
    if (argc >= 2 && (std::strcmp(argv[1], "--open") == 0 || std::strcmp(argv[1], "--parse") == 0 ||
                      std::strcmp(argv[1], "--write") == 0))
        return RunChild(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--scaling") == 0) {
        ReportScaling();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::string size = std::to_string(kObjects);
    BenchRatio::PrintRatio("save", "raw", size, "write + fdatasync + rename of the same bytes");
    BenchRatio::PrintRatio("open", "parse", size, "read + from_chars on one thread");
    if (argc >= 2 && std::strcmp(argv[1], "--no-peaks") == 0)
        return 0;
    ReportPeaks();
    return 0;
}
