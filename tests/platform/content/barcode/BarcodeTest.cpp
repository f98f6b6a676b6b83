// The bar-code engine turns a code type, value and options into the right modules in millimetres, or a clear
// error.
#include <Barcode.h>
#include <ParamName.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Fields other than the type keep their defaults, so a test that sets nothing else also pins what
// the defaults give.
VX_BarcodeOptions Options(VX_BarcodeType type)
{
    VX_BarcodeOptions o;
    o.m_codeType = static_cast<int>(type);
    return o;
}

// A refused value is reported with EXPECT, since ASSERT cannot be used in a function that returns
// a value. The caller then carries on with the symbol of the failed result, so tests that expect a
// refusal call MakeBarcodeSymbol directly.
VX_BarcodeSymbol Encode(const VX_BarcodeOptions& o, const QString& value)
{
    VX_BarcodeResult r = MakeBarcodeSymbol(o, value);
    EXPECT_TRUE(r.IsValid()) << r.m_error.toStdString();
    return r.m_symbol;
}

/// The single module row of a 1-D symbol as '1' and '0'.
std::string Row(const VX_BarcodeSymbol& s, int row = 0)
{
    std::string bits;
    for (int c = 0; c < s.m_columns; ++c) {
        bits += s.IsDark(row, c) ? '1' : '0';
    }
    return bits;
}

// Shoelace formula. The result is positive for a counter-clockwise outline with y pointing up and
// negative for a clockwise one, so adding outer boundaries and holes gives the net area. The unit
// square (0,0), (1,0), (1,1), (0,1), (0,0) sums to 2 and returns 1. The last point must repeat the
// first, because no closing edge is added here.
double SignedArea(const VX_Polyline& p)
{
    double a = 0.0;
    const auto& pts = p.Points();
    // Written as i + 1 < size, because size() - 1 would wrap round to a huge number for an empty
    // list.
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        a += pts[i].x * pts[i + 1].y - pts[i + 1].x * pts[i].y;
    }
    return a / 2.0;
}

// Adds the entries up, which equals the number of dark modules as long as each entry is 0 or 1.
int DarkCount(const VX_BarcodeSymbol& s)
{
    int n = 0;
    for (auto d : s.m_dark) {
        n += d;
    }
    return n;
}

/// EAN-13 bars from the standard's tables, independent of any encoder.
std::string Ean13Pattern(const std::string& digits13)
{
    // One table is enough for all three digit sets. The right-hand code is the complement of L,
    // and G is that complement read backwards: digit 0 is 0001101 in L, 1110010 on the right and
    // 0100111 in G.
    static const char* L[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                "0110001", "0101111", "0111011", "0110111", "0001011"};
    // The row is picked by the first of the 13 digits. That digit gets no bars of its own; it is
    // carried by the choice of L or G for the next six.
    static const char* parity[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                     "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
    auto r = [](int d) {
        std::string s = L[d];
        for (char& ch : s) {
            ch = ch == '0' ? '1' : '0';
        }
        return s;
    };
    // Guard bars and digits add up to 3 + 6 * 7 + 5 + 6 * 7 + 3 = 95 modules.
    std::string bits = "101";
    const char* par = parity[digits13[0] - '0'];
    for (int i = 1; i <= 6; ++i) {
        const int d = digits13[i] - '0';
        const std::string right = r(d);
        bits += par[i - 1] == 'L' ? std::string(L[d]) : std::string(right.rbegin(), right.rend());
    }
    bits += "01010";
    // The last of these digits is the check digit. It is taken from the argument and not worked
    // out here, so the caller has to pass all 13 digits.
    for (int i = 7; i <= 12; ++i) {
        bits += r(digits13[i] - '0');
    }
    return bits + "101";
}

} // namespace

// Type numbers run from 0 to 26, and the tests sit on the edges: 22 is the last one-dimensional
// type and 23 the first two-dimensional one. A number outside the range has an empty name, and 27
// does not count as one-dimensional. Adding a type moves these numbers.
TEST(BarcodeTable, TypesNamesAndDimensionality)
{
    ASSERT_EQ(GetSupportBarcodeCount(), 27);
    EXPECT_EQ(GetBarcodeName(0), "EAN add-on 2");
    EXPECT_EQ(GetBarcodeName(11), "GS1-128");
    EXPECT_EQ(GetBarcodeName(26), "GS1 DataMatrix");
    EXPECT_TRUE(GetBarcodeName(27).isEmpty());
    EXPECT_TRUE(GetBarcodeName(-1).isEmpty());
    EXPECT_TRUE(IsBarcode1D(0));
    EXPECT_TRUE(IsBarcode1D(22));
    EXPECT_FALSE(IsBarcode1D(23));
    EXPECT_FALSE(IsBarcode1D(26));
    EXPECT_FALSE(IsBarcode1D(27));
}

// Kept at namespace scope because TypeCase stores a bare pointer to the characters, which must
// stay valid until the parameterised test has run.
const std::string kTooLongForPdf417(3000, 'x');

// One accepted and one refused value for a type, both in UTF-8 and both used with that type's
// default options.
struct TypeCase
{
    VX_BarcodeType type;
    const char* good;
    const char* bad;
};

class EveryType : public ::testing::TestWithParam<TypeCase>
{
};

