#include "VarTextFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <freexl.h>

#include <cmath>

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
    QByteArray bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize)
        return fail(QStringLiteral("larger than %1 bytes").arg(kMaxFileSize));
    return bytes;
}

// --- .xls ---

std::unique_ptr<XlsBook> XlsBook::Open(const QString& path, QString* error)
{
    QString why;
    const std::optional<QByteArray> check = ReadDataFile(path, &why); // same limits as text files
    if (!check) {
        if (error)
            *error = why;
        return nullptr;
    }
    const void* handle = nullptr;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &handle);
    if (rc != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        if (error)
            *error = QStringLiteral("\"%1\" is no readable .xls workbook (%2)").arg(path).arg(rc);
        return nullptr;
    }
    std::unique_ptr<XlsBook> book(new XlsBook);
    book->m_handle = handle;
    return book;
}

XlsBook::~XlsBook()
{
    if (m_handle)
        freexl_close(m_handle);
}

QStringList XlsBook::SheetNames() const
{
    QStringList names;
    unsigned count = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return names;
    for (unsigned i = 0; i < count && i < 65536; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name)
            return {};
        names.append(QString::fromUtf8(name));
    }
    return names;
}

XlsBook::Cell XlsBook::Read(int sheet, int row, int column, QString& text, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return Cell::Failed;
    };
    if (sheet < 0 || sheet > 65535 ||
        freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(sheet)) != FREEXL_OK)
        return fail(QStringLiteral("the workbook has no sheet %1").arg(sheet + 1));
    unsigned rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(m_handle, &rows, &columns) != FREEXL_OK)
        return fail(QStringLiteral("sheet %1 cannot be read").arg(sheet + 1));
    if (row < 1 || column < 1 || column > 256 || row > 65536)
        return fail(QStringLiteral("row %1, column %2 lie outside a sheet").arg(row).arg(column));
    if (static_cast<unsigned>(row) > rows)
        return Cell::PastEnd;
    text.clear();
    if (static_cast<unsigned>(column) > columns)
        return Cell::Ok;
    FreeXL_CellValue cell;
    if (freexl_get_cell_value(m_handle, static_cast<unsigned>(row - 1),
                              static_cast<unsigned short>(column - 1), &cell) != FREEXL_OK)
        return fail(QStringLiteral("row %1, column %2 cannot be read").arg(row).arg(column));
    switch (cell.type) {
    case FREEXL_CELL_INT:
        text = QString::number(cell.value.int_value);
        break;
    case FREEXL_CELL_DOUBLE:
        if (!std::isfinite(cell.value.double_value))
            return fail(QStringLiteral("row %1, column %2 holds no number").arg(row).arg(column));
        text = QLocale::c().toString(cell.value.double_value, 'g', QLocale::FloatingPointShortest);
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        text = QString::fromUtf8(cell.value.text_value ? cell.value.text_value : "");
        break;
    default:
        break;
    }
    return Cell::Ok;
}

QStringList GetSheetsName(const QString& path)
{
    std::unique_ptr<XlsBook> book = XlsBook::Open(path, nullptr);
    return book ? book->SheetNames() : QStringList();
}

QStringList ReadDateFormats(const QString& path)
{
    const std::optional<QByteArray> bytes = ReadDataFile(path, nullptr);
    if (!bytes)
        return {};
    const std::optional<QString> text = DecodeText(*bytes, nullptr);
    if (!text)
        return {};
    QStringList lines = SplitLines(*text);
    if (lines.size() > kMaxDateFormats)
        lines.resize(kMaxDateFormats);
    return lines;
}

} // namespace VarTextFiles
