#pragma once
// Data files of variable-text items: text files decoded as UTF-8 (BOM optional), UTF-16 with a
// BOM or GB18030, .xls workbooks (read by lumora-xls-reader, a process of its own), and the
// date-format list. Functions of a path or bytes; every refusal says why. Any thread.

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace XlsOutput {
struct Sheet;
}

namespace VarTextFiles {

/// Largest data file read.
inline constexpr std::int64_t kMaxFileSize = 64LL * 1024 * 1024;
/// Lines of "DateTextFormat.txt" read.
inline constexpr int kMaxDateFormats = 1000;

/// The text of a data file's bytes; null with `error` naming the first line that decodes in
/// none of the encodings.
std::optional<QString> DecodeText(const QByteArray& bytes, QString* error);
/// The lines of a decoded text (CR LF or LF; no empty line after the last break).
QStringList SplitLines(const QString& text);
/// The bytes of a regular file of at most kMaxFileSize; null with `error` (a device, a folder,
/// a missing or an over-large file).
std::optional<QByteArray> ReadDataFile(const QString& path, QString* error);

/// Largest reply of the workbook reader, and how long it may take.
inline constexpr qsizetype kMaxReaderOutput = 128LL * 1024 * 1024;
inline constexpr int kReaderMs = 10000;
/// Other limits for the reader (tests of a reader that hangs or says too much).
void SetXlsReaderLimits(int ms, qsizetype maxOutput);
/// The workbook reader: LUMORA_XLS_READER when set (tests), else "lumora-xls-reader" beside
/// the running executable.
QString XlsReaderPath();

/// The sheet names of a workbook; empty when it cannot be read.
QStringList GetSheetsName(const QString& path);

/// An .xls workbook as the reader process reports it; each sheet is read once, when first asked
/// for. Rows and columns count from 1.
class XlsBook
{
public:
    /// Null with `error` when the file is no readable workbook (or the reader fails on it).
    static std::unique_ptr<XlsBook> Open(const QString& path, QString* error);
    ~XlsBook();
    XlsBook(const XlsBook&) = delete;
    XlsBook& operator=(const XlsBook&) = delete;

    QStringList SheetNames() const;
    enum class Cell
    {
        Ok,
        PastEnd, ///< the row lies after the sheet's last one
        Failed,
    };
    /// The cell's text: numbers as the shortest text that reads back, dates as written.
    Cell Read(int sheet, int row, int column, QString& text, QString* error);

private:
    XlsBook() = default;
    QString m_path;
    QStringList m_names;
    QHash<int, std::shared_ptr<const XlsOutput::Sheet>> m_sheets;
    QHash<int, QString> m_refusals; ///< sheets that cannot be read, why
};

/// The date formats of the file, one a line (at most kMaxDateFormats); empty when it is missing.
QStringList ReadDateFormats(const QString& path, bool* readError = nullptr);

} // namespace VarTextFiles