TEST_P(EveryType, ValidValueEncodesInvalidValueIsRefused)
{
    const TypeCase& c = GetParam();
    const VX_BarcodeOptions o = Options(c.type);
    const VX_BarcodeResult good = MakeBarcodeSymbol(o, QString::fromUtf8(c.good));
    // ASSERT stops here on a refusal, as the checks below would mean nothing on a failed symbol.
    ASSERT_TRUE(good.IsValid()) << good.m_error.toStdString();
    const VX_BarcodeSymbol& s = good.m_symbol;
    EXPECT_FALSE(s.m_outline.empty());
    // Outer boundaries and holes together cover exactly the dark modules.
    double outlineArea = 0.0, darkArea = 0.0;
    // Holes run the other way round and subtract themselves. A hole with the wrong direction, or a
    // boundary drawn twice, therefore breaks the comparison with the dark area.
    for (const VX_Polyline& p : s.m_outline) {
        EXPECT_TRUE(p.IsClosed());
        outlineArea += SignedArea(p);
    }
    for (int r = 0; r < s.m_rows; ++r) {
        for (int k = 0; k < s.m_columns; ++k) {
            // The rectangle is asked for module by module, so the sum also holds where columns
            // differ in width or rows in height.
            darkArea += s.IsDark(r, k) ? s.ModuleRect(r, k).Width() * s.ModuleRect(r, k).Height() : 0.0;
        }
    }
    EXPECT_GT(darkArea, 0.0);
    EXPECT_NEAR(outlineArea, darkArea, 1e-6);
    EXPECT_GT(good.m_symbol.m_frame.Width(), 0.0);
    EXPECT_GT(good.m_symbol.m_frame.Height(), 0.0);
    EXPECT_EQ(good.m_symbol.m_oneDimensional, IsBarcode1D(o.m_codeType));

    const VX_BarcodeResult bad = MakeBarcodeSymbol(o, QString::fromUtf8(c.bad));
    EXPECT_FALSE(bad.IsValid());
    // A refused value must leave no outline behind that a caller could draw by mistake.
    EXPECT_TRUE(bad.m_symbol.m_outline.empty());
}

// Several good values leave the check digit to the engine, such as 12 digits for EAN-13 or 11 for
// UPC-A. The bad ones break a rule of their own type: an odd number of digits for Code 128 C,
// lower case for Code 128 A, an ISBN ending in 0 where the sum gives 7. The QR row depends on the
// default version, since a larger one would hold its long value. Test names go through ParamName
// because gtest does not accept the spaces and hyphens of the display names.
INSTANTIATE_TEST_SUITE_P(
    Barcode, EveryType,
    ::testing::Values(
        TypeCase{VX_BarcodeType::EanAddOn2, "01", "123"},
        TypeCase{VX_BarcodeType::EanAddOn5, "12345", "123456"},
        TypeCase{VX_BarcodeType::Code11, "123-45", "12A"},
        TypeCase{VX_BarcodeType::Code128, "ABC-12345", "Lumora \xe2\x82\xac"}, // no Latin-1 euro
        TypeCase{VX_BarcodeType::Code128A, "ABC-12345", "abc"},
        TypeCase{VX_BarcodeType::Code128B, "abc-123", "\xe4\xb8\xad"},
        TypeCase{VX_BarcodeType::Code128C, "123456", "12345"},
        TypeCase{VX_BarcodeType::Iata2of5, "1234", "12A4"},
        TypeCase{VX_BarcodeType::Code39, "CODE-39", "code39#"},
        TypeCase{VX_BarcodeType::Code39FullAscii, "Code 39+", "\xc3\xa9"},
        TypeCase{VX_BarcodeType::Code93, "CODE93", "\xc3\xa9"},
        TypeCase{VX_BarcodeType::Gs1_128, "[01]12345678901231", "[01]1234"},
        TypeCase{VX_BarcodeType::Ean13, "400638133393", "40063813339A"},
        TypeCase{VX_BarcodeType::Ean8, "1234567", "1234567890"},
        TypeCase{VX_BarcodeType::Interleaved2of5, "123456", "12A456"},
        TypeCase{VX_BarcodeType::Industrial2of5, "123456", "12-456"},
        TypeCase{VX_BarcodeType::Isbn, "9781234567897", "9781234567890"},
        TypeCase{VX_BarcodeType::Matrix2of5, "123456", "ABC"},
        TypeCase{VX_BarcodeType::MsiPlessey, "123456", "12A"},
        TypeCase{VX_BarcodeType::Postnet, "12345", "1234A"},
        TypeCase{VX_BarcodeType::Codabar, "A123456B", "A12E"},
        TypeCase{VX_BarcodeType::UpcA, "03600029145", "0360002914"},
        TypeCase{VX_BarcodeType::UpcE, "0123456", "012345678"},
        TypeCase{VX_BarcodeType::QrCode, "Lumora-0001", "Lumora-0001, far too long for version one"},
        TypeCase{VX_BarcodeType::Pdf417, "Lumora PDF417", kTooLongForPdf417.c_str()},
        TypeCase{VX_BarcodeType::DataMatrix, "LUMORA 2026", ""},
        TypeCase{VX_BarcodeType::Gs1DataMatrix, "[01]12345678901231", "[01]1234"}),
    [](const auto& p) { return ParamName(GetBarcodeName(static_cast<int>(p.param.type)).toStdString()); });

// Twelve digits go in and the engine adds the thirteenth. The weighted sum of 400638133393 is 20 +
// 3 * 23 = 89, so the check digit is 1. The bars are compared with Ean13Pattern module by module,
// so a mistake shared by the engine and its encoder cannot hide.
TEST(BarcodeEncoding, Ean13BarsFollowTheStandardTablesAndTextHasTheCheckDigit)
{
    VX_BarcodeOptions o = Options(VX_BarcodeType::Ean13);
    o.m_readableText = 2;
    const VX_BarcodeSymbol s = Encode(o, "400638133393");
    EXPECT_EQ(Row(s), Ean13Pattern("4006381333931"));
    EXPECT_EQ(s.m_text, "4006381333931");
    // A typed check digit is checked, not taken blindly.
    EXPECT_TRUE(MakeBarcodeSymbol(o, "4006381333931").IsValid());
    EXPECT_FALSE(MakeBarcodeSymbol(o, "4006381333932").IsValid());
}

