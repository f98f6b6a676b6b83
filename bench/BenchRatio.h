#pragma once
// The figures of one benchmark run, kept per benchmark and size, so that each benchmark can
// print its time as a ratio to its baseline timed in the same run: the ratio reads the same on
// any machine, the absolute time does not.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace BenchRatio {

/// Mean seconds per iteration, one entry per repetition, by "name/size".
inline std::map<std::string, std::vector<double>>& Seconds()
{
    static std::map<std::string, std::vector<double>> s;
    return s;
}

/// Times `step` alone (after `before`, not timed) as the benchmark's manual time and keeps the
/// mean under "name/range(0)".
template <typename Step, typename Before>
void Time(benchmark::State& state, const std::string& name, Step step, Before before)
{
    double total = 0;
    for (auto _ : state) {
        before();
        const auto start = std::chrono::steady_clock::now();
        step();
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(t);
        total += t;
    }
    Seconds()[name + "/" + std::to_string(state.range(0))].push_back(total /
                                                                     static_cast<double>(state.iterations()));
}

template <typename Step> void Time(benchmark::State& state, const std::string& name, Step step)
{
    Time(state, name, step, [] {});
}

inline double Min(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

/// "name/size: min, median; ratio to the baseline (min, median)", when both were run.
inline void PrintRatio(const std::string& name, const std::string& baseline, const std::string& size,
                       const char* baselineText)
{
    const auto &t = Seconds()[name + "/" + size], &b = Seconds()[baseline + "/" + size];
    if (t.empty() || b.empty())
        return;
    std::printf("%s/%s: min %.4f ms, median %.4f ms; %.4f (min) %.4f (median) x %s (median %.4f ms)\n",
                name.c_str(), size.c_str(), Min(t) * 1e3, Median(t) * 1e3, Min(t) / Min(b),
                Median(t) / Median(b), baselineText, Median(b) * 1e3);
}

/// How the median grows from the small size to the large one.
inline void PrintScaling(const std::string& name, const std::string& small, const std::string& large)
{
    const auto &a = Seconds()[name + "/" + small], &b = Seconds()[name + "/" + large];
    if (!a.empty() && !b.empty())
        std::printf("%s: %s takes %.1f x the time of %s (medians)\n", name.c_str(), large.c_str(),
                    Median(b) / Median(a), small.c_str());
}

} // namespace BenchRatio
