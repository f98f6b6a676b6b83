// A field reader takes a number only when the whole word is one and finite, and then goes on
// after it; damage says which.
#include <VX_FieldReader.h>

#include <gtest/gtest.h>

#include <cmath>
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