// The kind of fault is a value apart from the message, so code can tell refusals from one another
// without reading text.
TEST(BarcodeEncoding, ARefusalSaysItsKind)
{
    // The 60 letters used with this are well past version 1, which holds at most 25 alphanumeric
    // characters at its lowest correction level.
    VX_BarcodeOptions smallQr = Options(VX_BarcodeType::QrCode);
    smallQr.m_qrVersion = 0; // version 1
    VX_BarcodeOptions badQr = Options(VX_BarcodeType::QrCode);
    // Versions are given as positions from 0 to 39, so 99 lies far outside.
    badQr.m_qrVersion = 99;
    const struct
    {
        const char* what;
        VX_BarcodeOptions options;
        QString value;
        VX_BarcodeFault fault;
    } cases[] = {
        {"letters in EAN-13", Options(VX_BarcodeType::Ean13), "ABC", VX_BarcodeFault::InvalidData},
        {"a wrong check digit", Options(VX_BarcodeType::Ean13), "4006381333932",
         VX_BarcodeFault::InvalidCheck},
        {"no value", Options(VX_BarcodeType::Code128), "", VX_BarcodeFault::Empty},
        {"too long for version 1", smallQr, QString(60, u'A'), VX_BarcodeFault::TooLong},
        {"a setting out of range", badQr, "A", VX_BarcodeFault::Setting},
        {"a code that encodes", Options(VX_BarcodeType::Code128), "A1", VX_BarcodeFault::None},
    };
    // The last row is a success and must report None, which shows that the field is also
    // meaningful when nothing went wrong.
    for (const auto& c : cases)
        EXPECT_EQ(MakeBarcodeSymbol(c.options, c.value).m_fault, c.fault) << c.what;
}

// Subset B is forced so that the symbol count is known in advance; the automatic type may choose a
// shorter encoding.
TEST(BarcodeEncoding, Code128WidthIsElevenModulesPerSymbolAndThirteenForStop)
{
    VX_BarcodeOptions o = Options(VX_BarcodeType::Code128B);
    o.m_narrowWidth = 0.25;
    o.m_quietZoneWidth = 2.0;
    const VX_BarcodeSymbol s = Encode(o, "ABC-12345");
    // Start, nine characters, check: eleven symbols of 11 modules, and the stop's 13.
    EXPECT_EQ(s.m_columns, 11 * 11 + 13);
    // 134 modules of 0.25 mm are 33.5 mm, and the quiet zone on both sides makes the frame 37.5 mm
    // wide.
    EXPECT_NEAR(s.m_frame.Width(), (11 * 11 + 13) * 0.25 + 2 * 2.0, 1e-9);
    // No height is set above, so this pins the frame height that the default options give.
    EXPECT_NEAR(s.m_frame.Height(), 8.0, 1e-9);
    // Code 128 may switch to subset C for the digit pairs: never wider than subset B.
    EXPECT_LE(Encode(Options(VX_BarcodeType::Code128), "ABC-12345").m_columns, s.m_columns);
}

TEST(BarcodeEncoding, Code39WideAndNarrowWidthsAreMeasured)
{
    VX_BarcodeOptions o = Options(VX_BarcodeType::Code39);
    o.m_narrowWidth = 0.3;
    o.m_wideWidth = 0.9;
    // Without a quiet zone the frame is exactly as wide as the bars and the spaces between them,
    // so its width can be worked out from the elements alone.
    o.m_quietZoneWidth = 0.0;
    const VX_BarcodeSymbol s = Encode(o, "A");
    // "*A*": three characters of nine elements, three of them wide, and two narrow gaps.
    EXPECT_NEAR(s.m_frame.Width(), 9 * 0.9 + 20 * 0.3, 1e-9);
    int narrow = 0, wide = 0;
    // Only dark bars have outlines. Wide and narrow spaces show up in the frame width checked
    // above, not in these counts.
    for (const VX_Polyline& bar : s.m_outline) {
        const double w = bar.GetBox().Width();
        narrow += std::abs(w - 0.3) < 1e-9;
        wide += std::abs(w - 0.9) < 1e-9;
    }
    // Catches a bar that has neither of the two widths.
    EXPECT_EQ(narrow + wide, static_cast<int>(s.m_outline.size()));
    EXPECT_EQ(narrow, 9); // "*" and "A" have two wide bars of five each
    EXPECT_EQ(wide, 6);

    // The check digit adds one character (three wide, six narrow elements and a gap).
    o.m_checkDigit = true;
    // Text has to be switched on, because the symbol's text stays empty at 0.
    o.m_readableText = 1;
    const VX_BarcodeSymbol checked = Encode(o, "A");
    EXPECT_NEAR(checked.m_frame.Width() - s.m_frame.Width(), 3 * 0.9 + 7 * 0.3, 1e-9);
    EXPECT_EQ(checked.m_text.size(), 4);
}

