// The recent-file list: newest first, no duplicates, at most five, kept in the profile.
#include <TestApplication.h>

#include <RecentFileList.h>

#include <QSettings>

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

    QSettings profile(QSettings::IniFormat, QSettings::UserScope, "Tovel Technology", "lumora");
    list.WriteList(profile);
    CRecentFileList again(5);
    again.ReadList(profile);
    ASSERT_EQ(again.GetCount(), 5);
    EXPECT_EQ(again[0], "/jobs/4.lrj");
    EXPECT_EQ(profile.value("Recent File List/File1").toString(), "/jobs/4.lrj");
}
