// Workbooks are read by a process of their own: whatever the reader does (crash, hang, fail,
// say too much, break the reply's form, be missing) or the workbook is (damaged), the program
// gets "cannot be read" with the file named; the path reaches the reader untouched by any shell.

#include "VarTextTestSupport.h"

#include <VarTextFiles.h>
#include <VarTextSources.h>
#include <XlsOutput.h>

#include <VX_FileText.h>

#include <gtest/gtest.h>

using namespace VarTextFiles;

namespace {

const QString kSheets = QStringLiteral(LUMORA_VARTEXT_DATA "/sheets.xls");

/// Points LUMORA_XLS_READER at another program while it lives.
class ReaderOverride
{
public:
    // The old value is saved in the initialiser, before the body overwrites the variable.
    explicit ReaderOverride(const QString& path) : m_old(qgetenv("LUMORA_XLS_READER"))
    {
        qputenv("LUMORA_XLS_READER", QFile::encodeName(path));
    }
    // The reader limits are put back here too, although the constructor leaves them alone. A test
    // that changes them therefore needs an override alive, or its limits would leak into later
    // tests.
    ~ReaderOverride()
    {
        qputenv("LUMORA_XLS_READER", m_old);
        SetXlsReaderLimits(kReaderMs, kMaxReaderOutput);
    }

private:
    QByteArray m_old;
};

// The file name is fixed, so a folder holds one fake reader at a time. WriteFile has closed the
// file by the time it returns, which it must be before it can be run.
QString FakeReader(const QTemporaryDir& dir, const QByteArray& script)
{
    const QString path = WriteFile(dir, "reader.sh", "#!/bin/sh\n" + script + "\n");
    // The script needs both rights: execute to be started, and read because the shell opens it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    return path;
}

TEST(XlsReader, AnyFaultOfTheReaderMeansTheWorkbookCannotBeRead)
{
    struct Case
    {
        // Killing the shell by its own process id ends it by a signal, which is reported apart
        // from an exit code. With exec the long-running command takes the shell's place, so
        // stopping the reader leaves no child behind.
        const char* script; ///< null: no reader at all
        const char* why;
    } cases[] = {
        {"kill -SEGV $$", "crashed"},
        {"exec sleep 30", "took longer than 0.3 s"},
        {"exec yes", "more than 4096 bytes"},
        {"exit 3", "exit code 3"},
        {"echo hello", "malformed"},
        {"printf 'LXR1\\nS 5:Codes\\n'", "malformed"}, // cut off before its end
        {nullptr, "cannot be started"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ReaderOverride reader(c.script ? FakeReader(dir, c.script) : dir.filePath("no-reader"));
        // The messages quote these limits: 300 ms appears as 0.3 s, and 4096 as the byte count.
        SetXlsReaderLimits(300, 4096);
        QString error;
        EXPECT_FALSE(XlsBook::Open(kSheets, &error)) << c.script;
        EXPECT_TRUE(error.contains(kSheets) && error.contains(c.why)) << error.toStdString();
        // This call has no way to return a message, so a failed reader shows as an empty list.
        EXPECT_TRUE(GetSheetsName(kSheets).isEmpty()) << c.script;
    }
}

TEST(XlsReader, AReaderThatFailsOnASheetFailsItsCellsNamingTheFile)
{
    QTemporaryDir dir;
    // This reader answers the request for names with one sheet, A, and crashes on any other. The
    // workbook thus opens, and the fault appears only when its cells are fetched.
    ReaderOverride reader(
        FakeReader(dir, "[ \"$1\" = names ] && printf 'LXR1\\nS 1:A\\nE\\n' || kill -SEGV $$"));
    CVarTextSources sources;
    tagFileTextData data;
    data.m_fileKind = 1;
    data.m_fileName = kSheets;
    data.m_line = 1;
    data.m_column = 1;
    QString text, error;
    EXPECT_EQ(sources.ReadFileItem(data, text, error), VX_ContentSources::FileRead::Failed);
    EXPECT_TRUE(error.contains(kSheets) && error.contains("crashed")) << error.toStdString();
}

TEST(XlsReader, DamagedWorkbookAndPathsAsPlainArguments)
{
    QString error;
    const QString damaged = QStringLiteral(LUMORA_VARTEXT_DATA "/damaged.xls");
    EXPECT_FALSE(XlsBook::Open(damaged, &error));
    EXPECT_TRUE(error.contains(damaged)) << error.toStdString();
    EXPECT_TRUE(GetSheetsName(damaged).isEmpty());

    QTemporaryDir dir;
    // Space, semicolon, command substitution and both quotes each mean something to a shell.
    const QString odd = dir.filePath("a b;$(touch x)'\".xls");
    ASSERT_TRUE(QFile::copy(kSheets, odd));
    // The same three sheets as in the original show that the path arrived whole.
    EXPECT_EQ(GetSheetsName(odd).size(), 3);
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));
}

TEST(XlsReader, RepliesBreakingTheFormAreRefused)
{
    using XlsOutput::Asked;
    // D gives the size, here 2 rows by 3 columns; C holds a row, a column and a text led by its
    // length, and F the same for a cell that could not be read. One such cell does not spoil the
    // reply.
    const QByteArray cells = "LXR1\nD 2 3\nC 2 3 2:ab\nF 1 1 4:why?\nE\n";
    const std::optional<XlsOutput::Reply> good = XlsOutput::ParseReply(cells, Asked::Cells);
    ASSERT_TRUE(good && good->sheet);
    EXPECT_EQ(good->sheet->cells.value(XlsOutput::CellKey(2, 3)), "ab");
    EXPECT_EQ(good->sheet->failures.value(XlsOutput::CellKey(1, 1)), "why?");
    struct Case
    {
        const char* what;
        QByteArray bytes;
        // The question decides which records are allowed: a well-formed S record is right in a
        // names reply and refused in a cells reply.
        Asked asked;
    } bad[] = {
        {"no header", "D 1 1\nE\n", Asked::Cells},
        {"bytes after the end", "LXR1\nD 1 1\nE\nE\n", Asked::Cells},
        {"no size", "LXR1\nE\n", Asked::Cells},
        {"cell before the size", "LXR1\nC 1 1 1:a\nD 1 1\nE\n", Asked::Cells},
        {"cell outside the size", "LXR1\nD 1 1\nC 2 1 1:a\nE\n", Asked::Cells},
        {"size over the limit", "LXR1\nD 65537 1\nE\n", Asked::Cells},
        {"length past the end", "LXR1\nS 9:ab\nE\n", Asked::Names},
        {"invalid UTF-8", "LXR1\nS 2:\xC3\x28\nE\n", Asked::Names},
        {"name in a cells reply", "LXR1\nS 1:a\nD 1 1\nE\n", Asked::Cells},
        {"refusal and size", "LXR1\nD 1 1\nX 1:a\nE\n", Asked::Cells},
        {"negative number", "LXR1\nD -1 1\nE\n", Asked::Cells},
        {"huge number", "LXR1\nS 99999999999:a\nE\n", Asked::Names},
    };
    // The invalid UTF-8 row has a correct length, so only its bytes are at fault: C3 opens a
    // two-byte sequence that 28 cannot continue. 65537 is one row more than an .xls sheet can
    // have, and 99999999999 does not fit 32 bits.
    for (const Case& c : bad)
        EXPECT_FALSE(XlsOutput::ParseReply(c.bytes, c.asked)) << c.what;
}

} // namespace
