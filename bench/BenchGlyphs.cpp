// The text engine in a Release build: a 40-character DejaVu Sans text laid out and flattened
// again 1,000 times, as the per-mark refresh of a serial text does (target under 0.1 s), and
// 2,000 different Chinese characters of WenQuanYi Micro Hei from a cold glyph cache (target
// under 50 ms; one iteration, the first call of the process).

#include "Glyphs.h"

#include <benchmark/benchmark.h>

namespace {

// range(0) 0: the first call of the process (fontconfig and the face still to open); 1: the
// face already open through a Latin character, the glyphs still cold.
void BM_ChineseColdCache(benchmark::State& state)
{
    QString text;
    const int block = static_cast<int>(state.range(0)); // the second run takes other characters
    for (int i = 0; i < 2000; ++i) {
        text += QChar(char16_t(0x4E00 + block + i * 7)); // spread over the CJK block, all different
        if (i % 50 == 49)
            text += QLatin1Char('\n');
    }
    Glyphs::Font font;
    font.face = QStringLiteral("WenQuanYi Micro Hei");
    font.height = 3.0;
    if (state.range(0) == 1)
        Glyphs::LayoutText(QStringLiteral("A"), font);
    std::size_t paths = 0;
    for (auto _ : state) {
        const Glyphs::Result r = Glyphs::LayoutText(text, font);
        if (!r.error.isEmpty())
            state.SkipWithError(r.error.toStdString().c_str());
        paths = r.paths.size();
        benchmark::DoNotOptimize(paths);
    }
    state.counters["paths"] = static_cast<double>(paths);
}

// range(0) 0: the layout alone; 1: flattened at 0.01 mm as the entity does.
void BM_RefreshSerialText(benchmark::State& state)
{
    Glyphs::Font font;
    font.face = QStringLiteral("DejaVu Sans");
    font.height = 5.0;
    // Warm the cache with every character the serial numbers use.
    Glyphs::LayoutText(QStringLiteral("LUMORA-2026-0123456789 SERIAL No."), font);
    std::size_t points = 0;
    for (auto _ : state) {
        for (int mark = 0; mark < 1000; ++mark) {
            const QString text =
                QStringLiteral("LUMORA-2026 SERIAL No. %1 BATCH-07-A").arg(mark, 6, 10, QLatin1Char('0'));
            const Glyphs::Result r = Glyphs::LayoutText(text, font);
            points = 0;
            if (state.range(0) == 1)
                for (const VX_Polyline& line : Glyphs::Flatten(r.paths, 0.01))
                    points += line.Points().size();
            benchmark::DoNotOptimize(points);
            benchmark::DoNotOptimize(r.paths.data());
        }
    }
    state.counters["points_per_text"] = static_cast<double>(points);
}

} // namespace

// The cold run first, before anything fills the cache.
BENCHMARK(BM_ChineseColdCache)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshSerialText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
