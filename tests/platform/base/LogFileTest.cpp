// The operation log: day file name, follow-on files at the line limit, the enable switch,
// whole lines from two threads.
#include <LogFile.h>
#include <TempFolder.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& path)
{
    // Binary mode keeps the bytes as they are; getline drops each '\n' but would still return a
    // last line that has none. A missing or empty file gives an empty list.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    return text;
}

/// "12/17/2026 09:05:31": month, day, year, hours, minutes, seconds.
bool IsTimeStamp(const std::string& text)
{
    std::tm t{};
    std::istringstream in(text);
    in >> std::get_time(&t, "%m/%d/%Y %H:%M:%S");
    // get_time also takes fields without their leading zeros, so the length is checked too: 10 for
    // the date, 1 blank and 8 for the time make 19. The peek refuses text left over after the
    // seconds.
    return text.size() == 19 && !in.fail() && in.peek() == std::char_traits<char>::eof();
}

} // namespace

TEST(LogFileTest, DayFileWithTimeStampedLines)
{
    TempFolder dir;
    CLogFile log;
    EXPECT_EQ(log.Write("before Init"), 0);
    log.Init(dir.Path(), 0);
    log.SetTimeStamp(true);
    EXPECT_EQ(log.Write("Initialize App ..."), 1);
    // Path() ends with its separator, so the day's name can be appended directly.
    EXPECT_EQ(log.CurrentFile(), dir.Path() + Today() + ".log");
    const std::vector<std::string> lines = Lines(log.CurrentFile());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(IsTimeStamp(lines[0].substr(0, 19))) << lines[0];
    EXPECT_EQ(lines[0].substr(19), " : Initialize App ...");
}

TEST(LogFileTest, FourthLineGoesToTheFollowOnFileAtLimitThree)
{
    TempFolder dir;
    {
        // The scope ends this log before its files are read, so the second log below can learn the
        // line count only from disk.
        CLogFile log;
        log.Init(dir.File(""), 3);
        for (int i = 1; i <= 4; ++i)
            log.Write("line %d", i);
    }
    const std::string day = dir.File(Today());
    using Text = std::vector<std::string>;
    EXPECT_EQ(Lines(day + ".log"), Text({"line 1", "line 2", "line 3"}));
    EXPECT_EQ(Lines(day + "-1.log"), Text({"line 4"}));

    // A restart appends to the follow-on file, counting the line it holds; the folder may come
    // without its trailing separator.
    CLogFile again;
    std::string folder = dir.Path();
    folder.pop_back();
    again.Init(folder, 3);
    EXPECT_EQ(again.CurrentFile(), day + "-1.log");
    again.Write("line 5");
    again.Write("line 6");
    again.Write("line 7");
    EXPECT_EQ(Lines(day + "-1.log").size(), 3u);
    EXPECT_EQ(Lines(day + "-2.log"), Text({"line 7"}));
}

TEST(LogFileTest, DisabledLogCreatesTheFileButWritesNothing)
{
    TempFolder dir;
    CLogFile log;
    log.Init(dir.Path(), 0);
    log.SetEnabled(0);
    // The result is 1 although nothing is written, so a caller can't take it as proof that the
    // text is in the file.
    EXPECT_EQ(log.Write("Initialize App ..."), 1);
    EXPECT_TRUE(std::filesystem::exists(log.CurrentFile()));
    EXPECT_TRUE(Lines(log.CurrentFile()).empty());
}

TEST(LogFileTest, MessageIsDataAndTwoThreadsWriteWholeLines)
{
    TempFolder dir;
    CLogFile log;
    log.Init(dir.Path(), 0);
    // Write formats its text, as "line %d" above shows; WriteLine must not, since "%s" and "%n"
    // would then look for arguments that nobody passed.
    EXPECT_EQ(log.WriteLine("100% %s %n"), 1);
    auto writer = [&log](char c) {
        // One repeated letter per thread makes a torn or mixed line visible, as it would equal
        // neither full string.
        const std::string line(200, c);
        for (int i = 0; i < 300; ++i)
            log.WriteLine(line);
    };
    std::thread a(writer, 'a'), b(writer, 'b');
    a.join();
    b.join();
    const std::vector<std::string> lines = Lines(log.CurrentFile());
    // The first line plus 300 from each of the two threads.
    ASSERT_EQ(lines.size(), 601u);
    EXPECT_EQ(lines[0], "100% %s %n");
    // Starts after the percent line; the order in which the threads' lines alternate is left open.
    for (std::size_t i = 1; i < lines.size(); ++i)
        ASSERT_TRUE(lines[i] == std::string(200, 'a') || lines[i] == std::string(200, 'b')) << i;
}

TEST(LogFileTest, ModuleTitleAndDirectoryOfAPath)
{
    struct Case
    {
        const char* path;
        const char* title;
        const char* directory;
    };
    // The title loses the folder and the extension, with either kind of slash; a leading dot
    // starts no extension, and a path without a separator has an empty directory.
    const Case cases[] = {
        {"/opt/lumora/Lumora.exe", "Lumora", "/opt/lumora"},
        {"C:\\Program Files\\Lumora.exe", "Lumora", "C:\\Program Files"},
        {"/opt/.hidden", ".hidden", "/opt"},
        {"plain", "plain", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLogFile::GetModuleTitle(c.path), c.title) << c.path;
        EXPECT_EQ(CLogFile::GetModuleDirectory(c.path), c.directory) << c.path;
    }
}
