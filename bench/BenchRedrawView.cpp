// A full RedrawView of the editor view (grid, area, rulers, notice and every object) for a job
// of 100,000 closed ten-segment polylines (1,000,000 segments) at a 1920x1080 client area:
// zoomed to show all (target under 40 ms) and zoomed in on a tenth of it (under 5 ms); a pan
// and a wheel step at a tenth (the same), and building the box index (under 20 ms).
// Release build, offscreen platform.

#include <app/LumoraApp.h>
#include <document/LumoraDoc.h>
#include <view/LumoraView.h>

#include <VX_Line.h>

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

namespace {

constexpr int kObjects = 100000;
constexpr int kSegments = 10;

struct Job
{
    CLumoraDoc doc;
    CLumoraView view;
    VX_Rect box;

    Job()
    {
        for (int i = 0; i < kObjects; ++i) {
            std::vector<VX_Point> points;
            const double cx = (i % 400) * 1.5, cy = (i / 400) * 1.2;
            for (int k = 0; k < kSegments; ++k) {
                const double a = k * 2.0 * std::numbers::pi / kSegments + i * 1e-3;
                points.emplace_back(cx + std::cos(a) * 0.6, cy + std::sin(a) * 0.45);
            }
            points.push_back(points.front());
            auto* e = new VX_Line(std::move(points)); // owned by the document's pool
            e->SetLayer(i % 16, doc.GetLayerColor(i % 16));
            e->CalculateBorder();
            doc.GetEntityPool().push_back(e);
            doc.GetEntityList().push_back(e);
            VX_Rect b;
            e->GetBox(b);
            box.UnionVX_Rect(b);
        }
        doc.AddView(&view);
        view.resize(1920 + 40, 1080 + 40);
        view.show();
        QCoreApplication::processEvents();
        const QRect c = view.ClientRect();
        view.resize(view.width() + 1920 - c.width(), view.height() + 1080 - c.height());
        QCoreApplication::processEvents();
    }
    ~Job() { doc.RemoveView(&view); }
};

// Built once, destroyed before the application object.
std::unique_ptr<Job> g_job;

Job& TheJob()
{
    if (!g_job)
        g_job = std::make_unique<Job>();
    return *g_job;
}

/// Shows the given fraction of the job's area, centred.
Job& ZoomTo(double fraction)
{
    Job& job = TheJob();
    const VX_Point c = job.box.Center();
    const double f = std::sqrt(fraction);
    const double hw = job.box.Width() * f / 2, hh = job.box.Height() * f / 2;
    job.view.GetZoom().ZoomToVX_Rect(VX_Rect(c.x - hw, c.x + hw, c.y - hh, c.y + hh));
    job.view.RedrawView(); // the index is built here, outside the timing
    return job;
}

void Run(benchmark::State& state, double fraction)
{
    Job& job = ZoomTo(fraction);
    for (auto _ : state) {
        job.view.RedrawView();
        benchmark::DoNotOptimize(job.view.GetBackBuffer().constBits());
    }
    state.counters["client_w"] = job.view.ClientRect().width();
    state.counters["client_h"] = job.view.ClientRect().height();
}

void BM_RedrawAll(benchmark::State& state)
{
    Run(state, 1.0);
}
void BM_RedrawTenth(benchmark::State& state)
{
    Run(state, 0.1);
}

// One step of a middle-button pan and one wheel step (in and out again), zoomed to a tenth:
// what the user feels while navigating.
void BM_PanStepTenth(benchmark::State& state)
{
    Job& job = ZoomTo(0.1);
    int dx = 7;
    for (auto _ : state) {
        job.view.GetZoom().MovePanel(dx, 3);
        job.view.RedrawView();
        dx = -dx;
        benchmark::DoNotOptimize(job.view.GetBackBuffer().constBits());
    }
}

void BM_WheelStepTenth(benchmark::State& state)
{
    Job& job = ZoomTo(0.1);
    const QPoint centre = job.view.ClientRect().center();
    int inOut = 0;
    for (auto _ : state) {
        job.view.GetZoom().ZoomOnPoint(centre, inOut);
        job.view.RedrawView();
        inOut = 1 - inOut;
        benchmark::DoNotOptimize(job.view.GetBackBuffer().constBits());
    }
}

// Building the document's box index of the 100,000 objects after a change.
void BM_BuildBoxIndex(benchmark::State& state)
{
    Job& job = TheJob();
    for (auto _ : state) {
        job.doc.InvalidateBoxIndex();
        benchmark::DoNotOptimize(job.doc.GetBoxIndex().Size());
    }
}

BENCHMARK(BM_RedrawAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawTenth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanStepTenth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelStepTenth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildBoxIndex)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The view asks the application object whether a board is there (the no-board notice).
    theApp.m_boardConnected = true;
    // --dump=PREFIX writes PREFIX-all.png and PREFIX-tenth.png and stops: comparing the images of
    // two builds shows whether a speed change moved any pixel.
    if (argc > 1 && std::strncmp(argv[1], "--dump=", 7) == 0) {
        const QString prefix = QString::fromLocal8Bit(argv[1] + 7);
        ZoomTo(1.0).view.GetBackBuffer().save(prefix + QStringLiteral("-all.png"));
        ZoomTo(0.1).view.GetBackBuffer().save(prefix + QStringLiteral("-tenth.png"));
        ZoomTo(0.001).view.GetBackBuffer().save(prefix + QStringLiteral("-close.png"));
        g_job.reset();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_job.reset();
    return 0;
}
