// The recent-file list: newest first, no duplicates, at most five, kept in the profile.
#include <TestApplication.h>

#include <Profile.h>
#include <RecentFileList.h>

#include <gtest/gtest.h>

// Overfills a list of five, then passes it through a profile file into a fresh list, as a program
// restart would. The list that comes back is shortened and sent through the same file again, so
// the second pass meets the entries of the first.
TEST(RecentFileList, KeepsFiveNewestWithoutDuplicatesAcrossARestart)
{
    TestFolders folders;
    CRecentFileList list(5);
    for (int i = 1; i <= 6; ++i)
        list.Add(QStringLiteral("/jobs/%1.lrj").arg(i));
    // Six adds leave 6, 5, 4, 3, 2; adding 4 again moves it to the front, giving 4, 6, 5, 3, 2.
    list.Add(QStringLiteral("/jobs/4.lrj"));
    ASSERT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list[0], "/jobs/4.lrj");
    EXPECT_EQ(list[1], "/jobs/6.lrj");
    EXPECT_EQ(list[4], "/jobs/2.lrj");

    const QString path = folders.Path(QStringLiteral("lumora.ini"));
    const auto restart = [&](const CRecentFileList& written) {
        CProfile profile(path);
        written.WriteList(profile);
        EXPECT_TRUE(profile.Save());
        CRecentFileList read(5);
        read.ReadList(CProfile(path));
        return read;
    };
    CRecentFileList again = restart(list);
    ASSERT_EQ(again.GetCount(), 5);
    EXPECT_EQ(again[0], "/jobs/4.lrj");
    EXPECT_EQ(CProfile(path).GetString("Recent File List", "File1", {}), "/jobs/4.lrj");

    // A shorter list leaves no stale entries behind.
    again.Remove(4);
    // The last entry went first, while index 4 still existed; 6, 5, 3 remain.
    again.Remove(0);
    const CRecentFileList third = restart(again);
    ASSERT_EQ(third.GetCount(), 3);
    EXPECT_EQ(third[0], "/jobs/6.lrj");
}
