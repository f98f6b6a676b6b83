#pragma once
// Data files of variable-text items: text files decoded as UTF-8 (BOM optional), UTF-16 with a
// BOM or GB18030, .xls workbooks through FreeXL, and the date-format list. Pure functions of a
// path or bytes; every refusal says why. Any thread.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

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

/// The sheet names of a workbook; empty when it cannot be read.
QStringList GetSheetsName(const QString& path);

/// An open .xls workbook (FreeXL). Rows and columns count from 1.
class XlsBook
{
public:
    /// Null with `error` when the file is no readable workbook.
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
    const void* m_handle = nullptr;
};

/// The date formats of the file, one a line (at most kMaxDateFormats); empty when it is missing.
QStringList ReadDateFormats(const QString& path);

} // namespace VarTextFiles
