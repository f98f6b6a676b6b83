// Display unit: millimetres or inches, read from and written to the profile.
#include <TestApplication.h>

#include <DisplayUnit.h>

#include <IniProfile.h>
#include <QCoreApplication>

#include <gtest/gtest.h>

// The steps build on one another: each reads the unit left by the one before.
TEST(DisplayUnit, ConvertsAndPersists)
{
    TestFolders folders;
    // These two names form the profile path used below: the first is the folder, the second the
    // .ini file.
    QCoreApplication::setOrganizationName("Tovel Technology");
    QCoreApplication::setApplicationName("lumora");

    ReadRegeditUnit();
    EXPECT_EQ(GetUnit(), UNIT_MM);
    EXPECT_DOUBLE_EQ(MmToOthers(25.4), 25.4);

    SetUnit(UNIT_INCH);
    EXPECT_DOUBLE_EQ(MmToOthers(25.4), 1.0);
    EXPECT_DOUBLE_EQ(OthersToMm(2.0), 50.8);
    const QString profile = folders.Path("profile/Tovel Technology/lumora.ini");
    EXPECT_EQ(GetPrivateProfileString("CurrentSettings", "UnitMmInch", "", profile), "1");

    // Inch is still active here, so the millimetres expected after the re-read can only come from
    // the fallback for an unknown value.
    ASSERT_TRUE(WritePrivateProfileString("CurrentSettings", "UnitMmInch", "7", profile));
    ReadRegeditUnit();
    EXPECT_EQ(GetUnit(), UNIT_MM);
}
