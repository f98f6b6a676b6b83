#pragma once
// Readable names for the cases of parameterised tests: ctest lists them, so they say what the
// case is instead of printing its bytes.

#include <cctype>
#include <string>
#include <string_view>

/// The words of the text joined into a test-name part: letters and digits kept, a '.' between
/// digits becomes 'p' ("0.5" reads "0p5"), anything else separates words with '_'.
inline std::string ParamName(std::string_view text)
{
    std::string name;
    bool newWord = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto digitAt = [&](std::size_t k) {
            return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]));
        };
        if (std::isalnum(c)) {
            if (newWord && !name.empty())
                name += '_';
            newWord = false;
            name += static_cast<char>(c);
        } else if (c == '.' && i > 0 && digitAt(i - 1) && digitAt(i + 1) && !newWord) {
            name += 'p';
        } else {
            newWord = true;
        }
    }
    return name.empty() ? std::string("case") : name;
}
