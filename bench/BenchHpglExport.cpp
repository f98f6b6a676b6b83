// The HPGL export of 100,000 and 1,000,000 ten-point polylines (File > Export's text), against a
// loop that writes the same bytes from the same points with to_chars, timed in the same run
// (target at most 1.5 times, and linear), whole and streamed as File > Export writes it. Release
// build.

#include <HeapTuning.h>
#include <HpglWriter.h>
#include <VX_Line.h>

#include "BenchRatio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kPoints = 10;

struct Job
{
    explicit Job(int objects)
    {
        for (int i = 0; i < objects; ++i) {
            std::vector<VX_Point> points;
            const double cx = (i % 1000) * 1.37, cy = (i / 1000) * 0.93;
            for (int k = 0; k < kPoints; ++k) {
                const double a = k * 2.0 * std::numbers::pi / kPoints + i * 1e-3;
                points.emplace_back(cx + std::cos(a) * 0.61, cy + std::sin(a) * 0.43);
            }
            auto line = std::make_unique<VX_Line>(points);
            line->SetLayer(i % 16, 0);
            line->CalculateBorder();
            entities.push_back(line.get());
            lines.push_back(std::move(line));
            paths.push_back(std::move(points));
        }
    }
    std::vector<std::unique_ptr<VX_Line>> lines;
    std::vector<const VX_Entity*> entities;
    std::vector<std::vector<VX_Point>> paths; ///< the points, for the baseline
};

Job& JobOf(int objects)
{
    static std::map<int, std::unique_ptr<Job>> jobs;
    auto& job = jobs[objects];
    if (!job)
        job = std::make_unique<Job>(objects);
    return *job;
}

void AppendInt(std::string& out, double v)
{
    char buf[24];
    char* p = buf;
    const double r = std::nearbyint(v);
    if (r == 0 && std::signbit(v))
        *p++ = '-';
    p = std::to_chars(p, buf + sizeof buf, static_cast<long long>(r)).ptr;
    out.append(buf, static_cast<std::size_t>(p - buf));
}

// The baseline: the same bytes from the points at hand, one to_chars per number.
void AppendObject(std::string& out, const Job& job, std::size_t i)
{
    out += "LT;\r\nSP";
    AppendInt(out, job.entities[i]->GetLayerID() + 1);
    out += ";\r\n";
    const auto& pts = job.paths[i];
    for (std::size_t k = 0; k < pts.size(); ++k) {
        out += k == 0 ? "PU" : "PD";
        AppendInt(out, pts[k].x * 40.0);
        out += ' ';
        AppendInt(out, pts[k].y * 40.0);
        out += ";\r\n";
    }
}

void BM_ToCharsLoop(benchmark::State& state)
{
    Job& job = JobOf(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    BenchRatio::Time(state, "tochars", [&] {
        std::string out;
        for (std::size_t i = 0; i < job.paths.size(); ++i)
            AppendObject(out, job, i);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    });
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// As File > Export does it: the text handed on in pieces, never held whole. A whole string of
// 250 MB at 1,000,000 objects makes both sides above grow by its page faults and copies, which
// hides how the formatting itself scales.
void BM_ToCharsStream(benchmark::State& state)
{
    Job& job = JobOf(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    BenchRatio::Time(state, "tochars-stream", [&] {
        std::string out;
        bytes = 0;
        for (std::size_t i = 0; i < job.paths.size(); ++i) {
            AppendObject(out, job, i);
            if (out.size() >= (1u << 20)) {
                bytes += out.size();
                benchmark::DoNotOptimize(out.data());
                out.clear();
            }
        }
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    });
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_StreamPlt(benchmark::State& state)
{
    Job& job = JobOf(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    BenchRatio::Time(state, "export-stream", [&] {
        bytes = 0;
        Import::StreamPlt(job.entities, [&bytes](std::string_view text) {
            bytes += text.size();
            benchmark::DoNotOptimize(text.data());
            return true;
        });
    });
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_ExportPlt(benchmark::State& state)
{
    Job& job = JobOf(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    BenchRatio::Time(state, "export", [&] {
        const std::string out = Import::ExportPlt(job.entities);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    });
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

BENCHMARK(BM_ToCharsLoop)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPlt)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToCharsStream)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamPlt)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

void PrintRatios()
{
    for (const char* size : {"100000", "1000000"}) {
        BenchRatio::PrintRatio("export", "tochars", size, "the to_chars loop");
        BenchRatio::PrintRatio("export-stream", "tochars-stream", size, "the to_chars loop, streamed");
    }
    for (const char* name : {"tochars", "export", "tochars-stream", "export-stream"})
        BenchRatio::PrintScaling(name, "100000", "1000000");
}

} // namespace

int main(int argc, char** argv)
{
    KeepFreedHeapForRepeatedWork(); // as the program does
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatios();
    return 0;
}
