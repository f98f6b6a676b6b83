/*
 * Reads data files into text and workbook cells. Text goes from ReadDataFile, which limits kind
 * and size, through DecodeText to SplitLines. Workbooks are parsed in a separate process:
 * XlsBook::Open fetches the sheet names, and XlsBook::Read fetches a sheet's cells at its first
 * use and keeps them, both through RunReader. A crash or hang of that process thus becomes an
 * error text here, not a fault of the program.
 */
#include "VarTextFiles.h"

#include "XlsOutput.h"

#include <AppDirectory.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>

#include <atomic>

namespace VarTextFiles {

namespace {

/// Strict decoding: null when a byte sequence is invalid.
std::optional<QString> Decode(QStringDecoder::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Refuses text containing U+FFFD as well as a reported error, so bytes that were replaced rather
// than flagged do not pass. The codec is looked up by name at run time, and null is also the
// answer where Qt has none.
std::optional<QString> DecodeGb18030(QByteArrayView bytes)
{
    QStringDecoder decoder("GB18030", QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    return text;
}

} // namespace

// The first encoding that reads every byte wins. UTF-8 is tried before GB18030 because GB18030
// also accepts many UTF-8 sequences and would turn them into wrong characters. If the bytes after
// a byte-order mark do not decode, the later tries still run.
std::optional<QString> DecodeText(const QByteArray& bytes, QString* error)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        if (auto text = Decode(QStringDecoder::Utf8, QByteArrayView(bytes).sliced(3)))
            return text;
    if (bytes.startsWith("\xFF\xFE") && bytes.size() % 2 == 0)
        if (auto text = Decode(QStringDecoder::Utf16LE, QByteArrayView(bytes).sliced(2)))
            return text;
    if (bytes.startsWith("\xFE\xFF") && bytes.size() % 2 == 0)
        if (auto text = Decode(QStringDecoder::Utf16BE, QByteArrayView(bytes).sliced(2)))
            return text;
    if (auto text = Decode(QStringDecoder::Utf8, bytes))
        return text;
    if (auto text = DecodeGb18030(bytes))
        return text;
    // Name the first line that neither encoding reads.
    int line = 1;
    qsizetype begin = 0;
    // For "a", LF, "b", LF and a byte FF, parts 1 and 2 decode and the part at offset 4 does not,
    // so `line` is 3. Cutting at LF is sound because neither encoding uses that byte inside a
    // longer character.
    while (begin <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', begin);
        if (end < 0)
            end = bytes.size();
        const QByteArrayView part = QByteArrayView(bytes).sliced(begin, end - begin);
        if (!Decode(QStringDecoder::Utf8, part) && !DecodeGb18030(part))
            break;
        ++line;
        begin = end + 1;
    }
    if (error)
        *error = QStringLiteral("line %1 is neither UTF-8, UTF-16 nor GB18030").arg(line);
    return std::nullopt;
}

QStringList SplitLines(const QString& text)
{
    // "a", CR LF, "b", LF splits into "a" with its CR, "b" and "", and ends as "a" and "b". Only
    // one empty tail goes, so blank lines before it stay; an empty text gives no lines.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

std::optional<QByteArray> ReadDataFile(const QString& path, QString* error)
{
    const QFileInfo info(path);
    const auto fail = [&](const QString& why) -> std::optional<QByteArray> {
        if (error)
            *error = QStringLiteral("\"%1\": %2").arg(path, why);
        return std::nullopt;
    };
    if (!info.exists())
        return fail(QStringLiteral("no such file"));
    // Devices, pipes and folders are refused (links are followed).
    if (!info.isFile())
        return fail(QStringLiteral("not a regular file"));
    if (info.size() > kMaxFileSize)
        return fail(QStringLiteral("larger than %1 bytes").arg(kMaxFileSize));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    // One byte beyond the limit is asked for, so a file that grew after the size check is still
    // caught: 67108865 bytes read means too large.
    QByteArray bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize)
        return fail(QStringLiteral("larger than %1 bytes").arg(kMaxFileSize));
    return bytes;
}

// --- .xls ---

namespace {

std::atomic<int> g_readerMs = kReaderMs;
std::atomic<qsizetype> g_maxReaderOutput = kMaxReaderOutput;

/// Runs the reader with `arguments` and reads its whole reply; null with `why` when it cannot
/// be started, crashes, takes longer than kReaderMs, says too much or breaks the form.
std::optional<XlsOutput::Reply> RunReader(const QStringList& arguments, XlsOutput::Asked asked, QString& why)
{
    QProcess reader;
    reader.setProgram(XlsReaderPath());
    reader.setArguments(arguments);
    // The reader finds its input empty, and its error output is discarded rather than buffered
    // here.
    reader.setStandardInputFile(QProcess::nullDevice());
    reader.setStandardErrorFile(QProcess::nullDevice());
    // Copied once, so a run keeps the same limits throughout and its messages name the ones used.
    const int limitMs = g_readerMs;
    const qsizetype maxOutput = g_maxReaderOutput;
    reader.start(QIODevice::ReadOnly);
    if (!reader.waitForStarted(limitMs)) {
        why = QStringLiteral("the workbook reader \"%1\" cannot be started").arg(reader.program());
        return std::nullopt;
    }
    // Waiting after the kill lets the process end before the QProcess object goes.
    const auto stop = [&](const QString& message) {
        reader.kill();
        reader.waitForFinished(limitMs);
        why = message;
        return std::nullopt;
    };
    QElapsedTimer clock;
    clock.start();
    QByteArray out;
    for (;;) {
        out += reader.readAllStandardOutput();
        // Checked in each round, so a reader that keeps writing is ended early instead of filling
        // memory.
        if (out.size() > maxOutput)
            return stop(QStringLiteral("the workbook reader wrote more than %1 bytes").arg(maxOutput));
        if (reader.state() == QProcess::NotRunning)
            break;
        const qint64 left = limitMs - clock.elapsed();
        if (left <= 0)
            return stop(QStringLiteral("the workbook reader took longer than %1 s").arg(limitMs / 1000.0));
        // Also returns when the process ends; the next round then sees that state.
        reader.waitForReadyRead(static_cast<int>(left));
    }
    // Picks up what arrived between the last read and the exit, which is why the size is checked
    // once more below.
    out += reader.readAllStandardOutput();
    // Comes before the exit code, which means nothing after a crash.
    if (reader.exitStatus() != QProcess::NormalExit) {
        why = QStringLiteral("the workbook reader crashed on it");
        return std::nullopt;
    }
    if (reader.exitCode() != 0) {
        why = QStringLiteral("the workbook reader failed on it (exit code %1)").arg(reader.exitCode());
        return std::nullopt;
    }
    std::optional<XlsOutput::Reply> reply =
        out.size() > maxOutput ? std::nullopt : XlsOutput::ParseReply(out, asked);
    if (!reply)
        why = QStringLiteral("the workbook reader's reply is malformed");
    return reply;
}

} // namespace

void SetXlsReaderLimits(int ms, qsizetype maxOutput)
{
    g_readerMs = ms;
    g_maxReaderOutput = maxOutput;
}

QString XlsReaderPath()
{
    const QString set = qEnvironmentVariable("LUMORA_XLS_READER");
    if (!set.isEmpty())
        return set;
    const QString program = QString::fromStdString(GetModuleFileName());
    return QFileInfo(program).dir().filePath(QStringLiteral("lumora-xls-reader"));
}

std::unique_ptr<XlsBook> XlsBook::Open(const QString& path, QString* error)
{
    const auto fail = [&](const QString& why) -> std::unique_ptr<XlsBook> {
        if (error)
            *error = why;
        return nullptr;
    };
    QString why;
    // The bytes are thrown away: this refuses missing, irregular or over-large files before the
    // reader process is given the path.
    if (!ReadDataFile(path, &why)) // same limits as text files
        return fail(why);
    std::optional<XlsOutput::Reply> reply =
        RunReader({QStringLiteral("names"), path}, XlsOutput::Asked::Names, why);
    if (!reply)
        return fail(QStringLiteral("\"%1\" cannot be read: %2").arg(path, why));
    if (reply->openFailure)
        return fail(
            QStringLiteral("\"%1\" is no readable .xls workbook (%2)").arg(path).arg(*reply->openFailure));
    std::unique_ptr<XlsBook> book(new XlsBook);
    book->m_path = path;
    book->m_names = reply->names;
    return book;
}

XlsBook::~XlsBook() = default;

QStringList XlsBook::SheetNames() const
{
    return m_names;
}

// `sheet` counts from 0, unlike rows and columns, so messages add 1. The first question about a
// sheet runs the reader for all its cells, and later ones are answered from memory. `text` is
// written only with Ok, and `error` only with Failed.
XlsBook::Cell XlsBook::Read(int sheet, int row, int column, QString& text, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return Cell::Failed;
    };
    if (m_refusals.contains(sheet))
        return fail(m_refusals.value(sheet));
    std::shared_ptr<const XlsOutput::Sheet> cells = m_sheets.value(sheet);
    if (!cells) {
        QString why;
        if (sheet < 0 || sheet >= m_names.size()) {
            why = QStringLiteral("the workbook has no sheet %1").arg(sheet + 1);
        } else if (std::optional<XlsOutput::Reply> reply =
                       RunReader({QStringLiteral("cells"), QString::number(sheet), m_path},
                                 XlsOutput::Asked::Cells, why)) {
            if (reply->sheet)
                cells = std::make_shared<const XlsOutput::Sheet>(std::move(*reply->sheet));
            else if (reply->openFailure)
                why = QStringLiteral("no readable .xls workbook (%1)").arg(*reply->openFailure);
            else
                why = reply->refusal;
        }
        if (!cells) {
            // The refusal lasts for the life of the book, time-outs included, so a bad sheet does
            // not cost a new process for each cell.
            m_refusals.insert(sheet, why);
            return fail(why);
        }
        m_sheets.insert(sheet, cells);
    }
    // Comes before the key is computed, so CellKey gets only positions within the limits.
    if (row < 1 || column < 1 || column > XlsOutput::kMaxColumns || row > XlsOutput::kMaxRows)
        return fail(QStringLiteral("row %1, column %2 lie outside a sheet").arg(row).arg(column));
    // With 10 rows, row 11 is PastEnd and not an error, so a caller can tell the end of the data
    // from an empty cell.
    if (row > cells->rows)
        return Cell::PastEnd;
    const int key = XlsOutput::CellKey(row, column);
    if (column <= cells->columns && cells->failures.contains(key))
        return fail(
            QStringLiteral("row %1, column %2 %3").arg(row).arg(column).arg(cells->failures.value(key)));
    // Columns beyond the sheet's last one are blank in an existing row: Ok with empty text.
    text = column <= cells->columns ? cells->cells.value(key) : QString();
    return Cell::Ok;
}

QStringList GetSheetsName(const QString& path)
{
    std::unique_ptr<XlsBook> book = XlsBook::Open(path, nullptr);
    return book ? book->SheetNames() : QStringList();
}

QStringList ReadDateFormats(const QString& path, bool* readError)
{
    if (readError)
        *readError = false;
    // A missing file is no fault: the list is empty. One that is there and cannot be read is.
    const bool exists = QFileInfo::exists(path);
    const std::optional<QByteArray> bytes = ReadDataFile(path, nullptr);
    const std::optional<QString> text = bytes ? DecodeText(*bytes, nullptr) : std::nullopt;
    if (!text) {
        // Set for a file that is there but cannot be read or decoded; the null from ReadDataFile
        // alone does not tell that from a missing file.
        if (readError)
            *readError = exists;
        return {};
    }
    QStringList lines = SplitLines(*text);
    if (lines.size() > kMaxDateFormats)
        lines.resize(kMaxDateFormats);
    return lines;
}

} // namespace VarTextFiles
