// The line archive splits lines exactly and numbers round-trip bit-exact, whatever the locale.
#include "VX_Archive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(VX_Archive, SplitsLinesAndStripsLineEnds)
{
    // The text mixes a CRLF, plain line feeds, an empty line and a tail with no line end: the
    // carriage return goes, the empty line stays, and the tail still counts as a line.
    VX_Archive ar(std::string("a\r\nb\n\nlast"));
    std::string_view line;
    std::vector<std::string> got;
    while (ar.ReadString(line))
        got.emplace_back(line);
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "", "last"}));
    // The loop has used up the text, so a required read throws where ReadString returned false.
    EXPECT_THROW(ar.ReadRequired(), VX_FormatError);
}

TEST(VX_Archive, DoublesRoundTripExactly)
{
    for (double v : {0.0, -0.0, 1.5, -2.0, 0.1, 1e-300, 123456.789012345678, std::nextafter(1.0, 2.0),
                     std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()}) {
        double back = 42;
        ASSERT_TRUE(VX_Archive::ParseDouble(VX_Archive::FormatDouble(v), back));
        // 0.0 == -0.0 holds, so only the sign bit can show a lost minus.
        EXPECT_EQ(std::signbit(v), std::signbit(back));
        EXPECT_EQ(v, back);
    }
}

TEST(VX_Archive, RejectsTextThatIsNoNumber)
{
    double d;
    int i;
    for (const char* bad : {"", "x", "1.5x", " 1", "1 ", "--1"})
        EXPECT_FALSE(VX_Archive::ParseDouble(bad, d)) << bad;
    EXPECT_FALSE(VX_Archive::ParseInt("99999999999", i));
    EXPECT_TRUE(VX_Archive::ParseInt("+12", i));
    EXPECT_EQ(i, 12);
}
