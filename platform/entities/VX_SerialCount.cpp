/*
 * Converts serial numbers between text and digit indexes, and steps a serial record through its
 * marks. PrepareMark runs before a mark and applies the daily reset, the filter and the maximum,
 * in that order; AdvanceAfterMark runs after it, counts the mark and steps the number when its
 * share of marks is done. Both change the record passed in and take the size of its digit table as
 * the radix. Parsing takes the first digit text that matches, so it needs a table that passes
 * CheckDigitTable.
 */
#include "VX_SerialCount.h"

#include "VX_SerialText.h"

#include <QRegularExpression>

#include <algorithm>

namespace SerialCount {

QStringList BuildDigitSet(int system)
{
    QStringList table;
    const auto decimals = [&](int n) {
        for (int i = 0; i < n; ++i)
            table.append(QString::number(i));
    };
    switch (system) {
    case 0:
        decimals(2);
        break;
    case 1:
        decimals(8);
        break;
    case 2:
        decimals(10);
        break;
    case 4:
        decimals(10);
        for (char c = 'a'; c <= 'f'; ++c)
            table.append(QString(QLatin1Char(c)));
        break;
    default:
        decimals(10);
        for (char c = 'A'; c <= 'F'; ++c)
            table.append(QString(QLatin1Char(c)));
        break;
    }
    return table;
}

// Gives text, not digit indexes: "9999" for the decimal table, "7777" for the octal one.
QString DefaultMaximum(const QStringList& table)
{
    return table.isEmpty() ? QString() : table.back().repeated(4);
}

QString CheckDigitTable(const QStringList& table)
{
    if (table.size() < 2 || table.size() > kMaxRadix)
        return QStringLiteral("a digit table has 2 to %1 digits").arg(kMaxRadix);
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (table[i].isEmpty())
            return QStringLiteral("digit %1 is empty").arg(i);
        // Each pair is seen in both orders because the prefix test below is one-sided: with "1"
        // and "12" only the pass with "1" as digit i reports it.
        for (qsizetype j = 0; j < table.size(); ++j) {
            if (i == j)
                continue;
            // Comes before the prefix test, since equal texts also begin each other and would get
            // the less exact message.
            if (table[i] == table[j])
                return QStringLiteral("digits %1 and %2 are both \"%3\"")
                    .arg(std::min(i, j))
                    .arg(std::max(i, j))
                    .arg(table[i]);
            if (table[j].startsWith(table[i]))
                return QStringLiteral("digit %1 \"%2\" begins digit %3 \"%4\"")
                    .arg(i)
                    .arg(table[i])
                    .arg(j)
                    .arg(table[j]);
        }
    }
    return {};
}

std::optional<Digits> ParseNumber(const QString& text, const QStringList& table, QString* error)
{
    Digits digits;
    qsizetype pos = 0;
    while (pos < text.size()) {
        // Digit texts are prefix-free: at most one matches here.
        qsizetype found = -1;
        // The kMaxRadix bound keeps an index below kFilterSeparator. An empty digit text is passed
        // over because it would match without moving pos, and the loop would not end.
        for (qsizetype i = 0; i < table.size() && i < kMaxRadix; ++i)
            if (!table[i].isEmpty() && QStringView(text).mid(pos).startsWith(table[i])) {
                found = i;
                break;
            }
        if (found < 0) {
            // Only the character where matching stopped is reported: "12x4" on the decimal table
            // gives "x".
            if (error)
                *error = text.mid(pos, 1);
            return std::nullopt;
        }
        digits.push_back(static_cast<std::uint8_t>(found));
        pos += table[found].size();
    }
    return digits;
}

QString ToText(const Digits& digits, const QStringList& table)
{
    QString text;
    for (std::uint8_t d : digits)
        if (d < table.size())
            text += table[d];
    return text;
}

std::optional<Digits> ParseFilter(const QString& text, const QStringList& table, QString* error)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    Digits filter;
    for (const QString& part : text.split(separators, Qt::SkipEmptyParts)) {
        std::optional<Digits> number = ParseNumber(part, table, error);
        if (!number)
            return std::nullopt;
        // The separator goes between numbers only, so "12, 7" becomes {1, 2, 255, 7} and a text of
        // mere separators becomes an empty filter.
        if (!filter.empty())
            filter.push_back(kFilterSeparator);
        filter.insert(filter.end(), number->begin(), number->end());
    }
    return filter;
}

namespace {

template <class F> void ForEachFilterNumber(const Digits& filter, F visit)
{
    auto begin = filter.begin();
    for (;;) {
        auto end = std::find(begin, filter.end(), kFilterSeparator);
        // An empty run is passed over, so an empty filter visits nothing instead of one empty
        // number, which Compare would take for zero.
        if (end != begin)
            visit(Digits(begin, end));
        if (end == filter.end())
            return;
        begin = end + 1;
    }
}

// Zero becomes an empty vector, and {0, 0, 1, 2} becomes {1, 2}.
Digits Significant(const Digits& d)
{
    auto first = std::find_if(d.begin(), d.end(), [](std::uint8_t v) { return v != 0; });
    return Digits(first, d.end());
}

} // namespace

QString FilterToText(const Digits& filter, const QStringList& table)
{
    QStringList parts;
    ForEachFilterNumber(filter, [&](const Digits& n) { parts.append(ToText(n, table)); });
    return parts.join(QLatin1Char(','));
}

int Compare(const Digits& a, const Digits& b)
{
    const Digits x = Significant(a), y = Significant(b);
    // Without leading zeros the longer number is the larger: {0, 0, 9} against {1, 0} compares
    // lengths 1 and 2 and gives -1.
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i] != y[i])
            return x[i] < y[i] ? -1 : 1;
    return 0;
}

