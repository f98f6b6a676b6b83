// The usable processor count follows the CPU affinity, not the machine's processor count.
#include <CpuCount.h>

#include <gtest/gtest.h>

#include <sched.h>

TEST(CpuCount, FollowsTheAffinity)
{
    cpu_set_t before;
    CPU_ZERO(&before);
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(UsableCpuCount(), static_cast<unsigned>(CPU_COUNT(&before)));
    int first = 0;
    while (!CPU_ISSET(first, &before))
        ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const unsigned pinned = UsableCpuCount();
    sched_setaffinity(0, sizeof before, &before);
    EXPECT_EQ(pinned, 1u);
}
