// A block pool hands out distinct blocks of its size, takes back blocks freed on any thread
// (also from threads that ended) for later use, and keeps freed blocks poisoned under ASan.
#include "BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Pools live as long as the process and there are few of them: the tests share these.
CBlockPool& Pool80()
{
    static CBlockPool& pool = *new CBlockPool(80);
    return pool;
}

CBlockPool& Pool168()
{
    static CBlockPool& pool = *new CBlockPool(165); // rounded up to 168
    return pool;
}

TEST(BlockPool, GivesDistinctAlignedBlocksOfItsSizeAndReusesFreedOnes)
{
    CBlockPool& pool = Pool168();
    EXPECT_EQ(pool.BlockSize(), 168u);
    const std::size_t count = 3 * pool.BlocksPerChunk() + 7; // across chunks and batches
    std::vector<char*> blocks;
    for (std::size_t i = 0; i < count; ++i) {
        auto* b = static_cast<char*>(pool.Allocate());
        std::memset(b, static_cast<int>(i & 0xff), pool.BlockSize());
        blocks.push_back(b);
    }
    std::vector<char*> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(sorted[i]) % 8, 0u);
        if (i > 0) {
            EXPECT_GE(sorted[i] - sorted[i - 1], 168); // no two overlap
        }
    }
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(blocks[i][167], static_cast<char>(i & 0xff)) << "block " << i << " was overwritten";

    const std::size_t chunks = pool.ChunkCount();
    for (int round = 0; round < 3; ++round) {
        for (char* b : blocks)
            pool.Free(b);
        for (char*& b : blocks)
            b = static_cast<char*>(pool.Allocate());
    }
    EXPECT_EQ(pool.ChunkCount(), chunks) << "freed blocks are made again";
    for (char* b : blocks)
        pool.Free(b);
    pool.Free(nullptr);
}

TEST(BlockPool, BlocksFreedOnAThreadThatEndedAreMadeAgain)
{
    CBlockPool& pool = Pool80();
    const std::size_t count = 2 * pool.BlocksPerChunk();
    std::thread([&] {
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < count; ++i)
            blocks.push_back(pool.Allocate());
        // Fewer than a batch stay on this thread's own list until it ends.
        for (void* b : blocks)
            pool.Free(b);
    }).join();
    const std::size_t chunks = pool.ChunkCount();
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < count; ++i)
        blocks.push_back(pool.Allocate());
    EXPECT_EQ(pool.ChunkCount(), chunks);
    for (void* b : blocks)
        pool.Free(b);
}

// Eight threads make blocks, stamp them, and hand half of them to other threads to free: no
// block is ever given to two owners at once (the stamps stay), and the pool does not grow past
// what was live at most.
TEST(BlockPool, EightThreadsMakingAndFreeingAcrossThreadsNeverShareABlock)
{
    CBlockPool& pool = Pool80();
    constexpr int Threads = 8;
    constexpr int Rounds = 400;
    struct Stamp
    {
        void* self;
        std::uint64_t owner;
        std::uint64_t serial;
    };
    std::mutex exchangeMutex;
    std::deque<Stamp*> exchange;
    std::atomic<int> faults{0};
    auto check = [&](Stamp* s) {
        if (s->self != s)
            faults.fetch_add(1);
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 random(static_cast<unsigned>(t + 1));
            std::vector<Stamp*> own;
            std::uint64_t serial = 0;
            for (int round = 0; round < Rounds; ++round) {
                const int make = static_cast<int>(random() % 700);
                for (int i = 0; i < make; ++i) {
                    auto* s = static_cast<Stamp*>(pool.Allocate());
                    *s = Stamp{s, static_cast<std::uint64_t>(t), ++serial};
                    own.push_back(s);
                }
                std::shuffle(own.begin(), own.end(), random);
                const std::size_t keep = own.size() / 4;
                std::vector<Stamp*> others;
                {
                    std::lock_guard lock(exchangeMutex);
                    while (own.size() > keep) {
                        Stamp* s = own.back();
                        own.pop_back();
                        if (random() % 2 == 0) {
                            exchange.push_back(s);
                        } else {
                            check(s);
                            pool.Free(s);
                        }
                    }
                    for (int i = 0; i < 600 && !exchange.empty(); ++i) {
                        others.push_back(exchange.front());
                        exchange.pop_front();
                    }
                }
                for (Stamp* s : others) {
                    check(s);
                    pool.Free(s);
                }
                for (Stamp* s : own)
                    check(s);
            }
            for (Stamp* s : own) {
                check(s);
                pool.Free(s);
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (Stamp* s : exchange) {
        check(s);
        pool.Free(s);
    }
    EXPECT_EQ(faults.load(), 0);
    // At most 8 x 700 + the exchange were live at once; the lists the threads kept are bounded.
    EXPECT_LT(pool.ChunkCount() * pool.BlocksPerChunk(), 40000u);
}

TEST(BlockPool, ObjectsOfAnotherSizeThanTheirPoolsTakeHeapBlocks)
{
    struct Small
    {
        double a[3];
    };
    void* p = PooledNew<Small>(sizeof(Small) + 8); // a derived class's size
    PooledDelete<Small>(p, sizeof(Small) + 8);
    void* q = PooledNew<Small>(sizeof(Small));
    std::memset(q, 1, sizeof(Small));
    PooledDelete<Small>(q, sizeof(Small));
}

TEST(BlockPool, ObjectsTakeHeapBlocksInASanitizedProcessOnly)
{
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_FALSE(CBlockPool::ObjectsUsePools()); // the leak checker sees every object
#else
    EXPECT_TRUE(CBlockPool::ObjectsUsePools());
#endif
}

#if defined(__SANITIZE_ADDRESS__)
TEST(BlockPool, AFreedBlockIsPoisonedPastItsLinkUntilMadeAgain)
{
    CBlockPool& pool = Pool80();
    auto* b = static_cast<char*>(pool.Allocate());
    EXPECT_EQ(__asan_region_is_poisoned(b, 80), nullptr);
    pool.Free(b);
    EXPECT_FALSE(__asan_address_is_poisoned(b));
    EXPECT_TRUE(__asan_address_is_poisoned(b + 8));
    EXPECT_TRUE(__asan_address_is_poisoned(b + 79));
    auto* again = static_cast<char*>(pool.Allocate());
    EXPECT_EQ(again, b); // the thread's list gives its newest block first
    EXPECT_EQ(__asan_region_is_poisoned(again, 80), nullptr);
    pool.Free(again);
}
#endif

} // namespace