// Fixes the layout of a symbol: x starts at the left edge of the quiet zone, y at the foot of the
// bars, and y grows upwards. Text below the bars therefore has negative y.
TEST(BarcodeEncoding, QuietZoneAndReadableTextBox)
{
    VX_BarcodeOptions o = Options(VX_BarcodeType::Code128);
    o.m_quietZoneWidth = 3.0;
    o.m_height = 10.0;
    o.m_symbolGap = 0.5;
    o.m_textHeight = 2.0;
    o.m_textOffsetX = 1.0;
    o.m_textOffsetY = -0.25;
    // Value 2 puts the text below the bars, 1 above them, and 0 leaves it out.
    o.m_readableText = 2;
    const VX_BarcodeSymbol s = Encode(o, "LUMORA");
    const VX_Rect bars = GetVX_PolylineListBox(s.m_outline);
    EXPECT_NEAR(bars.xmin, 3.0, 1e-9);
    EXPECT_NEAR(s.m_frame.xmax - bars.xmax, 3.0, 1e-9);
    EXPECT_NEAR(s.m_frame.xmin, 0.0, 1e-9);
    EXPECT_NEAR(bars.ymin, 0.0, 1e-9);
    EXPECT_NEAR(bars.ymax, 10.0, 1e-9);

    EXPECT_EQ(s.m_text, "LUMORA");
    EXPECT_NEAR(s.m_textBox.Center().x, bars.Center().x + 1.0, 1e-9);
    // The gap and the offset add up to -0.75, so the 2 mm box reaches down to -2.75.
    EXPECT_NEAR(s.m_textBox.ymax, -0.5 - 0.25, 1e-9);
    EXPECT_NEAR(s.m_textBox.Height(), 2.0, 1e-9);

    o.m_readableText = 1;
    const VX_BarcodeSymbol top = Encode(o, "LUMORA");
    // The offset keeps its sign above the bars as well: -0.25 moves the text down, here towards
    // the bars, and leaves 0.25 mm of the 0.5 mm gap.
    EXPECT_NEAR(top.m_textBox.ymin, 10.0 + 0.5 - 0.25, 1e-9);

    o.m_readableText = 0;
    EXPECT_TRUE(Encode(o, "LUMORA").m_text.isEmpty());
}

// In a reversed symbol the border comes first and runs counter-clockwise. The bars follow in the
// same order as in the plain symbol, each with its direction turned round so that it counts as a
// hole.
TEST(BarcodeEncoding, ReverseOutlineIsTheGrownFrameWithTheBarsAsHoles)
{
    VX_BarcodeOptions o = Options(VX_BarcodeType::Code128);
    const VX_BarcodeSymbol plain = Encode(o, "ABC");
    o.m_reverse = true;
    o.m_reverseOffset = 1.5;
    const VX_BarcodeSymbol rev = Encode(o, "ABC");

    ASSERT_EQ(rev.m_outline.size(), plain.m_outline.size() + 1);
    // The frame already includes the quiet zone, so the offset is added outside it.
    VX_Rect grown = plain.m_frame;
    grown.Inflate(1.5);
    const VX_Rect border = rev.m_outline[0].GetBox();
    EXPECT_NEAR(border.xmin, grown.xmin, 1e-9);
    EXPECT_NEAR(border.xmax, grown.xmax, 1e-9);
    EXPECT_NEAR(border.ymin, grown.ymin, 1e-9);
    EXPECT_NEAR(border.ymax, grown.ymax, 1e-9);
    EXPECT_GT(SignedArea(rev.m_outline[0]), 0.0);
    double barArea = 0.0;
    for (std::size_t i = 1; i < rev.m_outline.size(); ++i) {
        EXPECT_LT(SignedArea(rev.m_outline[i]), 0.0);
        // Index i - 1 skips the border, which only the reversed outline has.
        EXPECT_NEAR(SignedArea(rev.m_outline[i]), -SignedArea(plain.m_outline[i - 1]), 1e-9);
        barArea -= SignedArea(rev.m_outline[i]);
    }
    // In Code 128 a dark module is one narrow width wide and the full height tall, so the area
    // follows from the count.
    EXPECT_NEAR(barArea, DarkCount(plain) * o.m_narrowWidth * o.m_height, 1e-9);

    // Two-dimensional codes ignore the reverse switch.
    VX_BarcodeOptions qr = Options(VX_BarcodeType::QrCode);
    qr.m_reverse = true;
    EXPECT_GT(SignedArea(Encode(qr, "Lumora").m_outline[0]), 0.0);
}

TEST(BarcodeEncoding, PostnetShortBarsAreHalfHeight)
{
    VX_BarcodeOptions o = Options(VX_BarcodeType::Postnet);
    o.m_height = 6.0;
    const VX_BarcodeSymbol s = Encode(o, "12345");
    // Two module rows make the two bar heights: a tall bar is dark in both, a short one only in
    // the lower half.
    ASSERT_EQ(s.m_rows, 2);
    int tall = 0, shortBars = 0;
    // A tall bar must arrive as one outline of 6 mm. If its two halves came separately, they would
    // be counted as short bars.
    for (const VX_Polyline& bar : s.m_outline) {
        const VX_Rect b = bar.GetBox();
        EXPECT_NEAR(b.ymin, 0.0, 1e-9);
        tall += std::abs(b.Height() - 6.0) < 1e-9;
        shortBars += std::abs(b.Height() - 3.0) < 1e-9;
    }
    // Five digits and the check digit of two tall bars each, and the two frame bars.
    EXPECT_EQ(tall, 6 * 2 + 2);
    // Each of the six digits has five bars, two tall and three short, which gives 18 short bars
    // and 32 bars in all with the frame.
    EXPECT_EQ(shortBars, 6 * 3);
}