bool Add(Digits& number, long long delta, int radix)
{
    // A radix of 0 would divide by zero, and with 1 the growth loop below would never use up its
    // carry.
    if (radix < 2)
        return false;
    // Works on a copy, so a failed subtraction leaves the caller's number as it was.
    Digits result = number;
    long long carry = delta;
    for (size_t i = result.size(); i-- > 0 && carry != 0;) {
        long long v = result[i] + carry;
        long long q = v / radix, r = v % radix;
        // C++ division rounds toward zero, so a negative remainder is moved into range by
        // borrowing from the next digit. {1, 0} - 1 in radix 10: v = -1 gives r = 9 and q = -1,
        // then 1 - 1 = 0, so the result is {0, 9}.
        if (r < 0) {
            r += radix;
            --q;
        }
        result[i] = static_cast<std::uint8_t>(r);
        carry = q;
    }
    if (carry < 0)
        return false;
    // What is left of the carry becomes new leading digits: {9, 9} + 1 leaves {0, 0} with carry 1
    // and ends as {1, 0, 0}.
    while (carry > 0) {
        result.insert(result.begin(), static_cast<std::uint8_t>(carry % radix));
        carry /= radix;
    }
    number = std::move(result);
    return true;
}

bool IsFiltered(const Digits& number, const Digits& filter)
{
    bool hit = false;
    ForEachFilterNumber(filter, [&](const Digits& n) { hit = hit || Compare(number, n) == 0; });
    return hit;
}

namespace {

/// The instant of the most recent daily reset at `now`.
QDateTime LastResetInstant(const tagSerialTextData& data, const QDateTime& now)
{
    // Stored fields are clamped because a QTime out of range would be invalid.
    const QTime at(std::min<int>(data.m_resetTime.m_hour, 23), std::min<int>(data.m_resetTime.m_minute, 59),
                   std::min<int>(data.m_resetTime.m_second, 59));
    QDateTime today(now.date(), at, now.timeSpec());
    return now >= today ? today : today.addDays(-1);
}

bool SkipFiltered(tagSerialTextData& data, int radix)
{
    if (!data.m_filterOn)
        return true;
    // An increment of 0 would stay on the filtered number, so skipping then goes up by one. A
    // negative increment skips downward.
    const long long step = data.m_increment != 0 ? data.m_increment : 1;
    for (int guard = 0; IsFiltered(data.m_currentDigits, data.m_filterDigits); ++guard)
        if (guard >= 10000 || !Add(data.m_currentDigits, step, radix))
            return false;
    return true;
}

} // namespace

bool IsResetDue(const tagSerialTextData& data, const QDateTime& now)
{
    if (!data.m_dailyReset)
        return false;
    // The date fields of a new record are all 0, which is no valid QDate, so its first check with
    // the reset switched on is due.
    const QDate last(data.m_resetTime.m_year, data.m_resetTime.m_month, data.m_resetTime.m_day);
    const QDate due = LastResetInstant(data, now).date();
    return !last.isValid() || last < due;
}

bool AdvanceAfterMark(tagSerialTextData& data)
{
    const int radix = static_cast<int>(data.m_digitTable.size());
    // With three marks per number, counts 1 and 2 return here and the third mark advances. A
    // setting of 0 or less acts as 1.
    if (++data.m_currentMarkCount < std::max(data.m_marksPerNumber, 1))
        return true;
    data.m_currentMarkCount = 0;
    // The maximum is not tested here; PrepareMark refuses the number when the next mark asks for
    // it.
    if (!Add(data.m_currentDigits, data.m_increment, radix))
        return false;
    return SkipFiltered(data, radix);
}

bool PrepareMark(tagSerialTextData& data, const QDateTime& now, bool& changed, QString* error)
{
    const int radix = static_cast<int>(data.m_digitTable.size());
    if (IsResetDue(data, now)) {
        // The day of the reset is stored, not the day of the mark. With a reset at 06:00, a mark
        // at 05:00 stores yesterday, so the one after 06:00 is still due.
        const QDate day = LastResetInstant(data, now).date();
        data.m_currentDigits = data.m_startDigits;
        data.m_currentMarkCount = 0;
        data.m_resetTime.m_year = static_cast<std::uint16_t>(day.year());
        data.m_resetTime.m_month = static_cast<std::uint16_t>(day.month());
        data.m_resetTime.m_day = static_cast<std::uint16_t>(day.day());
        // Qt counts Monday 1 to Sunday 7, while SYSTEMTIME has Sunday as 0.
        data.m_resetTime.m_dayOfWeek = static_cast<std::uint16_t>(day.dayOfWeek() % 7);
        changed = true;
    }
    // Tested even without an advance, because the start number just restored may itself be
    // filtered.
    if (data.m_filterOn && IsFiltered(data.m_currentDigits, data.m_filterDigits)) {
        changed = true;
        if (!SkipFiltered(data, radix)) {
            if (error)
                *error = QStringLiteral("no serial number left outside the filter");
            return false;
        }
    }
    // Follows the reset and the skipping, so it judges the number that will be marked. The maximum
    // itself may still be marked.
    if (data.m_hasMaximum && Compare(data.m_currentDigits, data.m_maximumDigits) > 0) {
        if (error)
            *error = QStringLiteral("the serial number passed its maximum %1")
                         .arg(ToText(data.m_maximumDigits, data.m_digitTable));
        return false;
    }
    return true;
}

} // namespace SerialCount
