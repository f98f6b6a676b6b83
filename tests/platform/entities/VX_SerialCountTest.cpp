// Serial numbers count as the operator expects: digit texts parse and print in any table,
// numbers advance by the increment every m marks in the table's radix, filtered numbers are
// skipped, the maximum stops the run and the daily reset returns to the start once a day.

#include "VX_SerialCount.h"
#include "VX_SerialText.h"

#include <gtest/gtest.h>

using namespace SerialCount;

namespace {

TEST(SerialDigits, ParseAndPrintInEveryTable)
{
    // A digit is a text, not a character: "ab" is the single digit 2 and "c" the digit 3, so the
    // five characters of the custom case below read as 1, 0, 2, 3.
    const QStringList custom{QString::fromUtf8("零"), QString::fromUtf8("一"), QStringLiteral("ab"),
                             QStringLiteral("c")};
    struct Case
    {
        QStringList table;
        QString text;
        std::optional<Digits> digits;
    } cases[] = {
        {BuildDigitSet(2), "0012", Digits{0, 0, 1, 2}},
        {BuildDigitSet(2), "12x4", std::nullopt}, // refused, never silently 12
        {BuildDigitSet(2), "", Digits{}},
        {BuildDigitSet(0), "1012", std::nullopt},
        {BuildDigitSet(3), "fF", std::nullopt},
        {BuildDigitSet(4), "ff", Digits{15, 15}},
        {custom, QString::fromUtf8("一零abc"), Digits{1, 0, 2, 3}},
        {custom, QStringLiteral("a"), std::nullopt}, // an unfinished digit text
    };
    for (const Case& c : cases) {
        QString error;
        // An empty text is a valid number without digits, which differs from the nullopt of a
        // refused text. A refusal must also fill the error.
        const auto got = ParseNumber(c.text, c.table, &error);
        EXPECT_EQ(got, c.digits) << c.text.toStdString();
        // Printing must give back the exact input, so leading zeros are kept as digits: "0012"
        // stays four wide.
        if (got)
            EXPECT_EQ(ToText(*got, c.table), c.text);
        else
            EXPECT_FALSE(error.isEmpty());
    }
}

TEST(SerialDigits, TablesAndDefaultMaximums)
{
    EXPECT_EQ(BuildDigitSet(0), QStringList({"0", "1"}));
    EXPECT_EQ(BuildDigitSet(1).size(), 8);
    // The default maximum is the table's highest digit, four times.
    EXPECT_EQ(DefaultMaximum(BuildDigitSet(2)), "9999");
    EXPECT_EQ(DefaultMaximum(BuildDigitSet(3)), "FFFF");
    EXPECT_EQ(DefaultMaximum(BuildDigitSet(4)), "ffff");
    EXPECT_EQ(BuildDigitSet(5), BuildDigitSet(9)); // custom and unknown start as upper hex
    EXPECT_TRUE(CheckDigitTable(BuildDigitSet(5)).isEmpty());
    // An empty result means the table is accepted. Refused here are a table with one digit, an
    // empty digit text, a repeated one, and "1" beside "12", where one digit text begins another
    // and parsing would be ambiguous.
    for (const QStringList& bad :
         {QStringList{"0"}, QStringList{"0", ""}, QStringList{"0", "1", "0"}, QStringList{"1", "12"}})
        EXPECT_FALSE(CheckDigitTable(bad).isEmpty()) << bad.join(',').toStdString();
}

TEST(SerialDigits, AddCarriesGrowsAndRefusesBelowZero)
{
    // Digits run from the highest to the lowest. In radix 2, 001 plus 17 is 18, which is 10010 and
    // needs two more places. Taking 3 from 10 gives 07, keeping the width, while 02 less 3 is
    // refused and the number stays as it was. The last case needs a delta wider than 32 bits.
    struct Case
    {
        Digits number;
        long long delta;
        int radix;
        Digits expected;
        bool ok;
    } cases[] = {
        {{0, 0, 0, 9}, 1, 10, {0, 0, 1, 0}, true},
        {{9, 9, 9, 9}, 1, 10, {1, 0, 0, 0, 0}, true}, // past the width adds a digit
        {{0, 0, 1}, 17, 2, {1, 0, 0, 1, 0}, true},
        {{0, 1, 5}, 2, 16, {0, 1, 7}, true},
        {{1, 0}, -3, 10, {0, 7}, true},
        {{0, 2}, -3, 10, {0, 2}, false},
        {{0, 0}, 123456789012LL, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2}, true},
    };
    for (const Case& c : cases) {
        // Add changes its argument in place, so each case works on a copy.
        Digits n = c.number;
        EXPECT_EQ(Add(n, c.delta, c.radix), c.ok);
        EXPECT_EQ(n, c.expected);
    }
    // Numbers compare by value, not by width or first digit: 0012 equals 12, and 9 is less than
    // 10.
    EXPECT_EQ(Compare({0, 0, 1, 2}, {1, 2}), 0);
    EXPECT_LT(Compare({9}, {1, 0}), 0);
}

// Sets only the number and its stepping; the table, maximum, filter and reset keep the defaults of
// tagSerialTextData until a test changes them.
tagSerialTextData Decimal(Digits current, int increment = 1, int marksPerNumber = 1)
{
    tagSerialTextData d;
    d.m_currentDigits = std::move(current);
    d.m_increment = increment;
    d.m_marksPerNumber = marksPerNumber;
    return d;
}

