// A field reader takes a number only when the whole word is one and finite, and then goes on
// after it; damage says which; a count must match the values left on its line.
#include <VX_FieldReader.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

TEST(VX_FieldReader, NumbersAreWholeFiniteWords)
{
    const struct
    {
        const char* line;
        double value;
        const char* error; ///< null: the value is read
    } cases[] = {
        {" 1.5", 1.5, nullptr},
        {"   +2 9", 2, nullptr},
        {" -0", -0.0, nullptr},
        {" 1e-300", 1e-300, nullptr},
        {" 1.5x", 0, "a number is not valid"},
        {" nan", 0, "a number is not valid"},
        {" inf", 0, "a number is not valid"},
        {" 1e400", 0, "a number is not valid"},
        {" +", 0, "a number is not valid"},
        {" ++1", 0, "a number is not valid"},
        {" 1.5\t2", 0, "a number is not valid"},
        {"  ", 0, "a value is missing"},
        {"", 0, "a value is missing"},
    };
    for (const auto& c : cases) {
        VX_FieldReader f(c.line);
        if (c.error) {
            try {
                f.Double();
                ADD_FAILURE() << c.line;
            } catch (const VX_FormatError& e) {
                EXPECT_STREQ(e.what(), c.error) << c.line;
            }
            continue;
        }
        const double v = f.Double();
        EXPECT_EQ(v, c.value) << c.line;
        EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.line;
    }
    // The values after a number are read from where it ended.
    VX_FieldReader f(" 3 1.25 -7 x");
    ASSERT_EQ(f.Count(1), 3u);
    EXPECT_EQ(f.Double(), 1.25);
    EXPECT_EQ(f.Double(), -7);
    EXPECT_EQ(f.Word(), "x");
    EXPECT_TRUE(f.AtEnd());
}

// The values left are counted eight bytes at a time: every placement of word starts and runs of
// spaces across and inside the eight-byte steps counts as one byte at a time does.
TEST(VX_FieldReader, ValuesLeftCountsEveryWord)
{
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            // Spaces and bytes one bit off a space (0x21, 0x30, 0x60, 0xA0) and high bytes.
            static const char kBytes[] = {' ', ' ', ' ', '!', '0', '`', '\xA0', '\xFF', '\t', 'x'};
            line.push_back(kBytes[random() % sizeof kBytes]);
        }
        std::size_t expected = 0;
        for (std::size_t i = 0; i < line.size(); ++i)
            expected += line[i] != ' ' && (i == 0 || line[i - 1] == ' ');
        EXPECT_EQ(VX_FieldReader(line).ValuesLeft(), expected) << '"' << line << '"';
    }
    // A count is checked against them.
    EXPECT_EQ(VX_FieldReader(" 2 1 2 3  4 5 6 ").Count(3), 2u);
    for (const char* bad : {" 2 1 2 3 4 5", " 2 1 2 3 4 5 6 7", " -1"}) {
        try {
            VX_FieldReader(bad).Count(3);
            ADD_FAILURE() << bad;
        } catch (const VX_FormatError& e) {
            EXPECT_STREQ(e.what(), "a count does not match its values") << bad;
        }
    }
}
