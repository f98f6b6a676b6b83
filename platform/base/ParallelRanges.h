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

/// Calls work(from, to) for consecutive ranges covering [0, n), each of at least minPerThread
/// items, on up to maxThreads threads (and the usable processors); the calling thread takes the
/// first range. The first exception of any range is rethrown after all ended.
template <typename Work>
void ForEachRange(std::size_t n, std::size_t minPerThread, unsigned maxThreads, Work work)
{
    const std::size_t threads = std::clamp<std::size_t>(n / std::max<std::size_t>(1, minPerThread), 1,
                                                        std::min(maxThreads, UsableCpuCount()));
    if (threads <= 1) {
        if (n > 0)
            work(std::size_t{0}, n);
        return;
    }
    std::vector<std::exception_ptr> errors(threads);
    const auto run = [&](std::size_t t) {
        try {
            work(t * n / threads, (t + 1) * n / threads);
        } catch (...) {
            errors[t] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> others;
        others.reserve(threads - 1);
        for (std::size_t t = 1; t < threads; ++t)
            others.emplace_back(run, t);
        run(0);
    }
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
}
