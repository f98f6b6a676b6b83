#pragma once
// Numbers as text, always in the C locale whatever the user's locale: the fixed notation of
// printf's "%.Nf" and the lenient readers of atof/atoi, which take the longest number at the
// start of the text and give 0 when there is none.

#include <string>
#include <string_view>

/// The text of printf("%.*f", decimals, v) in the C locale.
std::string FormatFixed(double v, int decimals = 6);
/// atof in the C locale: leading blanks skipped, the longest number prefix, else 0.0.
double AtoF(std::string_view text);
inline double AtoF(const char* text)
{
    return AtoF(std::string_view(text));
}
/// atoi: leading blanks skipped, an optional sign and digits, else 0; clamped to the int range.
int AtoI(std::string_view text);
inline int AtoI(const char* text)
{
    return AtoI(std::string_view(text));
}