TEST(BarcodeEncoding, QrVersionSizeFinderAndOutlineArea)
{
    VX_BarcodeOptions o = Options(VX_BarcodeType::QrCode);
    o.m_narrowWidth = 0.2;
    // Each module is drawn as 2 units of 0.2 mm, so its side is 0.4 mm and its area 0.16 square
    // millimetres.
    o.m_units = 2;
    struct Case
    {
        int version;
        int ecc;
        const char* text;
        int modules;
    };
    // Version v has 17 + 4 * v modules a side, and the position is one less than the version:
    // position 0 gives 21, 4 gives 37 and 39 gives 177. The short text would fit a small symbol,
    // so the larger sizes prove that the chosen version is kept.
    for (const Case& c :
         {Case{0, 1, "Lumora-0001", 21}, Case{4, 3, "Lumora-0001", 37}, Case{39, 0, "Lumora-0001", 177}}) {
        o.m_qrVersion = c.version;
        o.m_qrErrorLevel = c.ecc;
        const VX_BarcodeSymbol s = Encode(o, c.text);
        ASSERT_EQ(s.m_rows, c.modules);
        ASSERT_EQ(s.m_columns, c.modules);
        EXPECT_NEAR(s.m_frame.Width(), c.modules * 0.4, 1e-9);
        EXPECT_NEAR(s.m_frame.Height(), c.modules * 0.4, 1e-9);
        // Seven steps along the edges from the top-left, top-right and bottom-left corners. A QR
        // code has no finder at the bottom right, so a turned or mirrored symbol is likely to fail
        // here.
        for (int k = 0; k < 7; ++k) { // the finder patterns' outer rings
            EXPECT_TRUE(s.IsDark(0, k) && s.IsDark(k, 0) && s.IsDark(0, c.modules - 1 - k) &&
                        s.IsDark(c.modules - 1 - k, 0));
        }
        // Module (1, 1) lies in the light ring inside the finder, and (3, 3) is the centre of its
        // dark core.
        EXPECT_FALSE(s.IsDark(1, 1));
        EXPECT_TRUE(s.IsDark(3, 3));
        // The outlines (holes included) cover exactly the dark modules.
        double area = 0.0;
        for (const VX_Polyline& p : s.m_outline) {
            area += SignedArea(p);
        }
        EXPECT_NEAR(area, DarkCount(s) * 0.16, 1e-6);
    }
    // Version 1 at level H holds 7 bytes only: the forced version is refused, not grown.
    o.m_qrVersion = 0;
    o.m_qrErrorLevel = 3;
    const VX_BarcodeResult tooSmall = MakeBarcodeSymbol(o, "Lumora-0001");
    EXPECT_FALSE(tooSmall.IsValid());
    EXPECT_TRUE(tooSmall.m_error.contains("too long")) << tooSmall.m_error.toStdString();
}

TEST(BarcodeEncoding, DataMatrixSizeChoiceAndFinder)
{
    VX_BarcodeOptions o = Options(VX_BarcodeType::DataMatrix);
    // The seven characters up to and including the space take one word each, and 2026 takes two as
    // the digit pairs 20 and 26.
    o.m_dataMatrixMode = 0; // Ascii: nine data words
    struct Case
    {
        int size;
        int rows;
        int columns;
    };
    // The smallest square for nine words is 16x16 with 12, since 14x14 holds 8. Position 9 asks
    // for 24x24 and must get it although less would do.
    for (const Case& c : {Case{0, 16, 16}, Case{1, 8, 32}, Case{31, 16, 48}, Case{9, 24, 24}}) {
        o.m_dataMatrixSize = c.size;
        const VX_BarcodeSymbol s = Encode(o, "LUMORA 2026");
        ASSERT_EQ(s.m_rows, c.rows) << c.size;
        ASSERT_EQ(s.m_columns, c.columns) << c.size;
        // The solid L on the left and bottom, the clock track on the top and right.
        for (int r = 0; r < s.m_rows; ++r) {
            EXPECT_TRUE(s.IsDark(r, 0));
            // Rows count from the top and their number is even, so the last row is odd and dark on
            // the right, where it meets the solid bottom edge. The top-right corner is light in
            // both loops.
            EXPECT_EQ(s.IsDark(r, s.m_columns - 1), r % 2 == 1);
        }
        for (int k = 0; k < s.m_columns; ++k) {
            EXPECT_TRUE(s.IsDark(s.m_rows - 1, k));
            EXPECT_EQ(s.IsDark(0, k), k % 2 == 0);
        }
    }
    o.m_dataMatrixSize = 2; // 10x10 holds 3 data words
    const VX_BarcodeResult tooSmall = MakeBarcodeSymbol(o, "LUMORA 2026");
    EXPECT_FALSE(tooSmall.IsValid());
    // The message has to name the size that was too small.
    EXPECT_TRUE(tooSmall.m_error.contains("10x10")) << tooSmall.m_error.toStdString();

    // GS1 DataMatrix sizes through zint: SquareAuto square, a fixed 16x48.
    VX_BarcodeOptions g = Options(VX_BarcodeType::Gs1DataMatrix);
    EXPECT_EQ(Encode(g, "[01]12345678901231").m_rows, Encode(g, "[01]12345678901231").m_columns);
    g.m_dataMatrixSize = 31;
    const VX_BarcodeSymbol fixed = Encode(g, "[01]12345678901231");
    EXPECT_EQ(fixed.m_rows, 16);
    EXPECT_EQ(fixed.m_columns, 48);
    g.m_dataMatrixSize = 2;
    // The value needs nine words, one for the GS1 marker and eight for the 16 digits with the
    // identifier, so 10x10 must be refused and not enlarged.
    EXPECT_FALSE(MakeBarcodeSymbol(g, "[01]12345678901231").IsValid());
}

