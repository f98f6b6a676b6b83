// The private-profile calls on QString over the ini store: case-blind lookup, defaults,
// in-place writes, write-back readers, UTF-8 text.
#include <IniProfile.h>
#include <TempFolder.h>

#include <gtest/gtest.h>

namespace {

// The fixture ties every test to one ini file in a temporary folder. Tests put raw text there, run
// the profile calls on its path and, where writing matters, compare the whole file text, so a
// moved line or lost comment fails as well as a wrong value.
class IniProfileTest : public ::testing::Test
{
protected:
    QString file() const { return path("Setting.ini"); }
    QString path(const char* name) const { return QString::fromStdString(folder.File(name)); }
    QString contents() const { return QString::fromStdString(folder.Read("Setting.ini")); }
    void write(const char* text) const { folder.Write("Setting.ini", text); }
    TempFolder folder;
};

} // namespace

TEST_F(IniProfileTest, ReadsLikeThePrivateProfileCalls)
{
    // Mixes a comment, CRLF line ends, spaces around key and value, and a quoted value; the
    // expected results carry neither the outer spaces nor the quotes.
    write("; comment\r\n[Log Setting]\r\n  EnLog = 1 \r\nPath=\"C:/a "
          "b/\"\r\nText=x=y\r\n[Other]\r\nEnLog=5\r\n");
    EXPECT_EQ(GetPrivateProfileInt("log setting", "ENLOG", 9, file()), 1);
    EXPECT_EQ(GetPrivateProfileString("Log Setting", "Path", "", file()), "C:/a b/");
    // The first equals sign ends the key and later ones belong to the value.
    EXPECT_EQ(GetPrivateProfileString("Log Setting", "Text", "", file()), "x=y");
    EXPECT_EQ(GetPrivateProfileInt("Other", "EnLog", 9, file()), 5);
    EXPECT_EQ(GetPrivateProfileInt("Log Setting", "Missing", 9, file()), 9);
    EXPECT_EQ(GetPrivateProfileString("Nowhere", "EnLog", "dflt", file()), "dflt");
    EXPECT_EQ(GetPrivateProfileInt("A", "B", 3, path("none.ini")), 3);
}

TEST_F(IniProfileTest, WriteReplacesInPlaceAndKeepsEverythingElse)
{
    write("; keep me\n[A]\nx=1\n\n[B]\ny=2\n");
    // Section and key match without regard to case, but the line takes the caller's spelling: x=1
    // becomes X=7.
    ASSERT_TRUE(WritePrivateProfileString("a", "X", "7", file()));
    // A new key goes after the section's last entry, ahead of the blank line before [B].
    ASSERT_TRUE(WritePrivateProfileString("A", "z", "8", file()));
    ASSERT_TRUE(WritePrivateProfileString("C", "w", "中文", file()));
    EXPECT_EQ(contents(), QString("; keep me\n[A]\nX=7\nz=8\n\n[B]\ny=2\n[C]\nw=中文\n"));
}

TEST_F(IniProfileTest, WriteBackReadersFillMissingKeysWithDefaults)
{
    write("[OptimizeBitmap]\nDotNum=3\n");
    // A stored value wins over the default, 3 rather than 5, and its line stays as it was.
    EXPECT_EQ(GetIniIntWriteBack("OptimizeBitmap", "DotNum", 5, file()), 3);
    EXPECT_EQ(GetIniIntWriteBack("OptimizeBitmap", "EnJustifyFull", 1, file()), 1);
    // The default is written with six decimals, so the file gets 100.000000, and the missing
    // section is added at the end.
    EXPECT_DOUBLE_EQ(GetIniDoubleWriteBack("3D_SETTTING", "zHeight", 100.0, file()), 100.0);
    EXPECT_EQ(GetIniStringWriteBack("S", "Name", "abc", file()), "abc");
    EXPECT_EQ(contents(), QString("[OptimizeBitmap]\nDotNum=3\nEnJustifyFull=1\n[3D_SETTTING]\nzHeight=100."
                                  "000000\n[S]\nName=abc\n"));
}

TEST_F(IniProfileTest, UnwritableFileStillGivesTheValue)
{
    // The parent folders do not exist, so the write fails; the reader still returns its default.
    const QString missingFolder = path("no/such/folder/x.ini");
    EXPECT_FALSE(WritePrivateProfileString("A", "b", "1", missingFolder));
    EXPECT_EQ(GetIniIntWriteBack("A", "b", 4, missingFolder), 4);
}
