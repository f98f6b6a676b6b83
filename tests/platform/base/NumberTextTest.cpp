// Numbers as text: "%f" fixed notation and atof/atoi readers, the same in every locale.
#include <NumberText.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

TEST(NumberText, FormatFixedMatchesCPrintf)
{
    struct Case
    {
        double v;
        int decimals;
        const char* text;
    };
    // Digits past the last decimal are rounded, not cut: -0.0000099 is 9.9 millionths and becomes
    // -0.000010, while 0.0000004 is under half a millionth and becomes zero.
    const Case cases[] = {
        {1.5, 6, "1.500000"}, {-2.0, 6, "-2.000000"},       {0.0000004, 6, "0.000000"},
        {1.23456, 2, "1.23"}, {-0.0000099, 6, "-0.000010"}, {1e20, 1, "100000000000000000000.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.v, c.decimals), c.text) << c.v;
}

TEST(NumberText, IgnoresTheUserLocale)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned.
    const std::string saved = old ? old : "C";
    // A failed setlocale changes nothing, so the skip leaves the locale as it was.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(FormatFixed(2.25, 6), "2.250000");
    EXPECT_DOUBLE_EQ(AtoF("2.25"), 2.25);
    // The locale belongs to the whole process; the checks above are EXPECTs, so a failed one still
    // gets here.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(NumberText, AtoFReadsTheLongestNumberPrefix)
{
    struct Case
    {
        const char* text;
        double v;
    };
    const Case cases[] = {
        {"1.5", 1.5}, {"  -2.000000", -2.0}, {"+3", 3.0},         {"4.5abc", 4.5}, {"abc", 0.0},
        {"", 0.0},    {"1e3", 1000.0},       {"1e999", HUGE_VAL}, {"1e-999", 0.0}, {"--1", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AtoF(c.text), c.v) << c.text;
}

TEST(NumberText, AtoIReadsDigitsAndClamps)
{
    struct Case
    {
        const char* text;
        int v;
    };
    // The smallest int is spelled as a subtraction because 2147483648 itself doesn't fit an int.
    const Case cases[] = {
        {"101", 101}, {" -7x", -7}, {"x7", 0}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AtoI(c.text), c.v) << c.text;
}