// Each setting is tried just outside its range or with a value that is no usable number, and each
// refusal must come with a message and without an outline.
TEST(BarcodeEncoding, BadOptionsAndValuesGiveErrors)
{
    struct Case
    {
        const char* what;
        VX_BarcodeOptions options;
        QString value;
    };
    // Starts from the defaults and changes a single field, so that field is the only possible
    // reason for the refusal.
    auto with = [](VX_BarcodeType t, auto change) {
        VX_BarcodeOptions o = Options(t);
        change(o);
        return o;
    };
    // NaN deserves its own row because it compares false with everything, and a plain test for
    // "zero or less" would let it pass. The limits sit one step outside: QR positions end at 39,
    // PDF417 has at most 30 columns, at least 3 rows and levels up to 8, and Data Matrix positions
    // end at 31.
    const Case cases[] = {
        {"empty value", Options(VX_BarcodeType::Code128), ""},
        {"value too long", Options(VX_BarcodeType::Code128), QString(5000, u'1')},
        {"code type 27", with(VX_BarcodeType::Code128, [](auto& o) { o.m_codeType = 27; }), "1"},
        {"code type -1", with(VX_BarcodeType::Code128, [](auto& o) { o.m_codeType = -1; }), "1"},
        {"narrow width 0", with(VX_BarcodeType::Code128, [](auto& o) { o.m_narrowWidth = 0.0; }), "1"},
        {"height NaN", with(VX_BarcodeType::Code128, [](auto& o) { o.m_height = std::nan(""); }), "1"},
        {"wide width negative", with(VX_BarcodeType::Code39, [](auto& o) { o.m_wideWidth = -1.0; }), "1"},
        {"quiet zone infinite", with(VX_BarcodeType::Code39, [](auto& o) { o.m_quietZoneWidth = INFINITY; }),
         "1"},
        {"readable text 3", with(VX_BarcodeType::Code39, [](auto& o) { o.m_readableText = 3; }), "1"},
        {"units 0", with(VX_BarcodeType::QrCode, [](auto& o) { o.m_units = 0; }), "1"},
        {"QR version position 40", with(VX_BarcodeType::QrCode, [](auto& o) { o.m_qrVersion = 40; }), "1"},
        {"QR level 4", with(VX_BarcodeType::QrCode, [](auto& o) { o.m_qrErrorLevel = 4; }), "1"},
        {"PDF417 columns 31", with(VX_BarcodeType::Pdf417, [](auto& o) { o.m_pdf417Columns = 31; }), "1"},
        {"PDF417 rows 2", with(VX_BarcodeType::Pdf417, [](auto& o) { o.m_pdf417Rows = 2; }), "1"},
        {"PDF417 level 9", with(VX_BarcodeType::Pdf417, [](auto& o) { o.m_pdf417ErrorLevel = 9; }), "1"},
        {"DataMatrix size 32", with(VX_BarcodeType::DataMatrix, [](auto& o) { o.m_dataMatrixSize = 32; }),
         "1"},
        {"DataMatrix mode 7", with(VX_BarcodeType::DataMatrix, [](auto& o) { o.m_dataMatrixMode = 7; }), "1"},
        {"X12 lower case", with(VX_BarcodeType::DataMatrix, [](auto& o) { o.m_dataMatrixMode = 3; }), "abc"},
        {"EAN-13 letters", Options(VX_BarcodeType::Ean13), "40063813339A"},
        {"EAN-13 add-on", Options(VX_BarcodeType::Ean13), "400638133393+12"},
        {"GS1 element", Options(VX_BarcodeType::Gs1_128), "[01]1234"},
    };
    for (const Case& c : cases) {
        const VX_BarcodeResult r = MakeBarcodeSymbol(c.options, c.value);
        EXPECT_FALSE(r.IsValid()) << c.what;
        EXPECT_FALSE(r.m_error.isEmpty()) << c.what;
        EXPECT_TRUE(r.m_symbol.m_outline.empty()) << c.what;
    }
    // The encoder's own reason comes through.
    EXPECT_TRUE(MakeBarcodeSymbol(Options(VX_BarcodeType::Gs1_128), "[01]1234").m_error.contains("(01)"));
}

