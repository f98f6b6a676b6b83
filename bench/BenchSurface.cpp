// The work piece: loading a 1,000,000-facet binary STL file beside ReadStl on the same bytes in
// memory (target: at most 1.5 times), and the regions of 1,000 small object boxes over that
// model through the triangle index beside the linear scan of every triangle per box (target: at
// least 20 times faster). Each round times both, so the ratio counters compare like with like.
#include <Part.h>
#include <STLModel.h>
#include <SurfaceRegion.h>
#include <SurfaceWrapper.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>

namespace {

// One synthetic binary STL, built in memory on first use, feeds both benchmarks: the loading one
// also reads it from a temporary file, the region one parses it into a model held by a part. In
// every round the baseline and the subject are timed by hand with Since, but only the subject is
// reported as the iteration time; the baseline shows in the counters. The file stays until main
// removes it after the last benchmark.
constexpr int kFacets = 1'000'000;
constexpr int kBoxes = 1000;

// In seconds, the unit SetIterationTime takes; the counters in ms multiply by 1000.
double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// A 1000 x 500 grid of squares, two facets each, over a 1000 x 1000 mm field, heights 0..20.
const std::string& StlBytes()
{
    static const std::string bytes = [] {
        std::string b(80, ' ');
        // The count written here must match the facets the loops below produce, 1000 x 500 x 2.
        // Its bytes are copied as they lie in memory, which suits the little-endian format on a
        // little-endian machine.
        const std::uint32_t n = kFacets;
        b.append(reinterpret_cast<const char*>(&n), 4);
        b.reserve(84 + 50ull * n);
        // The height depends only on the grid corner, so neighbouring squares agree along their
        // edges and the surface has no gaps. For example h(1, 1) = 20 and h(2, 1) = 27 % 21 = 6.
        auto h = [](int i, int j) { return float((i * 7 + j * 13) % 21); };
        for (int i = 0; i < 1000; ++i)
            for (int j = 0; j < 500; ++j) {
                // Squares are 1 mm wide and 2 mm deep, so 500 rows fill the 1000 mm.
                const float x0 = float(i), x1 = float(i + 1), y0 = float(2 * j), y1 = float(2 * j + 2);
                const float f[2][9] = {{x0, y0, h(i, j), x1, y0, h(i + 1, j), x1, y1, h(i + 1, j + 1)},
                                       {x0, y0, h(i, j), x1, y1, h(i + 1, j + 1), x0, y1, h(i, j + 1)}};
                for (const auto& t : f) {
                    // A record is 50 bytes: a zero normal (12), three corners of three floats (36)
                    // and an empty attribute count (2).
                    b.append(12, '\0');
                    b.append(reinterpret_cast<const char*>(t), 36);
                    b.append(2, '\0');
                }
            }
        return b;
    }();
    return bytes;
}

// Writes the file on the first call only and returns the same path afterwards. The process id in
// the name keeps runs side by side apart, and a short write aborts rather than letting a truncated
// model be timed.
QString StlPath()
{
    static const QString path = [] {
        const QString p = QDir::temp().filePath(
            QStringLiteral("lumora-bench-surface-%1.stl").arg(QCoreApplication::applicationPid()));
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(StlBytes().data(), qint64(StlBytes().size())) != qint64(StlBytes().size()))
            std::abort();
        return p;
    }();
    return path;
}

void BM_LoadSTLFile(benchmark::State& state)
{
    // Both are fetched before the loop, so neither generating the bytes nor writing the file is
    // timed.
    const std::string& bytes = StlBytes();
    const QString path = StlPath();
    double read = 0, load = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            std::vector<StlTriangle> mesh;
            std::string error;
            benchmark::DoNotOptimize(ReadStl(bytes, mesh, error));
        }
        // Taken after the block closes, so freeing the mesh counts, just as freeing the model does
        // for the load below.
        read += Since(start);
        start = std::chrono::steady_clock::now();
        {
            CSTLModel model;
            if (!model.LoadSTLFile(path))
                std::abort();
            benchmark::DoNotOptimize(model.GetSize());
        }
        const double t = Since(start);
        load += t;
        state.SetIterationTime(t);
    }
    state.counters["ReadStl_ms"] = benchmark::Counter(read * 1000, benchmark::Counter::kAvgIterations);
    state.counters["load_per_read"] = load / read;
}

void BM_BuildRegions(benchmark::State& state)
{
    CPart part;
    auto owned = std::make_unique<CSTLModel>();
    std::string error;
    std::vector<StlTriangle> mesh;
    if (!ReadStl(StlBytes(), mesh, error))
        std::abort();
    owned->SetTriangles(std::move(mesh));
    // Taken before the part becomes the owner; the linear scan goes on using the model through
    // this pointer while `part` lives.
    const CSTLModel* model = owned.get();
    part.AddEntity(std::move(owned));
    std::mt19937 rng(1000);
    // The 3 mm boxes end at 998 at most, so each lies wholly over the model.
    std::uniform_real_distribution<double> at(0, 995);
    std::vector<VX_Rect> boxes;
    for (int k = 0; k < kBoxes; ++k) {
        const double x = at(rng), y = at(rng);
        boxes.emplace_back(x, x + 3, y, y + 3);
    }
    double linear = 0, indexed = 0;
    std::size_t near = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (const VX_Rect& b : boxes) {
            CSurfaceRegion region(model, b);
            benchmark::DoNotOptimize(region.GetNearTriangles().size());
        }
        linear += Since(start);
        start = std::chrono::steady_clock::now();
        {
            // A fresh wrapper per round: its index is built once per rebuild of the preview.
            CSurfaceWrapper wrapper;
            wrapper.SetPart(&part);
            for (const VX_Rect& b : boxes) {
                wrapper.BuildRegions(b);
                // The part holds a single model, so its region, if there is one, is the first.
                near += wrapper.GetRegions().empty() ? 0 : wrapper.GetRegions()[0]->GetNearTriangles().size();
            }
        }
        const double t = Since(start);
        indexed += t;
        state.SetIterationTime(t);
    }
    state.counters["linear_ms"] = benchmark::Counter(linear * 1000, benchmark::Counter::kAvgIterations);
    state.counters["linear_per_indexed"] = linear / indexed;
    // `near` adds up over boxes and rounds: kBoxes divides out the boxes, kAvgIterations the
    // rounds.
    state.counters["near_per_box"] =
        benchmark::Counter(double(near) / kBoxes, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_LoadSTLFile)->Unit(benchmark::kMillisecond)->UseManualTime();
// The count is fixed because the library would otherwise choose it from the reported time, which
// leaves out the far longer linear scan in every round.
BENCHMARK(BM_BuildRegions)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QFile::remove(StlPath());
    return 0;
}
