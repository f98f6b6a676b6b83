// The one ini store: Windows private-profile reading (';' comments, matching quotes stripped,
// case-blind names, first match wins), write-back defaults, untouched lines kept byte for byte,
// and atomic saves that keep the old file when they fail; numbers kept whole, ranges enforced.
#include "IniStore.h"
#include "LogFile.h"
#include <TempFolder.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>

#include <sys/resource.h>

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
    EXPECT_EQ(CIniStore::FormatFixed6(1e20), "100000000000000000000.000000");
    double v = 0;
    EXPECT_TRUE(CIniStore::ParseDoubleText(" 2.5 ", v));
    EXPECT_DOUBLE_EQ(v, 2.5);
    EXPECT_FALSE(CIniStore::ParseDoubleText("nan", v));
    EXPECT_FALSE(CIniStore::ParseDoubleText("2,5", v));
}

// Every form the two earlier readers took, what each gave, and what the one store gives now.
// "board" was the settings store of the simulated board and the device files ('#' lines were
// comments, quotes kept); "profile" was the private-profile reader of the program's own ini
// files (only ';' comments, matching quotes stripped). nullopt: the key is not found.
TEST(IniStore, ReadsEveryFormOfBothEarlierReadersByTheWindowsRule)
{
    using Value = std::optional<std::string>;
    const Value none;
    struct Case
    {
        const char* what;
        const char* file;
        const char* section;
        const char* key;
        Value board;
        Value profile;
        Value now;
    };
    const Case cases[] = {
        {"plain", "[S]\nk=v\n", "S", "k", "v", "v", "v"},
        {"';' comment", "[S]\n;k=1\n", "S", "k", none, none, none},
        {"indented ';' comment", "[S]\n  ; k=1\n", "S", "k", none, none, none},
        {"'#' line is a key", "[S]\n#k=1\n", "S", "#k", none, "1", "1"},
        {"'#' line hides nothing", "[S]\n# k=1\n", "S", "k", none, none, none},
        {"double quotes", "[S]\nk=\"a b\"\n", "S", "k", "\"a b\"", "a b", "a b"},
        {"single quotes", "[S]\nk='a b'\n", "S", "k", "'a b'", "a b", "a b"},
        {"blanks inside quotes", "[S]\nk=\" a \"\n", "S", "k", "\" a \"", " a ", " a "},
        {"empty quotes", "[S]\nk=\"\"\n", "S", "k", "\"\"", "", ""},
        {"quotes that differ", "[S]\nk=\"a'\n", "S", "k", "\"a'", "\"a'", "\"a'"},
        {"one quote", "[S]\nk=\"\n", "S", "k", "\"", "\"", "\""},
        {"quotes inside", "[S]\nk=a \"b\" c\n", "S", "k", "a \"b\" c", "a \"b\" c", "a \"b\" c"},
        {"blanks around key and value", "[S]\n  k  =  v w  \n", "S", "k", "v w", "v w", "v w"},
        {"tabs around key and value", "[S]\n\tk\t=\tv\t\n", "S", "k", "v", "v", "v"},
        {"blanks in the header", "[ S ]\nk=v\n", "S", "k", "v", "v", "v"},
        {"text after the header", "[S] x\nk=v\n", "S", "k", "v", "v", "v"},
        {"case of section and key", "[sEc]\nKeY=v\n", "SeC", "kEy", "v", "v", "v"},
        {"duplicate keys", "[S]\nk=1\nk=2\n", "S", "k", "1", "1", "1"},
        {"section twice", "[S]\na=1\n[T]\nk=0\n[S]\nk=2\n", "S", "k", "2", "2", "2"},
        {"missing section", "[T]\nk=1\n", "S", "k", none, none, none},
        {"key before any section", "k=1\n[S]\n", "S", "k", none, none, none},
        {"empty value", "[S]\nk=\n", "S", "k", "", "", ""},
        {"no '='", "[S]\nk\n", "S", "k", none, none, none},
        {"'=' in the value", "[S]\nk=x=y\n", "S", "k", "x=y", "x=y", "x=y"},
        {"';' after the value", "[S]\nk=1 ; note\n", "S", "k", "1 ; note", "1 ; note", "1 ; note"},
        {"CRLF lines", "[S]\r\nk=v \r\n", "S", "k", "v", "v", "v"},
        {"last line without its end", "[S]\nk=v", "S", "k", "v", "v", "v"},
        {"byte-order mark", "\xEF\xBB\xBF[S]\nk=v\n", "S", "k", none, "v", "v"},
        {"header without ']'", "[S]\n[T\nk=v\n", "S", "k", "v", "v", "v"},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        dir.Write("t.ini", c.file);
        const CIniStore ini(dir.File("t.ini"));
        std::string value;
        const Value read = ini.Find(c.section, c.key, value) ? Value(value) : none;
        EXPECT_EQ(read, c.now) << c.what;
    }
}