// Covers how the dark modules of a two-dimensional symbol become marking paths: one path per dark
// module, filled with dots, a rectangle or a circle. The later steps share the one symbol s and
// change only the mark settings.
TEST(BarcodeDots, DotCountsSpacingMarginShapesAndOrder)
{
    VX_BarcodeOptions o = Options(VX_BarcodeType::QrCode);
    o.m_narrowWidth = 0.5;
    const VX_BarcodeSymbol s = Encode(o, "Lumora-0001");
    const int dark = DarkCount(s);

    VX_BarcodeMarkShape m;
    m.m_margin = 0.0;
    // With a spacing of 0 a module gets one dot at its centre.
    m.m_dotSpacing = 0.0;
    VX_BarcodeMarkResult r = MakeBarcodeMarkPaths(s, m);
    ASSERT_TRUE(r.IsValid()) << r.m_error.toStdString();
    ASSERT_EQ(static_cast<int>(r.m_paths.size()), dark);
    EXPECT_EQ(r.m_paths[0].GetSize(), 1);
    EXPECT_NEAR(r.m_paths[0].Front().x, 0.25, 1e-9); // the top-left module's centre
    EXPECT_NEAR(r.m_paths[0].Front().y, s.m_frame.ymax - 0.25, 1e-9);
    // Paths follow the modules from the top left along the row. The second module is dark as well,
    // being part of the finder, so its centre lies 0.5 mm further on.
    EXPECT_NEAR(r.m_paths[1].Front().x, 0.75, 1e-9);

    // 0.5 mm modules inset 0.05 mm leave 0.4 mm: five dots a side at 0.1 mm.
    m.m_margin = 0.05;
    m.m_dotSpacing = 0.1;
    r = MakeBarcodeMarkPaths(s, m);
    ASSERT_TRUE(r.IsValid());
    std::size_t dots = 0;
    for (const VX_Polyline& p : r.m_paths) {
        dots += p.Points().size();
        // Four gaps of 0.1 mm make five dots. Neither 0.05 nor 0.1 is exact in binary, so a
        // quotient just under 4 must still count as 4, or a row and a column of dots would be
        // lost.
        EXPECT_EQ(p.GetSize(), 25);
    }
    EXPECT_EQ(dots, std::size_t(dark) * 25);
    const VX_Rect first = r.m_paths[0].GetBox();
    EXPECT_NEAR(first.xmin, 0.05, 1e-9);
    EXPECT_NEAR(first.xmax, 0.45, 1e-9);
    // Points 0 to 4 run to the right and point 5 starts the next row at the same x as point 4, so
    // there is no long jump back to the left.
    EXPECT_NEAR(r.m_paths[0].Points()[5].x, 0.45, 1e-9); // the second dot row runs back

    // Spacing wider than the inset module: one centre dot.
    m.m_dotSpacing = 0.45;
    r = MakeBarcodeMarkPaths(s, m);
    EXPECT_EQ(r.m_paths[0].GetSize(), 1);

    // Skip order: the first half are every second module of the sequential order.
    VX_BarcodeMarkShape seq;
    seq.m_dotSpacing = 0.0;
    VX_BarcodeMarkShape skip = seq;
    skip.m_jumpOrder = 1;
    const VX_BarcodeMarkResult a = MakeBarcodeMarkPaths(s, seq);
    const VX_BarcodeMarkResult b = MakeBarcodeMarkPaths(s, skip);
    ASSERT_EQ(a.m_paths.size(), b.m_paths.size());
    // Rounded up because the even positions come first and there is one more of them when the
    // count is odd. Five modules come in the order 0, 2, 4, 1, 3, so position 3 holds module 1.
    const std::size_t half = (a.m_paths.size() + 1) / 2;
    EXPECT_EQ(b.m_paths[1].Front(), a.m_paths[2].Front());
    EXPECT_EQ(b.m_paths[half].Front(), a.m_paths[1].Front());

    // Rectangles and circles of the inset module.
    VX_BarcodeMarkShape rect;
    rect.m_shape = 1;
    rect.m_margin = 0.1;
    r = MakeBarcodeMarkPaths(s, rect);
    ASSERT_TRUE(r.IsValid());
    EXPECT_TRUE(r.m_paths[0].IsClosed());
    // The margin is taken off on both sides: 0.5 - 2 * 0.1 = 0.3.
    EXPECT_NEAR(r.m_paths[0].GetBox().Width(), 0.3, 1e-9);
    VX_BarcodeMarkShape circle = rect;
    circle.m_shape = 2;
    circle.m_circleSegments = 12;
    r = MakeBarcodeMarkPaths(s, circle);
    ASSERT_TRUE(r.IsValid());
    // Twelve segments need 13 points, as the first is repeated to close the circle.
    EXPECT_EQ(r.m_paths[0].GetSize(), 13);
    // An even number of segments can put a point at both ends of the horizontal diameter. With an
    // odd number the box would be narrower than 0.3.
    EXPECT_NEAR(r.m_paths[0].GetBox().Width(), 0.3, 1e-9);

    // Refusals: too many dots, a margin that eats the module, a 1-D code, bad segments.
    VX_BarcodeMarkShape many;
    many.m_margin = 0.0;
    many.m_dotSpacing = 0.001; // 501 × 501 dots per module
    // The three finders alone have 99 dark modules, which at 251001 dots each is well over the
    // limit whatever the value.
    r = MakeBarcodeMarkPaths(s, many);
    EXPECT_FALSE(r.IsValid());
    EXPECT_TRUE(r.m_error.contains("10000000"));
    EXPECT_TRUE(r.m_paths.empty());
    // The quotient is about 5e59, and converting such a double to an integer is undefined in C++.
    // The limit has to be tested while the number is still a double.
    many.m_dotSpacing = 1e-60; // a count past any integer is still only "too many"
    EXPECT_FALSE(MakeBarcodeMarkPaths(s, many).IsValid());
    // Twice 0.25 is the whole module, so nothing is left to draw; exactly zero is refused too.
    rect.m_margin = 0.25;
    EXPECT_FALSE(MakeBarcodeMarkPaths(s, rect).IsValid());
    EXPECT_FALSE(MakeBarcodeMarkPaths(Encode(Options(VX_BarcodeType::Code128), "1"), seq).IsValid());
    // The circle was copied from the rectangle before its margin grew to 0.25, so the segment
    // count is the only bad setting here. Two segments enclose no area.
    circle.m_circleSegments = 2;
    EXPECT_FALSE(MakeBarcodeMarkPaths(s, circle).IsValid());
    VX_BarcodeMarkShape negative;
    negative.m_margin = -0.1;
    EXPECT_FALSE(MakeBarcodeMarkPaths(s, negative).IsValid());
}

