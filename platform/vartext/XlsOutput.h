#pragma once
// What lumora-xls-reader writes on its standard output, and the strict reading of it. FreeXL runs
// only in that process, so a damaged workbook can end the reader, never the program. The form:
// "LXR1\n", one record a line, "E\n" last. Texts are length-prefixed ("<bytes>:<UTF-8>").
//   S <text>                 a sheet name, in order
//   O <code>                 FreeXL refused to open the workbook (its error code, sign dropped)
//   X <text>                 the sheet asked for cannot be read, why
//   D <rows> <columns>       the sheet's size (at most kMaxRows x kMaxColumns), before any cell
//   C <row> <column> <text>  a cell that is not empty (numbers from 1)
//   F <row> <column> <text>  a cell that holds no readable value, why
// Pure functions; any thread.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace XlsOutput {

inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxColumns = 256;

inline int CellKey(int row, int column)
{
    return (row - 1) * kMaxColumns + (column - 1);
}

/// One sheet as the reader wrote it.
struct Sheet
{
    int rows = 0;
    int columns = 0;
    QHash<int, QString> cells;    ///< CellKey -> text; absent cells are empty
    QHash<int, QString> failures; ///< CellKey -> why the cell cannot be read
};

/// A whole reply: exactly one of the refusals, the names or the sheet is set.
struct Reply
{
    std::optional<int> openFailure; ///< FreeXL's error code
    QString refusal;                ///< the sheet cannot be read, why
    QStringList names;
    std::optional<Sheet> sheet;
};

enum class Asked
{
    Names,
    Cells,
};

void BeginReply(QByteArray& out);
void AddRecord(QByteArray& out, char kind, std::initializer_list<int> numbers, const QString* text = nullptr);
void EndReply(QByteArray& out);

/// The reply to `asked`; null when the bytes break the form in any way (a truncated reply too).
std::optional<Reply> ParseReply(QByteArrayView bytes, Asked asked);

} // namespace XlsOutput
