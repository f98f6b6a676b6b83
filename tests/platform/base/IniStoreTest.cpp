// The ini store reads with defaults, writes missing keys back, and keeps what it does not know.
#include "IniStore.h"
#include <TempFolder.h>

#include <gtest/gtest.h>

TEST(IniStore, MissingKeysAreWrittenBackWithTheirDefaults)
{
    TempFolder dir;
    {
        CIniStore ini(dir.File("a.ini"));
        EXPECT_EQ(ini.ReadInt("Sec", "Count", 7), 7);
        EXPECT_DOUBLE_EQ(ini.ReadDouble("Sec", "Scale", 1.5), 1.5);
        EXPECT_EQ(ini.ReadString("Other", "Name", "x y"), "x y");
        ASSERT_TRUE(ini.Save());
    }
    EXPECT_EQ(dir.Read("a.ini"), "[Sec]\nCount=7\nScale=1.500000\n[Other]\nName=x y\n");
}

TEST(IniStore, ReadsCaseInsensitivelyAndKeepsForeignLines)
{
    TempFolder dir;
    dir.Write("a.ini", "; comment\n[sec]\n  COUNT = 12 \nbad=abc\n\n[Next]\nk=1\n");
    CIniStore ini(dir.File("a.ini"));
    EXPECT_EQ(ini.ReadInt("Sec", "Count", 0), 12);
    // Text that is no number gives the default, which is written back.
    EXPECT_EQ(ini.ReadInt("SEC", "bad", 3), 3);
    ini.WriteInt("Sec", "added", 5);
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(dir.Read("a.ini"), "; comment\n[sec]\n  COUNT = 12 \nbad=3\nadded=5\n\n[Next]\nk=1\n");
}

TEST(IniStore, DoublesAreLocaleFreeSixDecimals)
{
    EXPECT_EQ(CIniStore::FormatFixed6(30.0), "30.000000");
    EXPECT_EQ(CIniStore::FormatFixed6(-0.1234567), "-0.123457");
    double v = 0;
    EXPECT_TRUE(CIniStore::ParseDoubleText(" 2.5 ", v));
    EXPECT_DOUBLE_EQ(v, 2.5);
    EXPECT_FALSE(CIniStore::ParseDoubleText("nan", v));
    EXPECT_FALSE(CIniStore::ParseDoubleText("2,5", v));
}