// Decoding the drawn symbol with the system's readers: the strongest check that the modules,
// widths and orientation are right. Skipped where zbar-tools or dmtx-utils are missing.
namespace {

// Paints the outlines into an image, saves it and returns what the reader prints. Problems come
// back as words in angle brackets: the caller skips on "<missing>", while the others fail the
// comparison and appear in its message.
QString RenderAndDecode(const VX_BarcodeSymbol& s, const QString& tool)
{
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty()) {
        return QStringLiteral("<missing>");
    }
    // At this scale a 0.3 mm bar is 6 pixels wide and a 0.75 mm bar 15, so neither width has to be
    // rounded.
    constexpr double pxPerMm = 20.0;
    constexpr double margin = 4.0; // mm of white round the frame
    const VX_Rect f = s.m_frame;
    // Rounded up so that a fraction of a pixel does not cut off the white margin.
    QImage image(int(std::ceil((f.Width() + 2 * margin) * pxPerMm)),
                 int(std::ceil((f.Height() + 2 * margin) * pxPerMm)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainterPath path;
    // With this rule holes stay white whichever way they run, so decoding says nothing about
    // outline direction; the area checks cover that.
    path.setFillRule(Qt::OddEvenFill);
    for (const VX_Polyline& p : s.m_outline) {
        QPolygonF poly;
        for (const VX_Point& pt : p.Points()) {
            // The symbol's y grows upwards and the image's downwards, so y is measured from the
            // top of the frame. The top edge lands at 4 * 20 = 80 pixels.
            poly << QPointF((pt.x - f.xmin + margin) * pxPerMm, (f.ymax - pt.y + margin) * pxPerMm);
        }
        path.addPolygon(poly);
    }
    {
        // The painter lives in a block of its own so that it has finished with the image before it
        // is saved.
        QPainter painter(&image);
        painter.fillPath(path, Qt::black);
    }
    // Deletes the folder and the picture when the function returns, so it has to stay in scope
    // until the reader has finished.
    QTemporaryDir dir;
    const QString file = dir.filePath("code.png");
    if (!image.save(file)) {
        return QStringLiteral("<not saved>");
    }
    QProcess proc;
    // The options make both tools print the bare value: zbarimg leaves out the code type and its
    // statistics, and dmtxread ends each value with a newline, which is removed below.
    const QStringList args = tool == "zbarimg" ? QStringList{"--raw", "-q", file} : QStringList{"-n", file};
    proc.start(exe, args);
    // This also returns false when the program cannot be started, so "<timeout>" covers that case
    // as well.
    if (!proc.waitForFinished(30000)) {
        proc.kill();
        return QStringLiteral("<timeout>");
    }
    QString out = QString::fromUtf8(proc.readAllStandardOutput());
    while (out.endsWith(u'\n')) {
        out.chop(1);
    }
    return out;
}

// The decoded text is kept apart from the value because a reader also returns the check digit that
// the engine added. Rows for other types leave the two Data Matrix fields at 0.
struct DecodeCase
{
    VX_BarcodeType type;
    int dataMatrixMode;
    int dataMatrixSize;
    const char* value;
    const char* decoded;
};

class RoundTrip : public ::testing::TestWithParam<DecodeCase>
{
};

} // namespace

TEST_P(RoundTrip, DrawnSymbolDecodesToTheValue)
{
    const DecodeCase& c = GetParam();
    VX_BarcodeOptions o = Options(c.type);
    // The wide element is 2.5 times the narrow one, inside the ratio of 2 to 3 that two-width
    // codes such as Code 39 allow.
    o.m_narrowWidth = 0.3;
    o.m_wideWidth = 0.75;
    o.m_height = 10.0;
    o.m_dataMatrixMode = c.dataMatrixMode;
    o.m_dataMatrixSize = c.dataMatrixSize;
    // Position 1 is version 2, with 25 modules a side.
    o.m_qrVersion = 1;
    // zbarimg does not read Data Matrix, so those types go to dmtxread.
    const bool dm = c.type == VX_BarcodeType::DataMatrix || c.type == VX_BarcodeType::Gs1DataMatrix;
    const QString decoded =
        RenderAndDecode(Encode(o, QString::fromUtf8(c.value)), dm ? "dmtxread" : "zbarimg");
    if (decoded == "<missing>") {
        GTEST_SKIP() << "decoder not installed";
    }
    EXPECT_EQ(decoded.toStdString(), c.decoded);
}

// Data Matrix is drawn in each mode from 0 to 6, with a value of capitals, digits and a space that
// X12 can hold too. The 10x10 row uses "123", which needs two of its three words: the pair 12 and
// the single 3.
INSTANTIATE_TEST_SUITE_P(
    Barcode, RoundTrip,
    ::testing::Values(DecodeCase{VX_BarcodeType::QrCode, 0, 0, "Lumora-0001", "Lumora-0001"},
                      DecodeCase{VX_BarcodeType::Code128, 0, 0, "ABC-12345", "ABC-12345"},
                      DecodeCase{VX_BarcodeType::Code128A, 0, 0, "ABC-12345", "ABC-12345"},
                      DecodeCase{VX_BarcodeType::Code128B, 0, 0, "abc-12345", "abc-12345"},
                      DecodeCase{VX_BarcodeType::Code128C, 0, 0, "12345678", "12345678"},
                      DecodeCase{VX_BarcodeType::Code39, 0, 0, "CODE-39", "CODE-39"},
                      DecodeCase{VX_BarcodeType::Code93, 0, 0, "CODE93", "CODE93"},
                      DecodeCase{VX_BarcodeType::Interleaved2of5, 0, 0, "123456", "123456"},
                      DecodeCase{VX_BarcodeType::Codabar, 0, 0, "A123456B", "A123456B"},
                      DecodeCase{VX_BarcodeType::Ean13, 0, 0, "400638133393", "4006381333931"},
                      DecodeCase{VX_BarcodeType::Ean8, 0, 0, "1234567", "12345670"},
                      DecodeCase{VX_BarcodeType::Isbn, 0, 0, "9781234567897", "9781234567897"},
                      DecodeCase{VX_BarcodeType::DataMatrix, 0, 0, "LUMORA 2026", "LUMORA 2026"},
                      DecodeCase{VX_BarcodeType::DataMatrix, 1, 0, "LUMORA 2026", "LUMORA 2026"},
                      DecodeCase{VX_BarcodeType::DataMatrix, 2, 0, "LUMORA 2026", "LUMORA 2026"},
                      DecodeCase{VX_BarcodeType::DataMatrix, 3, 0, "LUMORA 2026", "LUMORA 2026"},
                      DecodeCase{VX_BarcodeType::DataMatrix, 4, 0, "LUMORA 2026", "LUMORA 2026"},
                      DecodeCase{VX_BarcodeType::DataMatrix, 5, 0, "LUMORA 2026", "LUMORA 2026"},
                      DecodeCase{VX_BarcodeType::DataMatrix, 6, 0, "LUMORA 2026", "LUMORA 2026"},
                      DecodeCase{VX_BarcodeType::DataMatrix, 6, 1, "LUMORA 2026", "LUMORA 2026"},
                      DecodeCase{VX_BarcodeType::DataMatrix, 6, 31, "LUMORA 2026", "LUMORA 2026"},
                      DecodeCase{VX_BarcodeType::DataMatrix, 0, 2, "123", "123"}),
    [](const auto& p) {
        // Mode and size belong in the name because the type alone repeats for Data Matrix, and
        // gtest needs each name to be unique.
        return ParamName(GetBarcodeName(static_cast<int>(p.param.type)).toStdString()) + "_Mode" +
               std::to_string(p.param.dataMatrixMode) + "_Size" + std::to_string(p.param.dataMatrixSize);
    });
