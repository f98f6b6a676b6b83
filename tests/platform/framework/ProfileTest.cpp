// The program's profile: values round-trip, a failed write keeps the old file, and a profile
// written by QSettings (where it kept it) still reads.
#include <TestApplication.h>
#include <WriteFaults.h>

#include <Profile.h>
#include <RecentFileList.h>
#include <WinApp.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <functional>

namespace {

// These tests drive the application's profile calls and hold the results against the ini file on
// disk. The fixture sets the registry key and application name that lead to that file below a test
// folder, so writes through m_app and direct looks at the file meet at one path. One test writes
// and reads back, then starts a second application object on the same file. Another repeats the
// writes under injected faults, and the last reads a file that QSettings produced.
class ProfileTest : public ::testing::Test
{
protected:
    // Both names must be set before a test touches the profile, since they form the folder and
    // file name that ProfileFile expects.
    ProfileTest()
    {
        m_app.SetRegistryKey(QStringLiteral("Tovel Technology"));
        m_app.SetAppName(QStringLiteral("lumora"));
    }

    // Repeats the two names given in the constructor; change them together or the tests look at a
    // file the application does not write.
    QString ProfileFile() const
    {
        return m_folders.Path(QStringLiteral("profile/Tovel Technology/lumora.ini"));
    }
    // A file that is missing or cannot be opened gives an empty array, so a caller comparing
    // contents must first make sure there were some.
    QByteArray ProfileBytes() const
    {
        QFile f(ProfileFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Gives 261 bytes: the values 0 to 255, then 0, a, 1, a backslash and a quote. The zero byte
    // catches code that stops at a terminator, and the hex digits right after byte 255 catch an
    // escape that swallows the text behind it.
    static QByteArray EveryByte()
    {
        QByteArray bytes;
        for (int i = 0; i < 256; ++i)
            bytes += static_cast<char>(i);
        return bytes + "0a1\\\"";
    }

    // Declared before m_app, so the folders exist before the application object and outlive it.
    TestFolders m_folders;
    CWinApp m_app;
};

TEST_F(ProfileTest, ValuesRoundTripInTheFileQSettingsUsed)
{
    EXPECT_EQ(m_app.GetProfileInt("CurrentSettings", "UserLevel", 7), 7);
    EXPECT_EQ(m_app.GetProfileString("CurrentSettings", "Language", "none"), "none");
    // The prefilled value shows that a failed binary read leaves the caller's array untouched
    // instead of clearing it.
    QByteArray missing("kept");
    EXPECT_FALSE(m_app.GetProfileBinary("ControlBar", "State", missing));
    EXPECT_EQ(missing, "kept");

    // Quotes, semicolon, equals sign and comma can all carry meaning in an ini file, and the
    // umlaut needs an encoding that survives the trip.
    const QString text = QStringLiteral("Deutsch \"ä\" ; a=b, c");
    ASSERT_TRUE(m_app.WriteProfileInt("CurrentSettings", "UserLevel", -3));
    ASSERT_TRUE(m_app.WriteProfileString("CurrentSettings", "Language", text));
    ASSERT_TRUE(m_app.WriteProfileBinary("CurrentSettings", "Window Placement", EveryByte()));
    // An empty array is a stored value, not a missing one: the read below returns true and must
    // empty the array that still holds EveryByte.
    ASSERT_TRUE(m_app.WriteProfileBinary("ControlBar", "State", QByteArray()));
    ASSERT_TRUE(QFile::exists(ProfileFile()));

    EXPECT_EQ(m_app.GetProfileInt("CurrentSettings", "UserLevel", 7), -3);
    EXPECT_EQ(m_app.GetProfileString("CurrentSettings", "Language"), text);
    QByteArray bytes;
    ASSERT_TRUE(m_app.GetProfileBinary("CurrentSettings", "Window Placement", bytes));
    EXPECT_EQ(bytes, EveryByte());
    ASSERT_TRUE(m_app.GetProfileBinary("ControlBar", "State", bytes));
    EXPECT_TRUE(bytes.isEmpty());
    // Text that is no number reads as the default.
    EXPECT_EQ(m_app.GetProfileInt("CurrentSettings", "Language", 5), 5);

    m_app.LoadStdProfileSettings(4);
    m_app.AddToRecentFileList(QStringLiteral("/jobs/a b.lrj"));
    m_app.AddToRecentFileList(QStringLiteral("/jobs/ä.lrj"));
    // A second object stands for the next program start. The test makes no separate save call, so
    // the adds themselves must have reached the file.
    CWinApp restarted;
    restarted.SetRegistryKey(QStringLiteral("Tovel Technology"));
    restarted.SetAppName(QStringLiteral("lumora"));
    restarted.LoadStdProfileSettings(4);
    ASSERT_EQ(restarted.GetRecentFileList()->GetCount(), 2);
    EXPECT_EQ((*restarted.GetRecentFileList())[0], "/jobs/ä.lrj");
    EXPECT_EQ((*restarted.GetRecentFileList())[1], "/jobs/a b.lrj");
}

TEST_F(ProfileTest, FailedWriteKeepsTheOldProfileAndSaysSo)
{
    // One entry for each kind of write. The integer is 1 while the stored one is 2, so a write
    // that slipped through would show.
    const std::pair<const char*, std::function<bool(CWinApp&)>> writes[] = {
        {"int", [](CWinApp& a) { return a.WriteProfileInt("CurrentSettings", "UserLevel", 1); }},
        {"string", [](CWinApp& a) { return a.WriteProfileString("CurrentSettings", "Language", "English"); }},
        {"binary",
         [](CWinApp& a) {
             return a.WriteProfileBinary("CurrentSettings", "Window Placement", "\x01\x02\x03");
         }},
    };
    ASSERT_TRUE(m_app.WriteProfileInt("CurrentSettings", "UserLevel", 2));
    m_app.LoadStdProfileSettings(4);
    m_app.AddToRecentFileList(QStringLiteral("/jobs/old.lrj"));
    const QByteArray old = ProfileBytes();
    // Without this check a profile that was never written would compare equal to one that is still
    // missing.
    ASSERT_FALSE(old.isEmpty());

    for (const auto& c : kWriteFaults) {
        SCOPED_TRACE(c.name);
        {
            // The fault lasts only for this inner block, so the checks after it read the file
            // under normal conditions.
            ScopedWriteFault fault(c);
            for (const auto& [what, write] : writes)
                EXPECT_FALSE(write(m_app)) << what;
            m_app.AddToRecentFileList(QStringLiteral("/jobs/new.lrj"));
        }
        EXPECT_EQ(ProfileBytes(), old);
        // The application must also go on answering 2, not the 1 it was refused.
        EXPECT_EQ(m_app.GetProfileInt("CurrentSettings", "UserLevel", 0), 2);
        // A new list reads the file itself, because the application's own list was already handed
        // the new name.
        CRecentFileList list(4);
        list.ReadList(CProfile(ProfileFile()));
        EXPECT_EQ(list[0], "/jobs/old.lrj");
    }
}

TEST_F(ProfileTest, ReadsAProfileQSettingsWrote)
{
    {
        QDir().mkpath(QFileInfo(ProfileFile()).absolutePath());
        // The inner block ends the QSettings object before the application reads. QSettings
        // reports write errors only through status, hence the sync and the check at its end.
        QSettings old(ProfileFile(), QSettings::IniFormat);
        old.setValue("CurrentSettings/UserLevel", 1);
        old.setValue("CurrentSettings/Language", QString::fromUtf8("English"));
        old.setValue("CurrentSettings/Window Placement", EveryByte());
        // The literal is split because a and b are hex digits and would otherwise be taken into
        // the \x02 escape. The value is four bytes.
        old.setValue("ControlBar/State", QByteArray("\x01\x02"
                                                    "ab"));
        old.setValue("Recent File List/File1", QString::fromUtf8("/jobs/ä b, c.lrj"));
        old.sync();
        ASSERT_EQ(old.status(), QSettings::NoError);
    }
    EXPECT_EQ(m_app.GetProfileInt("CurrentSettings", "UserLevel", 7), 1);
    EXPECT_EQ(m_app.GetProfileString("CurrentSettings", "Language"), "English");
    QByteArray bytes;
    ASSERT_TRUE(m_app.GetProfileBinary("CurrentSettings", "Window Placement", bytes));
    EXPECT_EQ(bytes, EveryByte());
    ASSERT_TRUE(m_app.GetProfileBinary("ControlBar", "State", bytes));
    EXPECT_EQ(bytes, QByteArray("\x01\x02"
                                "ab"));
    m_app.LoadStdProfileSettings(4);
    ASSERT_EQ(m_app.GetRecentFileList()->GetCount(), 1);
    EXPECT_EQ((*m_app.GetRecentFileList())[0], QString::fromUtf8("/jobs/ä b, c.lrj"));

    // A value written now wins over the older entry.
    ASSERT_TRUE(m_app.WriteProfileBinary("CurrentSettings", "Window Placement", "new"));
    ASSERT_TRUE(m_app.GetProfileBinary("CurrentSettings", "Window Placement", bytes));
    EXPECT_EQ(bytes, "new");
}

} // namespace
