// Building the board data of one pass for a job of 1,000,000 vector points (10,000 closed
// polylines of 100 points) into the simulated board on its virtual clock, with and without its
// record file. Target: at least 20 million points per second of wall time; printed beside the
// baseline of copying the same points into the board's form (two arrays per polyline), timed in
// the same run. Release build.

#include <engine/BoardConnection.h>
#include <engine/MarkEngine.h>

#include <BoardApi.h>
#include <SimBoard.h>
#include <VX_Line.h>

#include "BenchRatio.h"

#include <HeapTuning.h>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr int kObjects = 10000;
constexpr int kPoints = 100;

std::vector<std::unique_ptr<VX_Entity>> MakeJob(VX_EntityList& list)
{
    std::vector<std::unique_ptr<VX_Entity>> owned;
    for (int i = 0; i < kObjects; ++i) {
        std::vector<VX_Point> points;
        const double cx = (i % 100) * 1.0 - 50.0, cy = (i / 100) * 1.0 - 50.0;
        for (int k = 0; k < kPoints - 1; ++k) {
            const double a = k * 2.0 * std::numbers::pi / (kPoints - 1);
            points.emplace_back(cx + std::cos(a) * 0.4, cy + std::sin(a) * 0.4);
        }
        points.push_back(points.front());
        owned.push_back(std::make_unique<VX_Line>(std::move(points)));
        owned.back()->CalculateBorder();
        list.push_back(owned.back().get());
    }
    return owned;
}

// The baseline: every polyline's points copied into the two arrays a board call takes.
void BM_CopyPoints(benchmark::State& state)
{
    VX_EntityList list;
    const auto owned = MakeJob(list);
    std::vector<double> x, y;
    BenchRatio::Time(state, "copy", [&] {
        for (const VX_Entity* e : list) {
            for (const VX_Point& p : static_cast<const VX_Line*>(e)->GetPoints()) {
                x.push_back(p.x);
                y.push_back(p.y);
            }
            benchmark::DoNotOptimize(x.data());
            x.clear();
            y.clear();
        }
    });
}

// range(0) 1: with the record file.
void BM_BuildPassData(benchmark::State& state)
{
    QTemporaryDir folder;
    CSimBoard::Settings settings;
    settings.virtualClock = true;
    if (state.range(0) == 1)
        settings.recordFile = folder.filePath("record.txt").toStdString();
    auto board = std::make_shared<CSimBoard>(settings);
    Board::SetMarkBoard(board);
    Board::OpenUSB_Board(0, 0);

    VX_EntityList list;
    const auto owned = MakeJob(list);
    BoardConnection connection;
    CMarkEngine engine{connection};
    g_bStopRequest = 0; // an engine's destruction (an earlier run of this benchmark) leaves it set
    BenchRatio::Time(state, state.range(0) ? "record" : "pass", [&] {
        Board::ReadyMark();
        engine.MarkPass(list, false);
        Board::StopCalcData();
        Board::StopMark();
    });
    state.SetItemsProcessed(state.iterations() * std::int64_t(kObjects) * kPoints);
    Board::SetMarkBoard(nullptr);
}
BENCHMARK(BM_CopyPoints)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildPassData)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    KeepFreedHeapForRepeatedWork(); // as the program does
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char* size : {"0", "1"}) {
        const auto& t = BenchRatio::Seconds()[std::string(size[0] == '1' ? "record/" : "pass/") + size];
        if (t.empty())
            continue;
        const double points = double(kObjects) * kPoints;
        std::printf("%s: %.1f M points/s (min time), %.1f M points/s (median time)\n",
                    size[0] == '1' ? "with the record file" : "without a record file",
                    points / BenchRatio::Min(t) / 1e6, points / BenchRatio::Median(t) / 1e6);
        BenchRatio::PrintRatio(size[0] == '1' ? "record" : "pass", "copy", size, "copying the points");
    }
    return 0;
}
