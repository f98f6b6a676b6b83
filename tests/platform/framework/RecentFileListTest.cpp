// The recent-file list: newest first, no duplicates, at most five, kept in the profile.
#include <TestApplication.h>

#include <Profile.h>
#include <RecentFileList.h>

#include <gtest/gtest.h>

TEST(RecentFileList, KeepsFiveNewestWithoutDuplicatesAcrossARestart)
{
    TestFolders folders;
    CRecentFileList list(5);
    for (int i = 1; i <= 6; ++i)
        list.Add(QStringLiteral("/jobs/%1.lrj").arg(i));
    list.Add(QStringLiteral("/jobs/4.lrj"));
    ASSERT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list[0], "/jobs/4.lrj");
    EXPECT_EQ(list[1], "/jobs/6.lrj");
    EXPECT_EQ(list[4], "/jobs/2.lrj");

    const QString path = folders.Path(QStringLiteral("lumora.ini"));
    CProfile profile(path);
    list.WriteList(profile);
    ASSERT_TRUE(profile.Save());
    CRecentFileList again(5);
    again.ReadList(CProfile(path));
    ASSERT_EQ(again.GetCount(), 5);
    EXPECT_EQ(again[0], "/jobs/4.lrj");
    EXPECT_EQ(CProfile(path).GetString("Recent File List", "File1", {}), "/jobs/4.lrj");

    // A shorter list leaves no stale entries behind.
    again.Remove(4);
    again.Remove(0);
    CProfile shorter(path);
    again.WriteList(shorter);
    ASSERT_TRUE(shorter.Save());
    CRecentFileList third(5);
    third.ReadList(CProfile(path));
    ASSERT_EQ(third.GetCount(), 3);
    EXPECT_EQ(third[0], "/jobs/6.lrj");
}
