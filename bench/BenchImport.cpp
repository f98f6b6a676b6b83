// Importing a DXF of random unit lines in -50..50 mm, file to registered group (targets:
// 100,000 lines under 0.3 s, 1,000,000 under 3 s), split into reading (our reader and the
// conversion to shape records), making the objects and registering them, each whole import
// beside dxflib alone only counting entities on the same bytes (per_dxflib); and a mixed file
// (lines, polylines, arcs, circles, ellipses, splines, texts, inserts) and the lines beside
// LibreCAD converting the same file to PDF (per_librecad; its load alone is about 0.6 of that,
// from a profile's timeline). Release build. The files are made by bench/make_lines_dxf.py and
// bench/make_mixed_dxf.py (ezdxf) into LUMORA_BENCH_DATA (default: bench-data in the build
// folder) when missing.

#include <document/DocumentListener.h>
#include <document/LumoraDoc.h>
#include <document/VX_Action.h>

#include <Import.h>
#include <Readers.h>
#include <VX_Group.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <HeapTuning.h>

#include <benchmark/benchmark.h>
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

QString DataFolder()
{
    const QByteArray env = qgetenv("LUMORA_BENCH_DATA");
    return env.isEmpty() ? QStringLiteral(LUMORA_BENCH_BINARY_DIR "/bench-data")
                         : QString::fromLocal8Bit(env);
}

QString DxfFile(const char* kind, long count)
{
    const QString path = DataFolder() + QStringLiteral("/%1-%2.dxf").arg(kind).arg(count);
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(DataFolder());
    std::fprintf(stderr, "making %s with ezdxf...\n", qPrintable(path));
    const int rc = QProcess::execute(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(LUMORA_BENCH_SOURCE_DIR "/make_%1_dxf.py").arg(kind), QString::number(count), path});
    if (rc != 0 || !QFileInfo::exists(path)) {
        std::fprintf(stderr, "could not make %s (python3-ezdxf installed?)\n", qPrintable(path));
        std::exit(1);
    }
    return path;
}

QString LinesFile(long count)
{
    return DxfFile("lines", count);
}

const std::string& Bytes(long count)
{
    static std::map<long, std::string> cache;
    std::string& bytes = cache[count];
    if (bytes.empty()) {
        QFile f(LinesFile(count));
        if (!f.open(QIODevice::ReadOnly))
            std::exit(1);
        const QByteArray all = f.readAll();
        bytes.assign(all.constData(), static_cast<std::size_t>(all.size()));
    }
    return bytes;
}

class CountingAdapter : public DL_CreationAdapter
{
public:
    void addLine(const DL_LineData&) override { ++m_lines; }
    long m_lines = 0;
};

/// dxflib alone on the bytes in memory, counting the lines.
void BM_DxflibAlone(benchmark::State& state)
{
    const std::string& bytes = Bytes(state.range(0));
    for (auto _ : state) {
        CountingAdapter adapter;
        DL_Dxf dxf;
        std::istringstream in(bytes);
        in.imbue(std::locale::classic());
        dxf.in(in, &adapter);
        if (adapter.m_lines != state.range(0))
            state.SkipWithError("wrong line count");
    }
}

/// Bytes to shape records (pre-scan, dxflib, conversion, coordinate checks).
void BM_ReadShapes(benchmark::State& state)
{
    const std::string& bytes = Bytes(state.range(0));
    for (auto _ : state) {
        Import::VectorResult r =
            Import::ReadVectorBytes(bytes, QStringLiteral("dxf"), Import::EllipseToDot());
        if (static_cast<long>(r.m_shapes.size()) != state.range(0))
            state.SkipWithError("wrong shape count");
        state.PauseTiming();
        r = Import::VectorResult();
        state.ResumeTiming();
    }
}

/// The same with one dxflib reader over the whole file (what the parallel reading saves).
void BM_ReadShapesOneReader(benchmark::State& state)
{
    const std::string& bytes = Bytes(state.range(0));
    for (auto _ : state) {
        Import::ImportBudget budget;
        double unit = 1;
        Import::ImShapeList shapes = Import::ReadDxf(bytes, budget, unit, 1);
        if (static_cast<long>(shapes.size()) != state.range(0))
            state.SkipWithError("wrong shape count");
        state.PauseTiming();
        shapes = Import::ImShapeList();
        state.ResumeTiming();
    }
}

/// Shape records to the objects of one group (on several threads, as the import makes them).
void BM_MakeObjects(benchmark::State& state)
{
    const Import::VectorResult r =
        Import::ReadVectorBytes(Bytes(state.range(0)), QStringLiteral("dxf"), Import::EllipseToDot());
    for (auto _ : state) {
        state.PauseTiming();
        Import::ImShapeList records = r.m_shapes;
        state.ResumeTiming();
        auto group = std::make_unique<VX_Group>();
        Import::ImportShapeList(std::move(records), *group);
        group->CalculateBorder();
        state.PauseTiming();
        group->FreeItems(); // a container leaves its members when deleted
        group.reset();
        state.ResumeTiming();
    }
}

struct Job
{
    Job()
    {
        doc.AddListener(&listener);
        doc.PushAction(new VX_Action(&doc, nullptr, 1)); // the stack owns it
    }
    CDocumentListener listener;
    CLumoraDoc doc;
};

