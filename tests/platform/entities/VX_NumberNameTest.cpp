// A number's name reads as QString::number gives it, on any thread, and stays so through copies
// and changes of the copies.
#include "VX_NumberName.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

TEST(VX_NumberName, ReadsAsTheNumber)
{
    // Most values sit on either side of a step: a new decimal digit (9 and 10, 9999 and 10000) or
    // a power of two (4095 and 4096, 67108863 and 67108864). The last is the largest 32-bit value.
    for (std::uint32_t n : {0u, 1u, 9u, 10u, 4095u, 4096u, 9999u, 10000u, 99999u, 100000u, 999999u, 1000000u,
                            1048575u, 1048576u, 9999999u, 10000000u, 67108863u, 67108864u, 4294967295u}) {
        const QString name = VX_NumberName(n);
        EXPECT_EQ(name, QString::number(n)) << n;
        EXPECT_EQ(name.size(), QString::number(n).size()) << n;
        EXPECT_EQ(name.toStdString(), std::to_string(n)) << n;
        bool number = false;
        EXPECT_EQ(name.toUInt(&number), n);
        EXPECT_TRUE(number);
    }
}

TEST(VX_NumberName, ACopyChangedLeavesTheNameOfTheNumber)
{
    QString copy = VX_NumberName(123456);
    // The append and the write through [] must detach the copy. If either reached shared
    // characters, the next request for 123456 would read differently.
    copy.append(QStringLiteral("x"));
    copy[0] = QLatin1Char('9');
    EXPECT_EQ(copy, QStringLiteral("923456x"));
    EXPECT_EQ(VX_NumberName(123456), QStringLiteral("123456"));
    EXPECT_EQ(VX_NumberName(123457), QStringLiteral("123457"));
}

TEST(VX_NumberName, ThreadsAskingForTheSameNewRangesAllReadTheirNumbers)
{
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            // Every thread walks the same ranges, starting at different places.
            for (std::uint32_t i = 0; i < 200000; ++i) {
                // 7919 shares no factor with 200000, so each thread meets every number of the
                // range once, and the product stays below 2^32. Thread 1 starts at 20025000.
                const std::uint32_t n =
                    20000000u + (i * 7919u + static_cast<std::uint32_t>(t) * 25000u) % 200000u;
                if (VX_NumberName(n) != QString::number(n))
                    wrong.fetch_add(1);
            }
        });
    // The threads hold a reference to the counter, so it is read only after all have ended.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
