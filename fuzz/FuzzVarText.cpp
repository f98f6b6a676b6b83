// The readers of variable-text items with arbitrary bytes, one per FUZZ_VARTEXT: text files
// (decoding and lines), date formats, host replies, number texts in a digit table, and the
// replies of the workbook reader (FreeXL itself runs only in that process). They must refuse or
// read, never crash or hang.
#include <HostReply.h>
#include <VarTextFiles.h>
#include <XlsOutput.h>

#include <VX_DateText.h>
#include <VX_SerialCount.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(bytes);
    const std::string_view kind = FUZZ_VARTEXT;
    if (kind == "text_file") {
        QString error;
        if (auto decoded = VarTextFiles::DecodeText(bytes, &error))
            (void)VarTextFiles::SplitLines(*decoded);
    } else if (kind == "date_format") {
        (void)VX_DateText::FormatToString(text, QDateTime(QDate(2027, 12, 31), QTime(23, 59, 59)));
    } else if (kind == "host_reply") {
        for (bool unicode : {false, true}) {
            qsizetype skip = 0, length = 0;
            if (HostReply::FindReply(bytes, unicode, skip, length) == HostReply::Scan::Complete) {
                QString reply, error;
                (void)HostReply::Decode(bytes.mid(skip, length), unicode, reply, error);
            }
        }
    } else if (kind == "digits") {
        // The first line is the digit table (one digit a character or comma-separated), the rest
        // the number and the filter.
        const qsizetype end = text.indexOf(QLatin1Char('\n'));
        const QString head = end < 0 ? text : text.left(end);
        const QString rest = end < 0 ? QString() : text.mid(end + 1);
        QStringList table = head.contains(QLatin1Char(',')) ? head.split(QLatin1Char(',')) : QStringList();
        if (table.isEmpty())
            for (QChar c : head)
                table.append(QString(c));
        if (table.size() > SerialCount::kMaxRadix)
            table.resize(SerialCount::kMaxRadix);
        QString error;
        if (SerialCount::CheckDigitTable(table).isEmpty()) {
            if (auto number = SerialCount::ParseNumber(rest, table, &error)) {
                (void)SerialCount::ToText(*number, table);
                SerialCount::Digits n = *number;
                (void)SerialCount::Add(n, 12345, static_cast<int>(table.size()));
            }
            if (auto filter = SerialCount::ParseFilter(rest, table, &error))
                (void)SerialCount::FilterToText(*filter, table);
        }
    } else if (kind == "xls_reply") {
        for (XlsOutput::Asked asked : {XlsOutput::Asked::Names, XlsOutput::Asked::Cells})
            (void)XlsOutput::ParseReply(bytes, asked);
    }
    return 0;
}
