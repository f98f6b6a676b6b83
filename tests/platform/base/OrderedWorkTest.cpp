// Runs formatted on several threads come out in item order, as one thread would give them; a
// refused write stops the work and an exception of a worker reaches the caller.
#include <OrderedWork.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

namespace {

void Format(std::string& out, std::size_t from, std::size_t to)
{
    out.clear();
    for (std::size_t i = from; i < to; ++i) {
        if (i % 97 == 0)
            std::this_thread::yield(); // runs finish out of order
        out += std::to_string(i) + ',';
    }
}

} // namespace

TEST(OrderedWork, RunsComeOutInOrder)
{
    const struct
    {
        std::size_t items, perRun;
        unsigned workers;
    } cases[] = {{0, 10, 4}, {1, 10, 4}, {10, 10, 4}, {10001, 7, 8}, {5000, 1, 3}, {3000, 100, 1}};
    for (const auto& c : cases) {
        std::string want, got;
        Format(want, 0, c.items);
        EXPECT_TRUE(
            FormatInOrder<std::string>(c.items, c.perRun, c.workers, Format, [&](const std::string& s) {
                got += s;
                return true;
            }));
        EXPECT_EQ(got, want) << c.items << " " << c.perRun;
    }
}

TEST(OrderedWork, ARefusedWriteStopsAndAFailedRunIsRethrown)
{
    int writes = 0;
    EXPECT_FALSE(
        FormatInOrder<std::string>(100000, 10, 4, Format, [&](const std::string&) { return ++writes < 3; }));
    EXPECT_EQ(writes, 3);

    const auto failing = [](std::string& out, std::size_t from, std::size_t to) {
        if (from >= 500)
            throw std::runtime_error("damaged");
        Format(out, from, to);
    };
    writes = 0;
    EXPECT_THROW(FormatInOrder<std::string>(100000, 10, 4, failing,
                                            [&](const std::string&) {
                                                ++writes;
                                                return true;
                                            }),
                 std::runtime_error);
    EXPECT_LE(writes, 50);
}
