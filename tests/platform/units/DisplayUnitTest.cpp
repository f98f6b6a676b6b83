// Display unit: millimetres or inches, read from and written to the profile.
#include <TestApplication.h>

#include <DisplayUnit.h>

#include <QCoreApplication>
#include <QSettings>

#include <gtest/gtest.h>

TEST(DisplayUnit, ConvertsAndPersists)
{
    TestFolders folders;
    QCoreApplication::setOrganizationName("Tovel Technology");
    QCoreApplication::setApplicationName("lumora");
    QSettings::setDefaultFormat(QSettings::IniFormat);

    ReadRegeditUnit();
    EXPECT_EQ(GetUnit(), UNIT_MM);
    EXPECT_DOUBLE_EQ(MmToOthers(25.4), 25.4);

    SetUnit(UNIT_INCH);
    EXPECT_DOUBLE_EQ(MmToOthers(25.4), 1.0);
    EXPECT_DOUBLE_EQ(OthersToMm(2.0), 50.8);
    EXPECT_EQ(QSettings().value("CurrentSettings/UnitMmInch").toInt(), 1);

    QSettings().setValue("CurrentSettings/UnitMmInch", 7);
    ReadRegeditUnit();
    EXPECT_EQ(GetUnit(), UNIT_MM);
}
