// Handing back the pages of a vector's storage past its size leaves its elements as they were,
// takes those pages out of memory, and the storage takes new elements again.
#include "HeapTuning.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

/// Resident pages among the whole pages of [begin, end).
std::size_t ResidentPages(const void* begin, const void* end)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t a = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(end) / page * page;
    if (b <= a)
        return 0;
    std::vector<unsigned char> in((b - a) / page);
    if (::mincore(reinterpret_cast<void*>(a), b - a, in.data()) != 0)
        return 0;
    std::size_t n = 0;
    for (unsigned char c : in)
        n += c & 1;
    return n;
}

} // namespace

TEST(HeapTuning, ReleaseUnusedCapacityHandsBackOnlyTheStoragePastTheSize)
{
    std::vector<std::uint64_t> v(4u << 20); // 32 MiB, every page written
    std::iota(v.begin(), v.end(), 0);
    v.resize(v.size() / 4);
    const std::uint64_t* tail = v.data() + v.size();
    const std::uint64_t* storageEnd = v.data() + v.capacity();
    ASSERT_GT(ResidentPages(tail, storageEnd), 1000u);

    ReleaseUnusedCapacity(v);
    EXPECT_LE(ResidentPages(tail, storageEnd), 1u);
    EXPECT_GT(ResidentPages(v.data(), tail), 1000u);
    for (std::size_t i = 0; i < v.size(); ++i)
        ASSERT_EQ(v[i], i);

    // The storage is still the vector's: it grows into it again without moving.
    const std::uint64_t* before = v.data();
    for (std::uint64_t i = v.size(); i < v.capacity(); ++i)
        v.push_back(i * 3);
    EXPECT_EQ(v.data(), before);
    EXPECT_EQ(v.back(), (v.capacity() - 1) * 3);
    EXPECT_EQ(v[v.size() / 4 - 1], v.size() / 4 - 1);
}

TEST(HeapTuning, ReleasePagesOfLessThanAPageIsNothing)
{
    std::vector<char> v(100, 'x');
    ReleasePages(v.data() + 10, v.data() + 90);
    EXPECT_EQ(std::string(v.begin(), v.end()), std::string(100, 'x'));
}
