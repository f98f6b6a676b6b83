#pragma once
// A least-significant-digit radix sort of 64-bit keys by a stretch of their bits, linear in
// the number of keys, its passes split over several threads for a large array (each thread
// counts the digits of its own range, then moves its range's keys to the places the counts of
// all ranges give). The result is that of a stable sort by those bits, whatever the split.

#include <cstddef>
#include <cstdint>

/// Sorts keys[0, n) by their bits [lowBit, highBit) (0 <= lowBit < highBit <= 64), ascending;
/// keys whose bits are equal keep their order. spare[0, n) is room for the passes: on return
/// `keys` points at the sorted keys and `spare` at the other array (the two may have been
/// swapped). With at least minPerThread keys a range, the passes run on up to maxThreads
/// threads.
void RadixSortBits(std::uint64_t*& keys, std::uint64_t*& spare, std::size_t n, int lowBit, int highBit,
                   std::size_t minPerThread, unsigned maxThreads);
