#include "RadixSort.h"

#include "ParallelRanges.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cstring>
#include <utility>
#include <vector>

namespace {

/// About this many keys a bucket of the first pass: a bucket and its room stay in the cache
/// for the passes over the rest of the bits.
constexpr int kBucketBits = 12;
constexpr int kMaxTopBits = 10;
constexpr int kMaxDigitBits = 11;

/// Least significant digit first over bits [lowBit, highBit) of keys[0, n), in passes of
/// equal widths; returns where the sorted keys are (keys or spare).
std::uint64_t* SortRun(std::uint64_t* keys, std::uint64_t* spare, std::size_t n, int lowBit, int highBit,
                       std::vector<std::size_t>& count)
{
    const int bits = highBit - lowBit;
    if (n < 2 || bits <= 0)
        return keys;
    if (n <= 64) {
        const std::uint64_t mask = bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
        // Insertion: stable, and cheaper than clearing the counts for a handful of keys.
        for (std::size_t i = 1; i < n; ++i) {
            const std::uint64_t k = keys[i];
            const std::uint64_t d = (k >> lowBit) & mask;
            std::size_t j = i;
            for (; j > 0 && ((keys[j - 1] >> lowBit) & mask) > d; --j)
                keys[j] = keys[j - 1];
            keys[j] = k;
        }
        return keys;
    }
    const int passes = (bits + kMaxDigitBits - 1) / kMaxDigitBits;
    const int width = (bits + passes - 1) / passes;
    for (int shift = lowBit; shift < highBit; shift += width) {
        const int w = std::min(width, highBit - shift);
        const std::uint64_t mask = (std::uint64_t{1} << w) - 1;
        const std::size_t digits = std::size_t{1} << w;
        std::fill(count.begin(), count.begin() + static_cast<std::ptrdiff_t>(digits), std::size_t{0});
        for (std::size_t k = 0; k < n; ++k)
            ++count[(keys[k] >> shift) & mask];
        std::size_t place = 0;
        bool one = false;
        for (std::size_t d = 0; d < digits; ++d) {
            one = one || count[d] == n;
            const std::size_t c = count[d];
            count[d] = place;
            place += c;
        }
        if (one)
            continue; // every key has this digit
        for (std::size_t k = 0; k < n; ++k)
            spare[count[(keys[k] >> shift) & mask]++] = keys[k];
        std::swap(keys, spare);
    }
    return keys;
}

} // namespace

void RadixSortBits(std::uint64_t*& keys, std::uint64_t*& spare, std::size_t n, int lowBit, int highBit,
                   std::size_t minPerThread, unsigned maxThreads)
{
    if (n < 2 || lowBit < 0 || highBit > 64 || lowBit >= highBit)
        return;
    // The highest bits first, into buckets of a few thousand keys each; then each bucket alone,
    // in the cache, by the rest of the bits. The buckets go to whichever thread is free.
    int top = 0;
    while (top < kMaxTopBits && top < highBit - lowBit && (n >> (kBucketBits + top)) > 0)
        ++top;
    if (top == 0) {
        std::vector<std::size_t> count(std::size_t{1} << kMaxDigitBits);
        if (SortRun(keys, spare, n, lowBit, highBit, count) != keys)
            std::swap(keys, spare);
        return;
    }
    const int topShift = highBit - top;
    const std::uint64_t topMask = (std::uint64_t{1} << top) - 1;
    const std::size_t buckets = std::size_t{1} << top;
    const std::size_t parts = RangeCount(n, minPerThread, maxThreads);
    std::vector<std::size_t> at(parts * buckets); // per range: its count of a bucket, then its place there
    std::vector<std::size_t> bucketStart(buckets + 1);
    bool counted = false;
    const auto places = [&]() noexcept {
        if (std::exchange(counted, true))
            return; // the second wait: the buckets are filled
        std::size_t place = 0;
        for (std::size_t b = 0; b < buckets; ++b) {
            bucketStart[b] = place;
            for (std::size_t t = 0; t < parts; ++t) {
                const std::size_t c = at[t * buckets + b];
                at[t * buckets + b] = place;
                place += c;
            }
        }
        bucketStart[buckets] = place;
    };
    std::barrier sync(static_cast<std::ptrdiff_t>(parts), places);
    std::atomic<std::size_t> nextBucket{0};
    // Sorted buckets land in `spare` or back in `keys`; those in `keys` are copied over.
    std::vector<std::vector<std::size_t>> counts(parts,
                                                 std::vector<std::size_t>(std::size_t{1} << kMaxDigitBits));
    ForEachPart(parts, [&](std::size_t t) {
        const std::size_t begin = RangeStart(n, parts, t), end = RangeStart(n, parts, t + 1);
        std::size_t* const place = &at[t * buckets];
        for (std::size_t k = begin; k < end; ++k)
            ++place[(keys[k] >> topShift) & topMask];
        sync.arrive_and_wait();
        for (std::size_t k = begin; k < end; ++k)
            spare[place[(keys[k] >> topShift) & topMask]++] = keys[k];
        sync.arrive_and_wait();
        for (std::size_t b; (b = nextBucket.fetch_add(1, std::memory_order_relaxed)) < buckets;) {
            const std::size_t from = bucketStart[b], size = bucketStart[b + 1] - from;
            const std::uint64_t* sorted =
                SortRun(spare + from, keys + from, size, lowBit, topShift, counts[t]);
            if (sorted != spare + from)
                std::memcpy(spare + from, sorted, size * sizeof *sorted);
        }
    });
    std::swap(keys, spare);
}
