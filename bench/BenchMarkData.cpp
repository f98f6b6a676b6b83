// Building the board data of one pass for a job of 1,000,000 vector points (10,000 closed
// polylines of 100 points) into the simulated board on its virtual clock. Target: at least
// 10 million points per second. Release build.

#include <engine/BoardConnection.h>
#include <engine/MarkEngine.h>

#include <BoardApi.h>
#include <SimBoard.h>
#include <VX_Line.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr int kObjects = 10000;
constexpr int kPoints = 100;

void BM_BuildPassData(benchmark::State& state)
{
    CSimBoard::Settings settings;
    settings.virtualClock = true;
    auto board = std::make_shared<CSimBoard>(settings);
    Board::SetMarkBoard(board);
    Board::OpenUSB_Board(0, 0);

    std::vector<std::unique_ptr<VX_Entity>> owned;
    VX_EntityList list;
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
    BoardConnection connection;
    CMarkEngine engine{connection};
    g_bStopRequest = 0; // an engine's destruction (an earlier run of this benchmark) leaves it set
    for (auto _ : state) {
        Board::ReadyMark();
        engine.MarkPass(list, false);
        Board::StopCalcData();
        Board::StopMark();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kObjects) * kPoints);
    Board::SetMarkBoard(nullptr);
}
BENCHMARK(BM_BuildPassData)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
