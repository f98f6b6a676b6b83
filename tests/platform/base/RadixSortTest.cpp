// The radix sort of keys by a stretch of their bits gives what a stable sort by those bits gives,
// on one thread or several, for sizes around its bucket and thread limits and for keys that
// share their high bits.
#include <RadixSort.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

std::vector<std::uint64_t> StableByBits(std::vector<std::uint64_t> keys, int lowBit, int highBit)
{
    const std::uint64_t mask =
        highBit - lowBit >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (highBit - lowBit)) - 1;
    std::stable_sort(keys.begin(), keys.end(), [&](std::uint64_t a, std::uint64_t b) {
        return ((a >> lowBit) & mask) < ((b >> lowBit) & mask);
    });
    return keys;
}

} // namespace

TEST(RadixSort, GivesTheStableSortByTheBits)
{
    std::mt19937_64 rng(5);
    const struct
    {
        const char* what;
        std::uint64_t fixed; ///< bits every key shares
        std::uint64_t free;  ///< bits drawn at random
    } kinds[] = {
        {"random", 0, ~std::uint64_t{0}},
        {"equal high bytes", 0xabcdef0000000000ull, 0x000000ffffffffffull},
        {"a few values", 0x1200000000000000ull, 0x0003000000000007ull},
        {"all equal", 0x5555555555555555ull, 0},
    };
    const struct
    {
        int lowBit, highBit;
    } stretches[] = {{32, 64}, {0, 64}, {3, 29}};
    // Sizes around the insertion limit, one bucket, several buckets, and several threads.
    for (std::size_t n : {0u, 1u, 2u, 64u, 65u, 4095u, 4096u, 9000u, 200000u}) {
        for (const auto& kind : kinds) {
            std::vector<std::uint64_t> keys(n);
            for (std::size_t k = 0; k < n; ++k)
                keys[k] = kind.fixed | (rng() & kind.free);
            for (const auto& s : stretches) {
                for (std::size_t perThread : {std::size_t{65536}, std::size_t{1000}}) {
                    std::vector<std::uint64_t> a = keys, b(n);
                    std::uint64_t* sorted = a.data();
                    std::uint64_t* room = b.data();
                    RadixSortBits(sorted, room, n, s.lowBit, s.highBit, perThread, 8);
                    ASSERT_TRUE((sorted == a.data() && room == b.data()) ||
                                (sorted == b.data() && room == a.data()));
                    EXPECT_EQ(std::vector<std::uint64_t>(sorted, sorted + n),
                              StableByBits(keys, s.lowBit, s.highBit))
                        << kind.what << " n " << n << " bits " << s.lowBit << ".." << s.highBit
                        << " per thread " << perThread;
                }
            }
        }
    }
}
