// The log switches the engine's threads follow: a copy in force, replaced whole while they read.
#include <engine/EngineLog.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(EngineLogSwitches, ThreadsReadACopyThatIsReplacedWhole)
{
    std::vector<int> mine{0, 0, 1};
    SetEngineLogSwitches(mine);
    mine.assign(100, 0); // the application's own vector changes: the copy in force does not
    EXPECT_TRUE(EngineLogKindOn(3));
    EXPECT_FALSE(EngineLogKindOn(4)) << "a kind beyond the switches is off";
    EXPECT_FALSE(EngineLogKindOn(0));

    // A listen thread reads while the log dialog's OK replaces the switches; the sizes make
    // every replacement a new allocation, so a read of a freed set shows in a sanitizer build.
    std::atomic<bool> done{false};
    std::atomic<long> reads{0};
    std::thread reader([&] {
        while (!done) {
            EngineLogKindOn(1);
            EngineLogKindOn(64);
            ++reads;
        }
    });
    for (int i = 0; i < 2000 || reads < 100; ++i)
        SetEngineLogSwitches(std::vector<int>(i % 2 ? 64 : 1, 1));
    done = true;
    reader.join();
    SetEngineLogSwitches(std::vector<int>(64, 1));
    EXPECT_TRUE(EngineLogKindOn(64));
    SetEngineLogSwitches({});
    EXPECT_FALSE(EngineLogKindOn(1));
}