/// Registering the imported group in a job: ids, names, pool, undo, selection.
void BM_Register(benchmark::State& state)
{
    const QString path = LinesFile(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto job = std::make_unique<Job>();
        Import::FileImport f = Import::ImportFileByExtension(path, QStringLiteral("dxf"), false);
        state.ResumeTiming();
        job->doc.RegisterImportedEntity(f.m_object.release(), QStringLiteral("lines"));
        state.PauseTiming();
        job.reset();
        state.ResumeTiming();
    }
}

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Seconds of the whole import of path into a fresh job; -1 on failure.
double ImportOnce(const QString& path)
{
    auto job = std::make_unique<Job>();
    const auto start = std::chrono::steady_clock::now();
    Import::FileImport f = Import::ImportFileByExtension(path, QStringLiteral("dxf"), false);
    if (!f.m_object)
        return -1;
    job->doc.RegisterImportedEntity(f.m_object.release(), QStringLiteral("import"));
    return Since(start);
}

/// One round's import, its time the round's; false (the benchmark failed) when it fails.
bool TimedImport(benchmark::State& state, const QString& path, double& total)
{
    const double t = ImportOnce(path);
    if (t < 0) {
        state.SkipWithError("the import failed");
        return false;
    }
    total += t;
    state.SetIterationTime(t);
    return true;
}

/// The whole import (lines or mixed, count): file to the group registered in the job, each round
/// beside dxflib alone reading the same file (from the disk as well).
void BM_FileToRegisteredGroup(benchmark::State& state)
{
    const QString path = DxfFile(state.range(0) == 0 ? "lines" : "mixed", state.range(1));
    double ours = 0, dxflib = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            CountingAdapter adapter;
            DL_Dxf dxf;
            dxf.in(QFile::encodeName(path).toStdString(), &adapter);
            benchmark::DoNotOptimize(adapter.m_lines);
        }
        dxflib += Since(start);
        if (!TimedImport(state, path, ours))
            break;
    }
    state.counters["dxflib_ms"] = benchmark::Counter(dxflib * 1000, benchmark::Counter::kAvgIterations);
    state.counters["per_dxflib"] = ours / dxflib;
}

/// The whole import beside LibreCAD reading the same file (and printing it to PDF: from the
/// outside its load cannot be timed alone), one after the other in each round.
void BM_VsLibreCad(benchmark::State& state)
{
    const QString path = DxfFile(state.range(0) == 0 ? "lines" : "mixed", state.range(1));
    if (QProcess::execute(QStringLiteral("sh"),
                          {QStringLiteral("-c"), QStringLiteral("command -v librecad >/dev/null")}) != 0) {
        state.SkipWithError("LibreCAD is not installed");
        return;
    }
    const QString pdf = DataFolder() + QStringLiteral("/librecad.pdf");
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        QProcess librecad;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        librecad.setProcessEnvironment(env);
        librecad.setStandardOutputFile(QProcess::nullDevice());
        librecad.setStandardErrorFile(QProcess::nullDevice());
        auto start = std::chrono::steady_clock::now();
        librecad.start(QStringLiteral("librecad"),
                       {QStringLiteral("dxf2pdf"), QStringLiteral("-o"), pdf, path});
        librecad.waitForFinished(-1);
        theirs += Since(start);
        if (!TimedImport(state, path, ours))
            break;
    }
    state.counters["librecad_s"] = benchmark::Counter(theirs, benchmark::Counter::kAvgIterations);
    state.counters["per_librecad"] = ours / theirs;
}

#define LINES(b) BENCHMARK(b)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()
LINES(BM_DxflibAlone);
LINES(BM_ReadShapesOneReader);
LINES(BM_ReadShapes);
LINES(BM_MakeObjects);
LINES(BM_Register);
BENCHMARK(BM_FileToRegisteredGroup)
    ->Args({0, 100000})
    ->Args({0, 1000000})
    ->Args({1, 100000})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_VsLibreCad)
    ->Args({1, 100000})
    ->Args({0, 100000})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

double PeakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

/// "--peak PATH": one whole import into a fresh job; prints the process's peak (MB) and the seconds.
int RunPeakChild(const char* path)
{
    const double seconds = ImportOnce(QString::fromLocal8Bit(path));
    std::printf("%.1f %.3f\n", PeakMegabytes(), seconds);
    return seconds < 0 ? 1 : 0;
}

/// The peak of importing the lines file in a process of its own (target at 1,000,000: < 600 MB),
/// beside the peak of a process that only maps and reads every byte of the same file.
void ReportPeaks()
{
    for (long count : {100000L, 1000000L}) {
        const std::string path = QFile::encodeName(LinesFile(count)).toStdString();
        const std::string command = "/proc/" + std::to_string(::getpid()) + "/exe --peak " + path;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        double peak = -1, seconds = -1;
        if (pipe == nullptr || std::fscanf(pipe, "%lf %lf", &peak, &seconds) != 2 || ::pclose(pipe) != 0)
            peak = -1;
        std::printf("peak of importing %ld lines: %.1f MB in %.3f s (file %.1f MB)\n", count, peak, seconds,
                    QFileInfo(QString::fromStdString(path)).size() / 1048576.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    KeepFreedHeapForRepeatedWork(); // as the program does
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--peak") == 0)
        return RunPeakChild(argv[2]);
    if (argc == 2 && std::strcmp(argv[1], "--peaks") == 0) {
        ReportPeaks();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
