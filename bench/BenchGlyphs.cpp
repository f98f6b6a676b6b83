// The text engine in a Release build: a 40-character DejaVu Sans text laid out and flattened
// again 1,000 times, as the per-mark refresh of a serial text does (target under 0.1 s), and
// 2,000 different Chinese characters of WenQuanYi Micro Hei from a cold glyph cache (target
// under 50 ms; each repetition in a fresh process of its own, against the same characters laid
// out again warm in that process).

#include "Glyphs.h"

#include <HeapTuning.h>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

QString ChineseText()
{
    QString text;
    for (int i = 0; i < 2000; ++i) {
        text += QChar(char16_t(0x4E00 + i * 7)); // spread over the CJK block, all different
        if (i % 50 == 49)
            text += QLatin1Char('\n');
    }
    return text;
}

double Milliseconds(const QString& text, const Glyphs::Font& font)
{
    const auto start = std::chrono::steady_clock::now();
    const Glyphs::Result r = Glyphs::LayoutText(text, font);
    benchmark::DoNotOptimize(r.paths.data());
    if (!r.error.isEmpty())
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// The child: mode 0 lays the text out as the first call of the process (fontconfig and the
/// face still to open), mode 1 after a Latin character opened the face; then warm. Prints both.
int ColdChild(int mode)
{
    KeepFreedHeapForRepeatedWork(); // as the program does
    Glyphs::Font font;
    font.face = QStringLiteral("WenQuanYi Micro Hei");
    font.height = 3.0;
    if (mode == 1)
        Glyphs::LayoutText(QStringLiteral("A"), font);
    const QString text = ChineseText();
    const double cold = Milliseconds(text, font), warm = Milliseconds(text, font);
    std::printf("%f %f\n", cold, warm);
    return cold < 0 ? 1 : 0;
}

// range(0) 0: the first call of a fresh process; 1: the face already open, the glyphs cold.
void BM_ChineseColdCache(benchmark::State& state)
{
    const std::string command =
        "/proc/" + std::to_string(::getpid()) + "/exe --cold-child " + std::to_string(state.range(0));
    double cold = 0, warm = 0;
    for (auto _ : state) {
        std::FILE* pipe = ::popen(command.c_str(), "r");
        double c = -1, w = -1;
        if (!pipe || std::fscanf(pipe, "%lf %lf", &c, &w) != 2 || ::pclose(pipe) != 0 || c < 0) {
            state.SkipWithError("the child process failed");
            return;
        }
        state.SetIterationTime(c / 1000);
        cold += c;
        warm += w;
    }
    state.counters["warm_ms"] = warm / static_cast<double>(state.iterations());
    state.counters["cold_per_warm"] = cold / warm;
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

BENCHMARK(BM_ChineseColdCache)->Arg(0)->Arg(1)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshSerialText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--cold-child") == 0)
        return ColdChild(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
