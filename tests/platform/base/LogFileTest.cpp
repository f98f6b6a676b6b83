// The operation log: day file name, follow-on files at the line limit, the enable switch,
// whole lines from two threads.
#include <LogFile.h>

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <thread>

namespace {

QStringList Lines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QString Today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

TEST(LogFileTest, DayFileWithTimeStampedLines)
{
    QTemporaryDir dir;
    CLogFile log;
    EXPECT_EQ(log.Write("before Init"), 0);
    log.Init(dir.path() + QStringLiteral("/"), 0);
    log.SetTimeStamp(true);
    EXPECT_EQ(log.Write("Initialize App ..."), 1);
    EXPECT_EQ(log.CurrentFile(), dir.path() + QStringLiteral("/") + Today() + QStringLiteral(".log"));
    const QStringList lines = Lines(log.CurrentFile());
    ASSERT_EQ(lines.size(), 1);
    // "12/17/2026 09:05:31 : Initialize App ..."
    EXPECT_TRUE(QDateTime::fromString(lines[0].left(19), QStringLiteral("MM/dd/yyyy HH:mm:ss")).isValid())
        << lines[0].toStdString();
    EXPECT_EQ(lines[0].mid(19), QStringLiteral(" : Initialize App ..."));
}

TEST(LogFileTest, FourthLineGoesToTheFollowOnFileAtLimitThree)
{
    QTemporaryDir dir;
    {
        CLogFile log;
        log.Init(dir.path(), 3);
        for (int i = 1; i <= 4; ++i)
            log.Write("line %d", i);
    }
    const QString day = dir.path() + QStringLiteral("/") + Today();
    EXPECT_EQ(Lines(day + QStringLiteral(".log")), QStringList({"line 1", "line 2", "line 3"}));
    EXPECT_EQ(Lines(day + QStringLiteral("-1.log")), QStringList({"line 4"}));

    // A restart appends to the follow-on file, counting the line it holds.
    CLogFile again;
    again.Init(dir.path(), 3);
    EXPECT_EQ(again.CurrentFile(), day + QStringLiteral("-1.log"));
    again.Write("line 5");
    again.Write("line 6");
    again.Write("line 7");
    EXPECT_EQ(Lines(day + QStringLiteral("-1.log")).size(), 3);
    EXPECT_EQ(Lines(day + QStringLiteral("-2.log")), QStringList({"line 7"}));
}

TEST(LogFileTest, DisabledLogCreatesTheFileButWritesNothing)
{
    QTemporaryDir dir;
    CLogFile log;
    log.Init(dir.path(), 0);
    log.SetEnabled(0);
    EXPECT_EQ(log.Write("Initialize App ..."), 1);
    EXPECT_TRUE(QFile::exists(log.CurrentFile()));
    EXPECT_TRUE(Lines(log.CurrentFile()).isEmpty());
}

TEST(LogFileTest, MessageIsDataAndTwoThreadsWriteWholeLines)
{
    QTemporaryDir dir;
    CLogFile log;
    log.Init(dir.path(), 0);
    EXPECT_EQ(log.WriteLine("100% %s %n"), 1);
    auto writer = [&log](char c) {
        const std::string line(200, c);
        for (int i = 0; i < 300; ++i)
            log.WriteLine(line);
    };
    std::thread a(writer, 'a'), b(writer, 'b');
    a.join();
    b.join();
    const QStringList lines = Lines(log.CurrentFile());
    ASSERT_EQ(lines.size(), 601);
    EXPECT_EQ(lines[0], QStringLiteral("100% %s %n"));
    for (int i = 1; i < lines.size(); ++i)
        ASSERT_TRUE(lines[i] == QString(200, 'a') || lines[i] == QString(200, 'b')) << i;
}
