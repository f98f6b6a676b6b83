#pragma once
// Counting of serial-number items, kept pure so that the item, the dialog and the array
// operation agree: digit tables of the number systems, number texts to digit indexes and back,
// advancing by an increment in the table's radix, the filter and the daily reset.
//
// A number is a vector of digit indexes, most significant first. A filter list holds several
// numbers separated by kFilterSeparator (digit indexes never reach it: a table has at most 64
// digits).

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

struct tagSerialTextData;

namespace SerialCount {

using Digits = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kFilterSeparator = 255;
inline constexpr int kMaxRadix = 64;
inline constexpr int kCustomSystem = 5;

/// The digit table of number system 0-5 (5 starts as the upper-case hexadecimal digits; any
/// other value gives them too).
QStringList BuildDigitSet(int system);
/// The maximum a new item of that system gets: four times its last digit text.
QString DefaultMaximum(const QStringList& table);
/// Empty when the table can count; else why not (empty, repeated or prefix of another text, or
/// fewer than 2 or more than 64 digits).
QString CheckDigitTable(const QStringList& table);

/// The digit indexes of `text`; null with `error` naming the first text that is no digit
/// (an empty text gives no digits).
std::optional<Digits> ParseNumber(const QString& text, const QStringList& table, QString* error);
/// The digit texts of the indexes, in order (an index outside the table prints nothing).
QString ToText(const Digits& digits, const QStringList& table);
/// Numbers separated by commas, semicolons or blanks, joined by kFilterSeparator.
std::optional<Digits> ParseFilter(const QString& text, const QStringList& table, QString* error);
/// The filter numbers as text separated by commas.
QString FilterToText(const Digits& filter, const QStringList& table);

/// a < 0, a == 0 or a > 0 as a is below, equal to or above b (leading zeros do not count).
int Compare(const Digits& a, const Digits& b);
/// `number` + `delta` in `radix`, keeping its width and adding digits when it grows; false
/// (number unchanged) when a negative delta would go below zero.
bool Add(Digits& number, long long delta, int radix);
/// Whether `number` equals one of the filter's numbers.
bool IsFiltered(const Digits& number, const Digits& filter);

/// The daily reset's time of `now`'s day; whether the record is due for it at `now`: today's
/// reset time has passed and the last reset (the record's date fields) was before today.
bool IsResetDue(const tagSerialTextData& data, const QDateTime& now);

/// After one mark: the mark count goes on; after marks-per-number marks the number advances
/// by the increment, skipping filtered numbers. False when the number cannot advance (a
/// negative increment below zero, or every number filtered within the next 10000 steps).
bool AdvanceAfterMark(tagSerialTextData& data);
/// Before a mark: the daily reset (true in `changed` when it returned to the start) and the
/// maximum. False with `error` when the current number lies past the maximum.
bool PrepareMark(tagSerialTextData& data, const QDateTime& now, bool& changed, QString* error);

} // namespace SerialCount
