// lumora-xls-reader: opens one .xls workbook read-only with FreeXL and writes its sheet names or
// one sheet's cells on standard output (the form is in XlsOutput.h). The program runs it for every
// workbook, so that a fault inside FreeXL on a damaged file ends only this process.
//   lumora-xls-reader names PATH
//   lumora-xls-reader cells SHEET PATH      (SHEET counts from 0)
// Exit 0 with a reply, 1 when it cannot be written, 2 on a wrong command line.
#include "XlsOutput.h"

#include <QLocale>

#include <freexl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

using XlsOutput::AddRecord;

// Names gather in a buffer of their own, which joins the reply only after the last one was read.
// Any failure therefore leaves `out` unchanged, and ParseReply sees a valid reply with an empty
// list.
void WriteNames(const void* book, QByteArray& out)
{
    // All names or none: a workbook whose list breaks off has none.
    unsigned count = 0;
    if (freexl_get_info(book, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return;
    QByteArray names;
    // The bound keeps the cast to unsigned short below from wrapping: the last index used is
    // 65535.
    for (unsigned i = 0; i < count && i < 65536; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(book, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name)
            return;
        const QString text = QString::fromUtf8(name);
        AddRecord(names, 'S', {}, &text);
    }
    out += names;
}

// Writes either a single X record or a D record followed by the cells row by row. An empty cell
// produces no record, which the parsing side takes as empty.
void WriteCells(const void* book, int sheet, QByteArray& out)
{
    const auto refuse = [&](const QString& why) { AddRecord(out, 'X', {}, &why); };
    // The range is tested before the cast, as 65536 would wrap to 0 and select the first sheet.
    // Messages count sheets from 1, hence sheet + 1.
    if (sheet < 0 || sheet > 65535 ||
        freexl_select_active_worksheet(book, static_cast<unsigned short>(sheet)) != FREEXL_OK)
        return refuse(QStringLiteral("the workbook has no sheet %1").arg(sheet + 1));
    unsigned rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(book, &rows, &columns) != FREEXL_OK)
        return refuse(QStringLiteral("sheet %1 cannot be read").arg(sheet + 1));
    // ParseReply rejects a larger size, so D carries the clamped one: 70000 rows become 65536, and
    // the rows beyond are not written.
    const int lastRow = static_cast<int>(std::min<unsigned>(rows, XlsOutput::kMaxRows));
    const int lastColumn = std::min<int>(columns, XlsOutput::kMaxColumns);
    AddRecord(out, 'D', {lastRow, lastColumn});
    const QString unreadable = QStringLiteral("cannot be read");
    const QString noNumber = QStringLiteral("holds no number");
    for (int row = 1; row <= lastRow; ++row)
        for (int column = 1; column <= lastColumn; ++column) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(book, static_cast<unsigned>(row - 1),
                                      static_cast<unsigned short>(column - 1), &cell) != FREEXL_OK) {
                // One bad cell does not end the sheet. Without the F record it would look like an
                // empty cell.
                AddRecord(out, 'F', {row, column}, &unreadable);
                continue;
            }
            QString text;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                text = QString::number(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                // Infinity and NaN have no decimal form that could stand as the cell's number.
                if (!std::isfinite(cell.value.double_value)) {
                    AddRecord(out, 'F', {row, column}, &noNumber);
                    continue;
                }
                // The C locale writes a decimal point whatever the user's settings are, and the
                // shortest form keeps 0.1 as "0.1" instead of a long binary approximation.
                text = QLocale::c().toString(cell.value.double_value, 'g', QLocale::FloatingPointShortest);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            // FreeXL delivers dates and times as text too, so they are copied like strings.
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                text = QString::fromUtf8(cell.value.text_value ? cell.value.text_value : "");
                break;
            default:
                break;
            }
            if (!text.isEmpty())
                AddRecord(out, 'C', {row, column}, &text);
        }
}

// Accepts plain digits only, without sign or space. Five digits at most keep the value at 99999 or
// less, so int cannot overflow; WriteCells refuses what lies above 65535.
std::optional<int> SheetArgument(std::string_view text)
{
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    // Also serves as the mode from here on: it is set only for a well-formed "cells" command, so
    // past the usage check an empty value means "names".
    std::optional<int> sheet;
    if (mode == "cells" && argc == 4)
        sheet = SheetArgument(argv[2]);
    if (!(mode == "names" && argc == 3) && !sheet) {
        std::fputs("usage: lumora-xls-reader names PATH | cells SHEET PATH\n", stderr);
        return 2;
    }
    QByteArray out;
    XlsOutput::BeginReply(out);
    const void* book = nullptr;
    const int rc = freexl_open(argv[argc - 1], &book);
    // FreeXL's error codes are negative, and the record format reads digits only. A code of -2 is
    // written as "O 2", and ParseReply restores the sign.
    if (rc != FREEXL_OK)
        AddRecord(out, 'O', {-rc});
    else if (sheet)
        WriteCells(book, *sheet, out);
    else
        WriteNames(book, out);
    if (book)
        freexl_close(book);
    XlsOutput::EndReply(out);
    // fwrite may only have filled the buffer, so the flush must succeed as well before the exit
    // code reports a complete reply.
    return std::fwrite(out.constData(), 1, static_cast<std::size_t>(out.size()), stdout) ==
                       static_cast<std::size_t>(out.size()) &&
                   std::fflush(stdout) == 0
               ? 0
               : 1;
}