TEST(IniStore, AWriteChangesOneLineAndKeepsEveryOtherByteAndLineEnd)
{
    TempFolder dir;
    const std::string before =
        "\xEF\xBB\xBF; top\r\n[A]\r\n  x = 1 \r\n#note=1\r\nq=\"a b\"\r\n\r\n[B]\r\ny=2";
    dir.Write("a.ini", before);
    {
        CIniStore ini(dir.File("a.ini"));
        // Reading back what is there changes nothing, whatever its spelling.
        EXPECT_EQ(ini.ReadInt("a", "X", 0), 1);
        EXPECT_EQ(ini.ReadString("A", "q", ""), "a b");
        ASSERT_TRUE(ini.Save());
    }
    EXPECT_EQ(dir.Read("a.ini"), before);

    CIniStore ini(dir.File("a.ini"));
    ini.WriteInt("A", "X", 7);
    ini.Write("A", "z", "8");
    ini.Write("b", "w", "3");
    ini.Write("C", "v", "one line\nk=injected");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(dir.Read("a.ini"),
              "\xEF\xBB\xBF; top\r\n[A]\r\nX=7\r\n#note=1\r\nq=\"a b\"\r\nz=8\r\n\r\n[B]\r\ny=2\r\n"
              "w=3\r\n[C]\r\nv=one line\r\n");
}

TEST(IniStore, AFailedSaveKeepsTheOldFileAndLeavesNoTemporary)
{
    TempFolder dir;
    const auto entries = [&dir] {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
            ++n;
        return n;
    };

    // No folder to write into.
    CIniStore nowhere(dir.File("no/such/x.ini"));
    nowhere.Write("A", "b", "1");
    EXPECT_FALSE(nowhere.Save());

    // Not every byte reaches the disk: the file size limit cuts the write short.
    dir.Write("a.ini", "[A]\nb=1\n");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    CIniStore big(dir.File("a.ini"));
    big.Write("A", "b", std::string(1000, 'x'));
    const bool saved = big.Save();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(dir.Read("a.ini"), "[A]\nb=1\n");
    EXPECT_EQ(entries(), 1);

    // A file that cannot be read is not replaced by the few keys this store would hold.
    std::filesystem::create_directory(dir.File("d.ini"));
    CIniStore unreadable(dir.File("d.ini"));
    EXPECT_FALSE(unreadable.Readable());
    unreadable.Write("A", "b", "1");
    EXPECT_FALSE(unreadable.Save());
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("d.ini")));
    EXPECT_EQ(entries(), 2);
}

TEST(IniStore, AWriteThroughALinkReplacesTheFileItNames)
{
    TempFolder dir;
    dir.Write("real.ini", "[A]\nb=1\n");
    std::filesystem::create_symlink("real.ini", dir.File("link.ini"));
    CIniStore ini(dir.File("link.ini"));
    ini.Write("A", "b", "2");
    ASSERT_TRUE(ini.Save());
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.ini")));
    EXPECT_EQ(dir.Read("real.ini"), "[A]\nb=2\n");
}

TEST(IniStore, GbkBytesAndHugeNumbersAreKeptAndOutOfRangeValuesRefusedWithALogLine)
{
    TempFolder dir;
    // "; 设置" and "名=中文" in GBK: no UTF-8, kept as bytes whatever else is written.
    const std::string gbkComment = "; \xC9\xE8\xD6\xC3", gbkValue = "Name=\xD6\xD0\xCE\xC4";
    dir.Write("m.ini", gbkComment + "\n[SimBoard]\n" + gbkValue + "\nTimeScale=1e300\nDotNum=99\n");
    g_LogFile.Init(dir.Path(), 0);
    {
        CIniStore ini(dir.File("m.ini"));
        EXPECT_EQ(ini.ReadString("SimBoard", "Name", ""), "\xD6\xD0\xCE\xC4");
        EXPECT_EQ(ini.ReadDouble("SimBoard", "TimeScale", 1.0, 0.0, 1e308), 1e300);
        EXPECT_EQ(ini.ReadInt("SimBoard", "DotNum", 5, 1, 20), 5);
        ASSERT_TRUE(ini.Save());
    }
    const std::string after = dir.Read("m.ini");
    EXPECT_EQ(after.substr(0, gbkComment.size() + 12 + gbkValue.size()),
              gbkComment + "\n[SimBoard]\n" + gbkValue);
    EXPECT_NE(after.find("\nDotNum=5\n"), std::string::npos) << after;
    // The huge number is written as "%f" and reads back as the same double.
    const CIniStore reread(dir.File("m.ini"));
    std::string text;
    ASSERT_TRUE(reread.Find("SimBoard", "TimeScale", text));
    double value = 0;
    ASSERT_TRUE(CIniStore::ParseDoubleText(text, value));
    EXPECT_EQ(value, 1e300);
    const std::string log = std::filesystem::path(g_LogFile.CurrentFile()).filename().string();
    const std::string logText = dir.Read(log);
    g_LogFile.SetEnabled(0);
    EXPECT_NE(logText.find("[SimBoard] DotNum=99 is out of range; 5 is used."), std::string::npos) << logText;
}
