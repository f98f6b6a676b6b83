// A 4,000 x 4,000 grey picture processed (brightness, contrast, dithering) on its marking grid
// and turned into all its mark rows, back and forth. Target: under 0.5 s. Release build.
// The wired path too: the same picture as a bitmap object of a job (1000 DPI, so it fits the
// field), marked by the engine on the simulated board (laser type 1) from Mark until the run
// has ended: the run's copy, processing, rows and the board's record of every dot.

#include <engine/BoardConnection.h>
#include <engine/MarkEngine.h>
#include <engine/MarkJob.h>
#include <engine/MarkReporter.h>

#include <Beamset.h>
#include <BoardApi.h>
#include <DeviceSettings.h>
#include <MarkParameters.h>
#include <Raster.h>
#include <SimBoard.h>
#include <VX_Dib.h>
#include <VX_LayerManager.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

constexpr int kSide = 4000;

void BM_ProcessAndMarkRows(benchmark::State& state)
{
    std::vector<std::uint8_t> pixels(std::size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            pixels[std::size_t(y) * kSide + std::size_t(x)] =
                std::uint8_t((x * 7 + y * 3 + (x * y) % 61) % 256);
    const Raster::GreyImage source(kSide, kSide, std::move(pixels));
    const Raster::Placement placement{VX_Matrix::Rotation(VX_Point(0.0, 0.0, 0.0), 0.3, 0), 25.4 / 254.0};
    const Raster::ProcessSettings settings{-20, 30, false, false};
    std::vector<Raster::Dot> row;
    for (auto _ : state) {
        const Raster::MarkGrid grid = Raster::MakeMarkGrid(source, settings, placement, 254.0);
        std::int64_t darkness = 0;
        for (const Raster::ScanStep& s : Raster::ScanOrder(6, grid.image.Width(), grid.image.Height())) {
            Raster::DibLine(grid.image, grid.placement, s.index, row);
            for (const Raster::Dot& d : row)
                darkness += d.gray;
        }
        benchmark::DoNotOptimize(darkness);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kSide) * kSide);
}
BENCHMARK(BM_ProcessAndMarkRows)->Unit(benchmark::kMillisecond);

/// Ends each run on this thread, as the mark panel does.
class EndingReporter : public MarkReporter
{
public:
    explicit EndingReporter(CMarkEngine& engine) : m_engine(engine) {}
    bool TakeMarkJob(MarkJob&) override { return false; }
    int Message(MarkMessage, const QStringList&) override
    {
        ++messages;
        return 1;
    }
    void ShowStatus(MarkStatus) override {}
    void ShowToolPrompt() override {}
    void EnableMarkButtons(bool) override {}
    void OnRunStarted(int, int) override {}
    void OnRunAborted() override {}
    void RunMarkDialog() override {}
    void OnRunFinished() override {}
    void OnMarkProgress(unsigned) override {}
    void OnPassTime(unsigned) override {}
    void OnMarkEnd(int) override
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this] { m_engine.EndMark(); }, Qt::QueuedConnection);
    }
    bool IsMarkDialogShown() const override { return false; }
    void CancelMarkDialog() override {}
    void ExternalStart() override {}

    int messages = 0;

private:
    CMarkEngine& m_engine;
};

void BM_WiredBitmapRun(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "bench_raster";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("LUMORA_HOME", home.path().toUtf8());
    LoadDeviceSettings(home.path());
    CBeamsetSettings laser = Beamset::GetSettings();
    laser.laserType = 1;
    Beamset::SetSettings(laser);
    CSimBoard::Settings simulated;
    simulated.virtualClock = true;
    auto board = std::make_shared<CSimBoard>(simulated);
    Board::SetMarkBoard(board);
    BoardConnection connection;
    if (!connection.ConnectBoard(nullptr)) {
        state.SkipWithError("no simulated board");
        return;
    }
    CMarkEngine engine(connection);
    EndingReporter reporter(engine);
    engine.SetReporter(&reporter);
    engine.SetPollIntervals(std::chrono::microseconds(50), std::chrono::microseconds(50));
    engine.SetStopWait(std::chrono::seconds(5));

    QImage image(kSide, kSide, QImage::Format_Grayscale8);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            image.scanLine(y)[x] = uchar((x * 7 + y * 3 + (x * y) % 61) % 256);
    VX_Dib dib;
    dib.Attach(image);
    // 1000 DPI keeps the 4,000 dots a side inside the 110 mm field, centred.
    dib.SetDPI(1000.0);
    dib.SetBrightness(-20);
    dib.SetContrast(30);
    dib.SetDibMarkMode(6);
    dib.CalculateBorder();
    VX_Rect box;
    dib.GetBox(box);
    dib.Move(-(box.xmin + box.xmax) / 2, -(box.ymin + box.ymax) / 2, 0.0);
    VX_EntityList objects{&dib};
    VX_LayerManager pens;
    pens.GetMarkParameters()[0].m_dpi = 1000;
    pens.GetMarkParameters()[0].m_markCount = 1;
    pens.GetLayerProperty()[0].m_onOff = 1;
    MarkJob job;
    job.objects = &objects;
    job.runObjects = &objects;
    job.pens = &pens;
    job.settings = MarkPanelSettings{};
    for (auto _ : state) {
        if (!engine.Mark(job) || reporter.messages) {
            state.SkipWithError("the run did not start");
            break;
        }
        while (engine.IsMarking()) {
            board->AdvanceClock(60000.0); // the board's own marking time is not what is measured
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(kSide) * kSide);
    state.counters["lists"] = double(board->Lists().size());
    state.counters["board_lines"] =
        double(board->Lists().empty() ? 0 : board->Lists().back().commands.size());
    engine.SetReporter(nullptr);
    connection.DisconnectBoard();
    Board::SetMarkBoard(nullptr);
}
BENCHMARK(BM_WiredBitmapRun)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
