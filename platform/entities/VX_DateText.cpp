/*
 * Turns the clock's time into the value of a date item. UpdateBeforeMark reads the clock through
 * the sources, expands the stored format and hands the result to TakeValue together with the
 * changed and error outputs. The format is written first under its own key and then the affixes,
 * and reading accepts the same keys.
 */
#include "VX_DateText.h"

#include "VX_ContentSources.h"
#include "VX_ObjectFields.h"

using namespace VX_ObjectFields;

QString VX_DateText::FormatToString(const QString& format, const QDateTime& time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    // Qt counts Monday as 1 and Sunday as 7, so the remainder turns only Sunday into 0.
    const int weekday = d.dayOfWeek() % 7; // Sunday 0
    QString out;
    out.reserve(format.size() * 2);
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A percent sign at the very end has no letter after it and is copied as it stands.
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const QChar f = format[++i];
        switch (f.unicode()) {
        case 'Y':
            out += QString::number(d.year());
            break;
        case 'y':
            // The second remainder keeps years before zero in range: -1 gives 99.
            out += two(((d.year() % 100) + 100) % 100);
            break;
        case 'm':
            out += two(d.month());
            break;
        case 'd':
            out += two(d.day());
            break;
        case 'H':
            out += two(t.hour());
            break;
        case 'M':
            out += two(t.minute());
            break;
        case 'S':
            out += two(t.second());
            break;
        case 'j':
            out += QStringLiteral("%1").arg(d.dayOfYear(), 3, 10, QLatin1Char('0'));
            break;
        case 'U':
            // Days before the first Sunday fall in week 00. If 1 January is a Wednesday, (0 + 7 -
            // 3) / 7 gives 0, and Sunday the 5th gives (4 + 7 - 0) / 7 = 1.
            out += two((d.dayOfYear() - 1 + 7 - weekday) / 7);
            break;
        case 'w':
            out += QString::number(weekday);
            break;
        case '%':
            out += QLatin1Char('%');
            break;
        default:
            out += c;
            out += f;
            break;
        }
    }
    return out;
}

bool VX_DateText::UpdateBeforeMark(VX_ContentSources& sources, bool& changed, QString& error)
{
    return TakeValue(FormatToString(m_data.m_format, sources.Now()), changed, error);
}

bool VX_DateText::ReadField(std::string_view key, VX_FieldReader& fields)
{
    if (key != "VFORMAT")
        return ReadAffix(key, fields);
    m_data.m_format = ReadText(fields);
    return true;
}

void VX_DateText::SaveFields(VX_Archive& ar) const
{
    WriteText(ar, "VFORMAT", m_data.m_format);
    SaveAffixes(ar);
}
