#pragma once
// Splits a large loop over [0, n) into consecutive ranges run on several threads at once, for
// work whose items are independent (a pass over a million objects' boxes). Small loops run on
// the calling thread alone.

#include "CpuCount.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

/// How many ranges of at least minPerThread items [0, n) is split into, on up to maxThreads
/// threads (and the usable processors); at least 1.
inline std::size_t RangeCount(std::size_t n, std::size_t minPerThread, unsigned maxThreads)
{
    return std::clamp<std::size_t>(n / std::max<std::size_t>(1, minPerThread), 1,
                                   std::max(1u, std::min(maxThreads, UsableCpuCount())));
}

/// Range `part` of `parts` consecutive ranges covering [0, n): its first item.
inline std::size_t RangeStart(std::size_t n, std::size_t parts, std::size_t part)
{
    return part * n / parts;
}

/// Calls work(part) for every part in [0, parts), each on a thread of its own, all at once (a
/// part may wait for another); the calling thread takes part 0. The first exception of any
/// part is rethrown after all ended.
template <typename Work> void ForEachPart(std::size_t parts, Work work)
{
    if (parts <= 1) {
        if (parts == 1)
            work(std::size_t{0});
        return;
    }
    std::vector<std::exception_ptr> errors(parts);
    const auto run = [&](std::size_t t) {
        try {
            work(t);
        } catch (...) {
            errors[t] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> others;
        others.reserve(parts - 1);
        for (std::size_t t = 1; t < parts; ++t)
            others.emplace_back(run, t);
        run(0);
    }
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
}

/// Calls work(from, to) for consecutive ranges covering [0, n), each of at least minPerThread
/// items, on up to maxThreads threads (and the usable processors); the calling thread takes the
/// first range. The first exception of any range is rethrown after all ended.
template <typename Work>
void ForEachRange(std::size_t n, std::size_t minPerThread, unsigned maxThreads, Work work)
{
    if (n == 0)
        return;
    const std::size_t parts = RangeCount(n, minPerThread, maxThreads);
    ForEachPart(parts, [&](std::size_t t) { work(RangeStart(n, parts, t), RangeStart(n, parts, t + 1)); });
}
