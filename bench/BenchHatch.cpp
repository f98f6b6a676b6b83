// Hatching in a Release build: an A4 page of text outlines (60 lines of 80 characters of
// DejaVu Sans at 3.5 mm) as one object at 0.05 mm (target under 1 s), and 10,000 small closed
// shapes at 0.1 mm (target under 0.5 s).

#include "Hatch.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

// Each subpath of the text becomes its own closed outline, so a letter with a hole, such as A,
// gives several.
VX_PolylineList TextPage()
{
    QFont font("DejaVu Sans");
    font.setPixelSize(100); // laid out large, then scaled to 3.5 mm, so the curves stay smooth
    QPainterPath path;
    QString row;
    // 7 and 26 share no factor, so the row runs through the whole alphabet before repeating: A, H,
    // O, V, C and so on.
    for (int c = 0; c < 80; ++c)
        row += QChar('A' + (c * 7) % 26);
    // Baselines lie 130 px apart, 4.55 mm after scaling.
    for (int r = 0; r < 60; ++r)
        path.addText(0, r * 130.0, font, row);
    const double scale = 3.5 / 100.0;
    VX_PolylineList outlines;
    for (const QPolygonF& poly : path.toSubpathPolygons()) {
        VX_Polyline line;
        // Qt's y grows downwards; negating it keeps the letters upright where y grows upwards.
        for (const QPointF& p : poly)
            line.AddPoint({p.x() * scale, -p.y() * scale});
        line.Close();
        outlines.push_back(std::move(line));
    }
    return outlines;
}

VX_PolylineList SmallShapes()
{
    VX_PolylineList outlines;
    for (int i = 0; i < 10000; ++i) {
        // A 100 by 100 grid with integer division for the row: i = 250 gives cx = 150, cy = 6.
        // Shapes are 2 wide and 1.6 high, so at a pitch of 3 none touch.
        const double cx = (i % 100) * 3.0, cy = (i / 100) * 3.0;
        VX_Polyline line;
        for (int k = 0; k < 12; ++k) {
            const double a = k * 2.0 * std::numbers::pi / 12;
            line.AddPoint({cx + std::cos(a), cy + std::sin(a) * 0.8});
        }
        line.Close();
        outlines.push_back(std::move(line));
    }
    return outlines;
}

void Run(benchmark::State& state, const VX_PolylineList& outlines, double spacing, int whole)
{
    FillData data;
    data.m_fillMode = static_cast<int>(state.range(0));
    data.m_angle = 45;
    data.m_lineSpacing = spacing;
    data.m_wholeObject = whole;
    std::size_t points = 0;
    for (auto _ : state) {
        const VX_Hatch::Result r = VX_Hatch::HatchOutlines(outlines, data);
        if (r.m_status != VX_Hatch::Status::Ok)
            state.SkipWithError(r.m_reason.c_str());
        // Reset each round, so the counter reports one hatching and not the sum of all rounds.
        points = 0;
        for (const VX_Polyline& line : r.m_lines)
            points += line.Points().size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["outlines"] = static_cast<double>(outlines.size());
    state.counters["points"] = static_cast<double>(points);
}

void BM_TextPage(benchmark::State& state)
{
    // Built on the first call, outside the timed loop and after main has made the application the
    // font needs; later calls reuse it.
    static const VX_PolylineList page = TextPage();
    Run(state, page, 0.05, 1);
}

void BM_SmallShapes(benchmark::State& state)
{
    static const VX_PolylineList shapes = SmallShapes();
    Run(state, shapes, 0.1, 0);
}

} // namespace

// Each Arg reaches Run as range(0) and becomes the fill mode.
BENCHMARK(BM_TextPage)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallShapes)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must precede the application object, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the font database needs it
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
