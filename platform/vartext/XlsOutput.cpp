/*
 * Builds and parses the text records in which one process hands workbook contents to another. A
 * writer calls BeginReply, then AddRecord once per record, then EndReply, all on the same byte
 * array. ParseReply walks the finished bytes with a Cursor, whose reads advance only past what
 * they accept, and fills a Reply record by record. The first deviation in form, order or range
 * discards the whole reply, so a caller never sees half a result.
 */
#include "XlsOutput.h"

#include <QStringDecoder>

namespace XlsOutput {

namespace {

constexpr QByteArrayView kHeader = "LXR1\n";
constexpr QByteArrayView kEnd = "E\n";

/// A cursor over the reply; every read checks what is left before it takes anything.
class Cursor
{
public:
    explicit Cursor(QByteArrayView bytes) : m_rest(bytes) {}

    bool AtEnd() const { return m_rest.isEmpty(); }
    bool Take(QByteArrayView what)
    {
        if (!m_rest.startsWith(what))
            return false;
        m_rest = m_rest.sliced(what.size());
        return true;
    }
    /// A decimal number of at most nine digits, after one space.
    std::optional<int> Number()
    {
        if (!Take(" "))
            return std::nullopt;
        int value = 0;
        qsizetype digits = 0;
        while (digits < m_rest.size() && m_rest[digits] >= '0' && m_rest[digits] <= '9') {
            // A tenth digit is refused before it is added, so the largest value is 999999999 and
            // int cannot overflow.
            if (digits == 9)
                return std::nullopt;
            value = value * 10 + (m_rest[digits] - '0');
            ++digits;
        }
        if (digits == 0)
            return std::nullopt;
        m_rest = m_rest.sliced(digits);
        return value;
    }
    /// A length-prefixed UTF-8 text, after one space.
    std::optional<QString> Text()
    {
        // The length counts bytes, not characters: " 5:Sheet" yields "Sheet". It is compared with
        // what is left before first() and sliced() rely on it.
        const std::optional<int> length = Number();
        if (!length || !Take(":") || *length > m_rest.size())
            return std::nullopt;
        // Stateless makes a sequence cut off at the end an error, rather than input held back for
        // a further call.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(m_rest.first(*length));
        if (decoder.hasError())
            return std::nullopt;
        m_rest = m_rest.sliced(*length);
        return text;
    }

private:
    QByteArrayView m_rest;
};

} // namespace

void BeginReply(QByteArray& out)
{
    out += kHeader;
}

// For example, kind 'D' with {3, 2} appends "D 3 2\n", and kind 'S' with the text "Sheet" appends
// "S 5:Sheet\n". A null text leaves the text field out, while an empty one writes "0:".
void AddRecord(QByteArray& out, char kind, std::initializer_list<int> numbers, const QString* text)
{
    out += kind;
    for (int number : numbers)
        out += ' ' + QByteArray::number(number);
    if (text) {
        const QByteArray utf8 = text->toUtf8();
        out += ' ' + QByteArray::number(utf8.size()) + ':' + utf8;
    }
    out += '\n';
}

void EndReply(QByteArray& out)
{
    out += kEnd;
}

std::optional<Reply> ParseReply(QByteArrayView bytes, Asked asked)
{
    Cursor in(bytes);
    if (!in.Take(kHeader))
        return std::nullopt;
    Reply reply;
    bool refused = false;
    // Only the end mark leaves the loop normally. Bytes that run out earlier match no record and
    // reach the final else, which is how a truncated reply is caught.
    while (!in.Take(kEnd)) {
        if (refused)
            return std::nullopt; // a refusal is the whole reply
        if (in.Take("O")) {
            const std::optional<int> code = in.Number();
            if (!code || !reply.names.isEmpty() || reply.sheet)
                return std::nullopt;
            // AddRecord's caller dropped the sign, and it is put back here: 7 on the wire becomes
            // -7.
            reply.openFailure = -*code;
            refused = true;
        } else if (asked == Asked::Names && in.Take("S")) {
            std::optional<QString> name = in.Text();
            if (!name)
                return std::nullopt;
            reply.names.append(*name);
        } else if (asked == Asked::Cells && in.Take("X")) {
            std::optional<QString> why = in.Text();
            if (!why || reply.sheet)
                return std::nullopt;
            reply.refusal = *why;
            refused = true;
        } else if (asked == Asked::Cells && in.Take("D")) {
            const std::optional<int> rows = in.Number();
            const std::optional<int> columns = in.Number();
            // The size is accepted once only and must precede the cells, because their row and
            // column are checked against it.
            if (!rows || !columns || *rows > kMaxRows || *columns > kMaxColumns || reply.sheet)
                return std::nullopt;
            reply.sheet = Sheet{*rows, *columns, {}, {}};
        } else if (const bool failure = in.Take("F"); asked == Asked::Cells && (failure || in.Take("C"))) {
            // C and F share this branch. The bounds check keeps CellKey unique per cell: row 2,
            // column 3 gives 1 * 256 + 2 = 258.
            const std::optional<int> row = in.Number();
            const std::optional<int> column = in.Number();
            std::optional<QString> text = in.Text();
            if (!row || !column || !text || !reply.sheet || *row < 1 || *row > reply.sheet->rows ||
                *column < 1 || *column > reply.sheet->columns)
                return std::nullopt;
            (failure ? reply.sheet->failures : reply.sheet->cells).insert(CellKey(*row, *column), *text);
        } else {
            return std::nullopt;
        }
        if (!in.Take("\n"))
            return std::nullopt;
    }
    if (!in.AtEnd())
        return std::nullopt;
    // A cells reply needs a size or a refusal. A names reply may be empty, since the writer gives
    // no names when the list cannot be read.
    if (asked == Asked::Cells && !refused && !reply.sheet)
        return std::nullopt;
    return reply;
}

} // namespace XlsOutput
