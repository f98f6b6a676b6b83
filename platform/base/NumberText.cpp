/*
 * Turns doubles into fixed notation and reads numbers back from the start of a text with to_chars,
 * from_chars and a hand-written digit loop, none of which look at the locale.
 */
#include "NumberText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

std::string FormatFixed(double v, int decimals)
{
    if (std::isnan(v))
        return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v))
        return v < 0 ? "-inf" : "inf";
    std::string out(32, '\0');
    for (;;) {
        auto r = std::to_chars(out.data(), out.data() + out.size(), v, std::chars_format::fixed, decimals);
        if (r.ec == std::errc()) {
            out.resize(static_cast<std::size_t>(r.ptr - out.data()));
            return out;
        }
        // The buffer doubles until the text fits: the largest double has 309 digits before the
        // point, so with 6 decimals it needs 316 characters and ends at 512.
        out.resize(out.size() * 2);
    }
}

namespace {

std::string_view skipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\f' || text[i] == '\v'))
        ++i;
    return text.substr(i);
}

} // namespace

double AtoF(std::string_view text)
{
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
        // from_chars accepts a '-' of its own, so without this check "+-5" would be read as -5.
        if (!text.empty() && (text.front() == '+' || text.front() == '-'))
            return 0.0;
    }
    double v = 0.0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // atof gives +-HUGE_VAL on overflow and 0 on underflow; from_chars leaves v alone.
        const std::size_t e = text.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
        v = tiny ? 0.0 : HUGE_VAL;
    } else if (r.ec != std::errc()) {
        return 0.0;
    }
    return negative ? -v : v;
}

int AtoI(std::string_view text)
{
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        v = v * 10 + (c - '0');
        // Stopping just past 2147483648 keeps v from overflowing on long digit runs. That value
        // itself must pass, as "-2147483648" is a valid int; "99999999999" stops at 9999999999 and
        // is clamped below.
        if (v > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (negative)
        v = -v;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}
