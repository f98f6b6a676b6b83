// The 3-D view's frame of a 1,000,000-triangle STL model at 1920 x 1080 (axes, the model lit,
// read back into the image) beside a bare indexed draw of the renderer's own buffers of that
// model plus the read back (target: at most 1.5 times), and the frame with a mouse button held,
// the model thinned (target: at most half the frame). Each round times both of a pair, so the
// ratios hold on a loaded machine. Run under a display with OpenGL, e.g.
//   LP_NUM_THREADS=4 xvfb-run -a -s "-screen 0 1920x1080x24" build-rel/bench/bench_gl3d
#include "BenchRatio.h"

#include <GlRenderer.h>
#include <Part.h>
#include <STLModel.h>

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr int kTriangles = 1'000'000;

CGlRenderer* g_gl = nullptr;
CPart* g_part = nullptr;

/// A 1000 x 500 grid of squares, two triangles each, over 1000 x 1000 mm, heights 0..20.
std::vector<CTriChip> Model()
{
    std::vector<CTriChip> t;
    t.reserve(kTriangles);
    auto h = [](int i, int j) { return double((i * 7 + j * 13) % 21); };
    for (int i = 0; i < 1000; ++i)
        for (int j = 0; j < 500; ++j) {
            const double x0 = i, x1 = i + 1, y0 = 2 * j, y1 = 2 * j + 2;
            t.push_back({{{{x0, y0, h(i, j)}, {x1, y0, h(i + 1, j)}, {x1, y1, h(i + 1, j + 1)}}}});
            t.push_back({{{{x0, y0, h(i, j)}, {x1, y1, h(i + 1, j + 1)}, {x0, y1, h(i, j + 1)}}}});
        }
    return t;
}

void Frame()
{
    g_gl->Ready();
    g_gl->DrawCoord();
    g_part->Draw(g_gl);
    g_gl->Finish();
}

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each round times the baseline and the frame one after the other, so that the ratio compares
// like with like on a machine whose load changes; the means go where BenchRatio prints them.
template <typename Baseline, typename Step>
void Paired(benchmark::State& state, const std::string& baseline, Baseline base, const std::string& name,
            Step step)
{
    double b = 0, t = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        base();
        b += Since(start);
        start = std::chrono::steady_clock::now();
        step();
        const double s = Since(start);
        t += s;
        state.SetIterationTime(s);
    }
    const auto n = static_cast<double>(state.iterations());
    BenchRatio::Seconds()[baseline + "/" + std::to_string(state.range(0))].push_back(b / n);
    BenchRatio::Seconds()[name + "/" + std::to_string(state.range(0))].push_back(t / n);
}

void BM_Frame(benchmark::State& state)
{
    Paired(
        state, "bare",
        [] {
            if (!g_gl->DrawMeshBare(*g_part->GetEntity(0)))
                std::abort();
        },
        "frame", [] { Frame(); });
}

void BM_FrameHeld(benchmark::State& state)
{
    Paired(
        state, "whole", [] { Frame(); }, "held",
        [] {
            g_gl->OnLButtonDown(1, 10, 10);
            Frame();
            g_gl->OnLButtonUp(0, 10, 10);
        });
}

BENCHMARK(BM_Frame)
    ->Arg(kTriangles)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(7);
BENCHMARK(BM_FrameHeld)
    ->Arg(kTriangles)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(7);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QString why;
    std::unique_ptr<CGlRenderer> gl = CGlRenderer::Create(why);
    if (!gl) {
        std::fprintf(stderr, "no OpenGL renderer: %s\n", qPrintable(why));
        return 1;
    }
    CPart part;
    auto model = std::make_unique<CSTLModel>();
    model->SetTriangles(Model());
    part.AddEntity(std::move(model));
    gl->GLResize(1920, 1080);
    gl->Camera().zoom_all(0, 0, 0, 1000, 1000, 20);
    gl->Camera().set_view_type(GCamera::Top);
    gl->Camera().orbit(30, -40);
    g_gl = gl.get();
    g_part = &part;
    const auto start = std::chrono::steady_clock::now();
    Frame(); // uploads the model once, with its coarse mesh for the frames with a button held
    std::printf("first frame, uploading the model: %.1f ms\n", Since(start) * 1e3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const std::string size = std::to_string(kTriangles);
    BenchRatio::PrintRatio("frame", "bare", size, "the bare indexed draw plus read back");
    BenchRatio::PrintRatio("held", "whole", size, "the whole frame");
    return 0;
}
