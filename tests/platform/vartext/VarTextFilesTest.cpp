// Data files of variable items: text in UTF-8, UTF-16 or GB18030 (else refused naming the
// line), only regular files of at most 64 MiB, relative to the job's folder, read once per run;
// .xls sheets and cells through FreeXL; the date-format list.

#include "VarTextTestSupport.h"

#include <VarTextFiles.h>
#include <VarTextSources.h>

#include <VX_FileText.h>

#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace VarTextFiles;

namespace {

TEST(VarTextFiles, DecodesTheEncodingsAndNamesABadLine)
{
    QStringEncoder gb("GB18030");
    // GB18030 text carries no mark, so the decoder has to tell it from UTF-8 by the bytes alone.
    const QByteArray chinese = gb.encode(QString::fromUtf8("批次一\r\n批次二\n"));
    QStringEncoder le(QStringEncoder::Utf16LE);
    struct Case
    {
        const char* what;
        QByteArray bytes;
        QStringList lines; ///< empty: refused
    } cases[] = {
        {"utf8", "a\nb\n", {"a", "b"}},
        {"utf8 bom", "\xEF\xBB\xBF\xE4\xB8\x80\r\nx", {QString::fromUtf8("一"), "x"}},
        {"utf16le bom", QByteArray("\xFF\xFE", 2) + le.encode(QStringLiteral("p\r\nq")), {"p", "q"}},
        {"gb18030", chinese, {QString::fromUtf8("批次一"), QString::fromUtf8("批次二")}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        QString error;
        const auto text = DecodeText(c.bytes, &error);
        // Each row must decode, the empty file too: it yields a text with no lines rather than an
        // error.
        ASSERT_TRUE(text) << c.what << error.toStdString();
        QString body = *text;
        // A leading byte order mark may survive decoding; left in, it would become part of the
        // first line and spoil the comparison.
        if (body.startsWith(QChar(0xFEFF)))
            body.remove(0, 1);
        // A final line end adds no empty line, so "a\nb\n" gives two, while an unterminated last
        // line such as "x" still counts.
        EXPECT_EQ(SplitLines(body), c.lines) << c.what;
    }
    QString error;
    EXPECT_FALSE(DecodeText(QByteArray("ok\nok\n\x80\xFF\xFE\n"), &error));
    EXPECT_TRUE(error.contains("line 3")) << error.toStdString();
}

TEST(VarTextFiles, OnlyRegularFilesWithinTheLimit)
{
    QTemporaryDir dir;
    QFile big(dir.filePath("big.txt"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Growing the file by resize gives a size one byte over the limit without writing the data.
    ASSERT_TRUE(big.resize(kMaxFileSize + 1));
    big.close();
    const QString fine = WriteFile(dir, "fine.txt", "x");
    // /dev/zero has no end, so it must be refused by its kind before any attempt to read it
    // through.
    for (const QString& path :
         {QStringLiteral("/dev/zero"), dir.path(), dir.filePath("missing.txt"), big.fileName()}) {
        QString error;
        EXPECT_FALSE(ReadDataFile(path, &error)) << path.toStdString();
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
    }
    // Callers that need no message may pass null for the error.
    EXPECT_EQ(ReadDataFile(fine, nullptr), QByteArray("x"));
}

TEST(VarTextFiles, SourcesReadRelativeFilesOncePerRun)
{
    QTemporaryDir dir;
    WriteFile(dir, "serials.txt", "one\ntwo\n");
    CVarTextSources sources;
    sources.SetJobFolder(dir.path());
    tagFileTextData data;
    data.m_fileName = "serials.txt";
    // Lines count from 1, so 2 is "two".
    data.m_line = 2;
    QString text, error;
    ASSERT_EQ(sources.ReadFileItem(data, text, error), VX_ContentSources::FileRead::Ok)
        << error.toStdString();
    EXPECT_EQ(text, "two");
    WriteFile(dir, "serials.txt", "changed\n"); // read once per run
    data.m_line = 1;
    sources.ReadFileItem(data, text, error);
    EXPECT_EQ(text, "one");
    // The copy kept for this run has two lines. Asking beyond them is PastEnd, which callers can
    // tell from a file that failed.
    data.m_line = 3;
    EXPECT_EQ(sources.ReadFileItem(data, text, error), VX_ContentSources::FileRead::PastEnd);
    // Ending the run drops the kept copy, so the next read sees the changed file.
    sources.EndRun();
    data.m_line = 1;
    // The whole file comes back as it is, with its line end.
    data.m_wholeFile = 1;
    sources.ReadFileItem(data, text, error);
    EXPECT_EQ(text, "changed\n");
    data.m_fileName = "/dev/zero";
    EXPECT_EQ(sources.ReadFileItem(data, text, error), VX_ContentSources::FileRead::Failed);
}

TEST(VarTextFiles, WorkbookSheetsAndCells)
{
    const QString path = LUMORA_VARTEXT_DATA "/sheets.xls";
    EXPECT_EQ(GetSheetsName(path), QStringList({"Codes", QString::fromUtf8("批次"), "Empty"}));
    CVarTextSources sources;
    tagFileTextData data;
    data.m_fileKind = 1;
    data.m_fileName = path;
    struct Case
    {
        // Sheets count from 0, rows and columns from 1. An absent cell in an existing row, such as
        // column 9, reads as empty text, but a row after the last one is PastEnd; so is row 1 of
        // the empty sheet 2. Sheet 3 does not exist and fails.
        int sheet, row, column;
        VX_ContentSources::FileRead read;
        // Numbers come as short text: a whole number has no decimal point, and a very small one
        // uses an exponent.
        QString text;
    } cases[] = {
        {0, 1, 1, VX_ContentSources::FileRead::Ok, "A-100"},
        {0, 2, 2, VX_ContentSources::FileRead::Ok, "2.5"},
        {0, 3, 2, VX_ContentSources::FileRead::Ok, "1e-07"},
        {0, 1, 2, VX_ContentSources::FileRead::Ok, "1"},
        {0, 1, 9, VX_ContentSources::FileRead::Ok, ""},
        {0, 4, 1, VX_ContentSources::FileRead::PastEnd, ""},
        {1, 1, 1, VX_ContentSources::FileRead::Ok, QString::fromUtf8("第一")},
        {1, 2, 3, VX_ContentSources::FileRead::Ok, "42"},
        {2, 1, 1, VX_ContentSources::FileRead::PastEnd, ""},
        {3, 1, 1, VX_ContentSources::FileRead::Failed, ""},
    };
    for (const Case& c : cases) {
        data.m_sheetIndex = c.sheet;
        data.m_line = c.row;
        data.m_column = c.column;
        QString text, error;
        EXPECT_EQ(sources.ReadFileItem(data, text, error), c.read) << c.sheet << c.row << c.column;
        if (c.read == VX_ContentSources::FileRead::Ok) {
            EXPECT_EQ(text, c.text);
        }
    }
    QTemporaryDir dir;
    EXPECT_TRUE(GetSheetsName(WriteFile(dir, "fake.xls", "not a workbook")).isEmpty());
}

TEST(VarTextFiles, DateFormatsUpToAThousandLines)
{
    QTemporaryDir dir;
    QByteArray many;
    // All 1005 lines differ, so the shorter list can only come from the limit and not from dropped
    // duplicates.
    for (int i = 0; i < 1005; ++i)
        many += "%Y" + QByteArray::number(i) + "\n";
    EXPECT_EQ(ReadDateFormats(WriteFile(dir, "DateTextFormat.txt", many)).size(), kMaxDateFormats);
    // A missing file gives an empty list, not an error.
    EXPECT_TRUE(ReadDateFormats(dir.filePath("none.txt")).isEmpty());
}

} // namespace