/// The numbers shown at `marks` consecutive marks.
QStringList MarkNumbers(tagSerialTextData& d, int marks,
                        const QDateTime& now = QDateTime(QDate(2026, 1, 1), QTime(9, 0)))
{
    // The number is read between the two calls because PrepareMark may still change it, by
    // skipping filtered values or by a reset, and AdvanceAfterMark moves it on. A refusal ends the
    // run and adds its message as the last entry.
    QStringList shown;
    for (int i = 0; i < marks; ++i) {
        bool changed = false;
        QString error;
        if (!PrepareMark(d, now, changed, &error)) {
            shown.append("stop: " + error);
            break;
        }
        shown.append(ToText(d.m_currentDigits, d.m_digitTable));
        EXPECT_TRUE(AdvanceAfterMark(d));
    }
    return shown;
}

TEST(SerialCounting, IncrementMarksPerNumberFilterAndMaximum)
{
    tagSerialTextData plain = Decimal({0, 0, 0, 1});
    EXPECT_EQ(MarkNumbers(plain, 3), QStringList({"0001", "0002", "0003"}));

    // Each number is used for two marks and then grows by 5: 1, 1, 6, 6, 11.
    tagSerialTextData repeated = Decimal({0, 0, 0, 1}, 5, 2);
    EXPECT_EQ(MarkNumbers(repeated, 5), QStringList({"0001", "0001", "0006", "0006", "0011"}));

    tagSerialTextData filtered = Decimal({0, 0, 0, 3});
    QString error;
    filtered.m_filterOn = 1;
    // Both separators and stray blanks are accepted. The filter matches by value, so "4" also
    // skips 0004: after 3 the count passes 4 and 5 to reach 6, then passes 7 to reach 8. Printing
    // the filter keeps each entry's own width.
    filtered.m_filterDigits = *ParseFilter("4; 0005 ,7", filtered.m_digitTable, &error);
    EXPECT_EQ(MarkNumbers(filtered, 4), QStringList({"0003", "0006", "0008", "0009"}));
    EXPECT_EQ(FilterToText(filtered.m_filterDigits, filtered.m_digitTable), "4,0005,7");

    tagSerialTextData capped = Decimal({0, 0, 9, 8});
    // The maximum itself may still be marked. Advancing past 0099 succeeds, and it is the next
    // PrepareMark that refuses, so the list holds two numbers and the stop message.
    capped.m_maximumDigits = {0, 0, 9, 9};
    const QStringList shown = MarkNumbers(capped, 4);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[1], "0099");
    EXPECT_TRUE(shown[2].startsWith("stop: ") && shown[2].contains("0099")); // never wraps

    tagSerialTextData hex = Decimal({0, 0, 0, 15});
    hex.m_digitTable = BuildDigitSet(3);
    // Without a maximum the count runs on freely; the carry from F to 10 follows the table's
    // sixteen digits.
    hex.m_hasMaximum = 0;
    EXPECT_EQ(MarkNumbers(hex, 2), QStringList({"000F", "0010"}));
}

TEST(SerialCounting, DailyResetReturnsToTheStartOnceADay)
{
    tagSerialTextData d = Decimal({0, 0, 4, 2});
    d.m_startDigits = {0, 0, 0, 1};
    d.m_dailyReset = 1;
    // One field holds both things the reset needs: the day it last happened and the time of day it
    // is due.
    d.m_resetTime = {2026, 3, 0, 13, 6, 30, 0, 0}; // last reset 13 March, daily at 06:30
    struct Step
    {
        QDateTime now;
        bool reset;
    } steps[] = {
        {QDateTime(QDate(2026, 3, 14), QTime(6, 29, 59)), false}, // before today's time
        {QDateTime(QDate(2026, 3, 14), QTime(6, 30, 0)), true},
        {QDateTime(QDate(2026, 3, 14), QTime(23, 59, 59)), false}, // once a day only
        {QDateTime(QDate(2026, 3, 15), QTime(0, 0, 1)), false},    // midnight is no reset
        {QDateTime(QDate(2026, 3, 17), QTime(5, 0, 0)), true},     // a missed day's reset
    };
    // The steps share d and must run in this order, since each depends on the reset time the one
    // before it left behind.
    for (const Step& s : steps) {
        // Only the number is put back, so that a reset shows up again; the reset time has to carry
        // over.
        d.m_currentDigits = {0, 0, 4, 2};
        bool changed = false;
        QString error;
        ASSERT_TRUE(PrepareMark(d, s.now, changed, &error));
        EXPECT_EQ(changed, s.reset) << s.now.toString().toStdString();
        EXPECT_EQ(d.m_currentDigits, s.reset ? Digits({0, 0, 0, 1}) : Digits({0, 0, 4, 2}));
    }
    // At 05:00 on the 17th that day's 06:30 has not come yet, so the latest reset due is the one
    // of the 16th. Recording the 16th leaves the reset of the 17th still to come.
    EXPECT_EQ(d.m_resetTime.m_day, 16); // the reset it made was the one due on the 16th
}

} // namespace
