// One instance at a time: a second holder is refused with EEXIST, and a killed holder frees the lock.
#include <TestApplication.h>

#include <SingleInstanceLock.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// Two lock objects with the same name compete, first within one process and then between a parent
// and its forked child. Acquire gives 0 on success and an errno value when refused.
TEST(SingleInstanceLock, SecondHolderIsRefusedUntilTheFirstReleases)
{
    TestFolders folders;
    CSingleInstanceLock first("TovelTechnology");
    CSingleInstanceLock second("TovelTechnology");
    EXPECT_TRUE(first.Path().startsWith(folders.Path("runtime")));
    ASSERT_EQ(first.Acquire(), 0);
    EXPECT_EQ(second.Acquire(), EEXIST);
    EXPECT_FALSE(second.IsHeld());
    first.Release();
    EXPECT_EQ(second.Acquire(), 0);
}

TEST(SingleInstanceLock, AHolderKilledWithSigkillLeavesNoLock)
{
    TestFolders folders;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CSingleInstanceLock held("TovelTechnology");
        // The result goes through the pipe, so the parent's read waits until the child has tried
        // the lock.
        const char ok = held.Acquire() == 0 ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        // The child must not return into the test runner; it holds the lock until killed, with no
        // destructor run.
        for (;;)
            pause();
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    CSingleInstanceLock mine("TovelTechnology");
    EXPECT_EQ(mine.Acquire(), EEXIST);
    kill(child, SIGKILL);
    // The signal alone does not mean the child is gone; waiting does.
    waitpid(child, nullptr, 0);
    EXPECT_EQ(mine.Acquire(), 0);
    close(ready[0]);
    close(ready[1]);
}
