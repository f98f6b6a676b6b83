// The text engine lays glyphs of TrueType, SHX and ZGF faces straight, on arcs and on paths, and its font
// readers refuse damaged files.
#include <Glyphs.h>

extern "C" {
#include <hersheyfont.h>
}

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Glyphs;

namespace {

// Tolerance for positions that follow by plain arithmetic from the fixture's whole-number
// coordinates; comparisons on flattened curves or font outlines pass looser values of their own.
constexpr double Tol = 1e-6;

// Shoelace sum, positive for a counter-clockwise outline. No edge is added from the last point
// back to the first, so the polyline has to repeat its first point: (0,0) (1,0) (1,1) (0,1) (0,0)
// sums to 2 and gives 1.
double SignedArea(const VX_Polyline& pl)
{
    double a = 0.0;
    const auto& p = pl.Points();
    // Starting at 1 pairs each point with the one before it, and leaves the area at 0 for an empty
    // or one-point polyline.
    for (size_t i = 1; i < p.size(); ++i)
        a += p[i - 1].x * p[i].y - p[i].x * p[i - 1].y;
    return a / 2.0;
}

// Measures flattened polylines rather than the nodes of the paths, so a curve that bulges past its
// anchors counts towards the box.
VX_Rect BoxOf(const Result& r)
{
    return GetVX_PolylineListBox(Flatten(r.paths, 0.001));
}

// The TrueType tests depend on this face being installed: their contour counts and the 1493/2048
// cap height belong to it.
Font Sans(double height = 10.0)
{
    Font f;
    f.face = QStringLiteral("DejaVu Sans");
    f.height = height;
    return f;
}

/// A ZGF face of unit-advance test glyphs: "I" a vertical stroke at the middle of its cell
/// (x 5, y 0..10), "L" two strokes, both 10 wide and HEIGHT 10.
const char* const FixtureZgf = "ZGF 1\n"
                               "NAME fixture\n"
                               "HEIGHT 10\n"
                               "# comment lines are ignored\n"
                               "GLYPH 49 10\n"
                               "S 5 0 5 10\n"
                               "END\n"
                               "GLYPH 4c 10\r\n"
                               "S 1 10 1 0\n"
                               "S 1 0 8 0\n"
                               "END\n"
                               "GLYPH 20 10\n"
                               "END\n";

// Gives each test its own temporary folder holding fixture.zgf, so a test may add more faces there
// without another one seeing them.
class GlyphsFixture : public ::testing::Test
{
protected:
    // A failed ASSERT in SetUp makes gtest skip the test body, so no layout runs against a missing
    // fixture file.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QFile f(m_dir.filePath(QStringLiteral("fixture.zgf")));
        // Opened without the Text flag, so the bytes go out unchanged on any platform, including
        // the single CRLF among the LF line ends of the fixture.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is flushed and closed when f leaves scope, before the test body reads it.
        f.write(FixtureZgf);
    }
    // At the default height of 10 the scale is 1, because the face declares HEIGHT 10, so glyph
    // coordinates can be read directly as layout coordinates. Height 20 doubles them.
    Font Strokes(double height = 10.0) const
    {
        Font f;
        f.kind = FontKind::Zgf;
        f.face = QStringLiteral("fixture");
        f.faceFolder = m_dir.path();
        f.height = height;
        return f;
    }
    // Owns the folder and deletes it with the fixture object, so fonts made by Strokes must not be
    // laid out after the test ends.
    QTemporaryDir m_dir;
};

/// Start and end of every stroke of a layout (strokes are straight in the fixture).
std::vector<std::pair<VX_Point, VX_Point>> Ends(const Result& r)
{
    // Keeps the order of r.paths, which the tests rely on to index strokes by character. A path
    // without nodes would break front() and back(), so layouts must hold none.
    std::vector<std::pair<VX_Point, VX_Point>> out;
    for (const Path& p : r.paths)
        out.emplace_back(p.nodes.front().m_anchor, p.nodes.back().m_anchor);
    return out;
}

// Compares the coordinates separately, so a failure shows which axis is off. The tolerance is
// inclusive: passing 0.0 demands equal values.
void ExpectNear(const VX_Point& a, const VX_Point& b, double tol = 1e-4)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

// ---- SHX fixtures ---------------------------------------------------------------------------

QByteArray U16(unsigned v)
{
    // Low byte first: 0x4E2D becomes 2D 4E. Bits above the lowest 16 are dropped by the conversion
    // to char.
    return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char(v >> 8));
}
QByteArray U32(quint32 v)
{
    // Low word first, which with U16 makes a little-endian number: 1000000 is 0xF4240 and becomes
    // 40 42 0F 00.
    return U16(v & 0xFFFF) + U16(v >> 16);
}
// The mask lets tables mix opcodes above 127, letters and negative operands: -4 is stored as 0xFC,
// its two's complement byte.
QByteArray Bytes(std::initializer_list<int> b)
{
    QByteArray out;
    for (int v : b)
        out += char(v & 0xFF);
    return out;
}

// One entry for ShapesFile, which puts the name in front of the body and works out the length.
struct ShxShape
{
    // Also the number by which another shape calls this one through code 7.
    unsigned code;
    QByteArray body; ///< definition bytes after the name, end code included
};

/// A shapes 1.0 file: font information (above 10, below 2) and the shapes.
QByteArray ShapesFile(const std::vector<ShxShape>& shapes, unsigned above = 10)
{
    // Shape 0 carries the font information: the height above the base line, 2 below it, and two
    // zero bytes. It goes in front of the caller's shapes and is included in the count written to
    // the header.
    std::vector<ShxShape> all{{0, Bytes({int(above), 2, 0, 0})}};
    all.insert(all.end(), shapes.begin(), shapes.end());
    QByteArray index, bodies;
    for (const ShxShape& s : all) {
        // The stored length covers the name and its NUL as well as the definition: the body 14 00
        // becomes 'n' 00 14 00, which is 4 bytes.
        QByteArray body = QByteArray("n") + '\0' + s.body;
        // The index holds code and length but no offset, so the bodies have to be appended in the
        // same order as their index entries.
        index += U16(s.code) + U16(unsigned(body.size()));
        bodies += body;
    }
    // The signature takes 24 bytes, followed by two numbers of 2 bytes and then the count, which
    // therefore sits at offset 28. The damaged-file test patches it there.
    return QByteArray("AutoCAD-86 shapes 1.0\r\n\x1a") + U16(0) + U16(255) + U16(unsigned(all.size())) +
           index + bodies;
}

// Wraps the body as shape 'A' of a small font and reads it back. A refused file and a missing
// glyph both give a glyph without strokes, so callers have to check the stroke count before
// indexing, and can print the error text.
StrokeGlyph ShxGlyph(const QByteArray& body, QString* error = nullptr)
{
    QString e;
    std::optional<StrokeFace> face = ReadShx(ShapesFile({{'A', body}}), QStringLiteral("t.shx"), &e);
    if (error)
        *error = e;
    if (!face || !face->glyphs.count(U'A'))
        return {};
    return face->glyphs.at(U'A');
}

// For an arc around c this comes out as its radius, and any stray point further out raises it.
// Points that fall inside the circle go unnoticed, and a glyph without strokes gives 0.
double MaxDistanceFrom(const StrokeGlyph& g, const VX_Point& c)
{
    double d = 0.0;
    for (const VX_Polyline& pl : Flatten(g.strokes, 1e-4))
        for (const VX_Point& p : pl.Points())
            d = std::max(d, p.DistanceTo2D(c));
    return d;
}

} // namespace

// ---- TrueType -------------------------------------------------------------------------------

TEST(GlyphsTrueType, OutlineBoxAndHolesAtAHeight)
{
    // "O" appears at two heights to show that the box scales with the height while the contours
    // stay the same.
    struct Case
    {
        const char* text;
        double height;
        size_t contours;
        int holes; ///< contours turning the other way from the outer one
    } cases[] = {{"I", 10.0, 1, 0}, {"O", 10.0, 2, 1}, {"O", 20.0, 2, 1}, {"B", 10.0, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Result r = LayoutText(QString::fromLatin1(c.text), Sans(c.height));
        ASSERT_TRUE(r.error.isEmpty());
        ASSERT_EQ(r.paths.size(), c.contours);
        VX_PolylineList flat = Flatten(r.paths, 0.001);
        // Holes turn the other way from the largest (outer) contour.
        double outer = 0.0;
        for (const VX_Polyline& pl : flat)
            if (std::abs(SignedArea(pl)) > std::abs(outer))
                outer = SignedArea(pl);
        int holes = 0;
        for (const VX_Polyline& pl : flat) {
            EXPECT_TRUE(pl.IsClosed());
            // Adds 1 when the signs differ. The outer contour compares equal to itself, so "O"
            // gives 1 and "B" gives 2. Comparing signs avoids assuming which way the face turns
            // its outer contours.
            holes += (SignedArea(pl) > 0) != (outer > 0);
        }
        EXPECT_EQ(holes, c.holes);
        // DejaVu Sans capitals: base line 0, cap height 1493 of 2048 units.
        VX_Rect box = BoxOf(r);
        // Height 10 expects about 7.29 and height 20 about 14.58. The 2% margin leaves room for
        // round letters such as "O", which reach slightly past the base line and the cap height.
        EXPECT_NEAR(box.ymax, c.height * 1493.0 / 2048.0, c.height * 0.02);
        EXPECT_NEAR(box.ymin, 0.0, c.height * 0.02);
    }
}

TEST(GlyphsTrueType, ChineseComesFromAFallbackFaceAndUnknownCharactersAreLogged)
{
    Font f = Sans();
    // The requested face need not be installed, but some installed face must hold both characters,
    // or messages are logged and the test fails.
    f.face = QStringLiteral("宋体");
    Result r = LayoutText(QStringLiteral("激光"), f);
    // A lower bound, because the number of contours depends on which fallback face supplies the
    // characters.
    EXPECT_GE(r.paths.size(), 4u);
    EXPECT_TRUE(r.messages.isEmpty()) << r.messages.join('\n').toStdString();

    // U+F0000 is a private use character outside the 16-bit range, so the string holds it as a
    // surrogate pair. The message must name the whole code point rather than its halves.
    Result missing = LayoutText(QString::fromUcs4(U"I\U000F0000\U000F0000"), Sans());
    // The one contour is that of "I": the unknown characters add no outline of their own.
    EXPECT_EQ(missing.paths.size(), 1u);
    // The character occurs twice but is reported once.
    ASSERT_EQ(missing.messages.size(), 1);
    EXPECT_TRUE(missing.messages[0].contains(QStringLiteral("U+F0000")));
}

TEST(GlyphsTrueType, BoldAndSlant)
{
    Font plain = Sans();
    VX_Rect base = BoxOf(LayoutText(QStringLiteral("I"), plain));
    // Copying the plain font changes one property at a time, so the difference between the boxes
    // comes from that property alone.
    Font bold = plain;
    bold.bold = true;
    VX_Rect b = BoxOf(LayoutText(QStringLiteral("I"), bold));
    // The box of "I" is as wide as its stem, so this asks for a stem more than 20% thicker without
    // fixing the exact weight of the bold face.
    EXPECT_GT(b.xmax - b.xmin, (base.xmax - base.xmin) * 1.2);
    Font slant = plain;
    // The tangent of 45 degrees is 1, so a point at height y moves right by y and the box grows by
    // exactly the cap height.
    slant.slant = 45.0;
    VX_Rect s = BoxOf(LayoutText(QStringLiteral("I"), slant));
    // The stem leans right by its height; the base line stays put.
    EXPECT_NEAR((s.xmax - s.xmin) - (base.xmax - base.xmin), base.ymax, 1e-3);
    EXPECT_NEAR(s.xmin, base.xmin, 1e-3);
}

// ---- Straight layout (fixture strokes make every position exact) ----------------------------

TEST_F(GlyphsFixture, SpacingModesAndFixedWidth)
{
    // The cells are 10 wide with the stroke at x 5. Mode 0 puts the second stroke at 10 + gap + 5,
    // so a gap of 2.5 gives 17.5 and -2 gives 13. Mode 1 measures from centre to centre: 5 + 30 is
    // 35. There a distance of 0 or less falls back to a gap of 0, giving 15.
    struct Case
    {
        int mode;
        double spacing;
        bool fixed;
        double fixedWidth;
        double secondX; ///< x of the second "I" stroke
    } cases[] = {
        {0, 0.0, false, 0, 15.0},                              // advances only
        {0, 2.5, false, 0, 17.5},                              // gap added
        {0, -2.0, false, 0, 13.0},                             // gaps may overlap
        {1, 30.0, false, 0, 35.0},                             // centres 30 apart
        {1, 0.0, false, 0, 15.0},                              // no centre distance: gaps of 0
        {1, -4.0, false, 0, 15.0}, {0, 0.0, true, 60.0, 45.0}, // the line stretched from 20 to 60
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondX);
        Font f = Strokes();
        f.spacingMode = c.mode;
        f.charSpacing = c.spacing;
        f.fixedWidth = c.fixed;
        f.fixedTextWidth = c.fixedWidth;
        auto ends = Ends(LayoutText(QStringLiteral("II"), f));
        ASSERT_EQ(ends.size(), 2u);
        // A fixed width scales the positions too: 20 stretched to 60 is a factor of 3, which moves
        // the first stroke from 5 to 15 and the second from 15 to 45.
        EXPECT_NEAR(ends[0].first.x, c.fixed ? 15.0 : 5.0, Tol);
        EXPECT_NEAR(ends[1].first.x, c.secondX, Tol);
        // Stretching the line changes widths, not heights, so the top stays at 10 in the fixed
        // width case as well.
        EXPECT_NEAR(ends[1].second.y, 10.0, Tol);
    }
}

TEST_F(GlyphsFixture, AlignmentAgainstTheWidestLineAndLinePitch)
{
    // The first line is 10 wide and the widest is 30. Alignment 2 shifts it by half the
    // difference, 10 + 5 = 15, and alignment 3 by the full difference, 20 + 5 = 25. Values 0 and 1
    // both start at the left.
    struct Case
    {
        int alignment;
        double firstX; ///< the one "I" of the first line against "III" below it
    } cases[] = {{0, 5.0}, {1, 5.0}, {2, 15.0}, {3, 25.0}};
    for (const Case& c : cases) {
        Font f = Strokes();
        f.alignment = c.alignment;
        f.lineSpacing = 3.0;
        // CR LF has to count as one line break; two would add an empty line and push "III" further
        // down than -13.
        auto ends = Ends(LayoutText(QStringLiteral("I\r\nIII"), f));
        ASSERT_EQ(ends.size(), 4u);
        EXPECT_NEAR(ends[0].first.x, c.firstX, Tol) << c.alignment;
        // The widest line has no room to move, so its first stroke stays at 5 under each
        // alignment.
        EXPECT_NEAR(ends[1].first.x, 5.0, Tol);
        // Lines go down by the height plus the line spacing: 10 + 3 = 13.
        EXPECT_NEAR(ends[1].first.y, -13.0, Tol);
    }
}

TEST_F(GlyphsFixture, VerticalGoesDownAndColumnsLeft)
{
    Font f = Strokes();
    f.vertical = true;
    f.charSpacing = 1.0;
    f.lineSpacing = 2.0;
    auto ends = Ends(LayoutText(QStringLiteral("II\nI"), f));
    ASSERT_EQ(ends.size(), 3u);
    // The first cell stands on the base line, from y 0 to 10; later characters hang below it.
    ExpectNear(ends[0].first, {5.0, 0.0});
    // One step down is height plus character spacing, 10 + 1 = 11, so the second stroke runs from
    // -11 to -1.
    ExpectNear(ends[1].first, {5.0, -11.0});
    ExpectNear(ends[1].second, {5.0, -1.0});
    // The next column lies one cell width plus the line spacing to the left, 5 - (10 + 2) = -7,
    // and starts again at y 0.
    ExpectNear(ends[2].first, {-7.0, 0.0});
}

TEST_F(GlyphsFixture, StrokeBoldAndItalicAreSynthesised)
{
    Font f = Strokes(20.0);
    f.bold = true;
    auto bold = Ends(LayoutText(QStringLiteral("I"), f));
    // A stroke has no outline to thicken, so bold draws the glyph twice, side by side.
    ASSERT_EQ(bold.size(), 2u);
    EXPECT_NEAR(bold[1].first.x - bold[0].first.x, 0.4, Tol); // 2% of the height aside
    // Bold has to go off again before the italic layout, or the glyph would be doubled and the
    // count of 1 below would fail.
    f.bold = false;
    f.italic = true;
    f.slant = 10.0;
    auto italic = Ends(LayoutText(QStringLiteral("I"), f));
    ASSERT_EQ(italic.size(), 1u);
    // The fixture stroke is vertical and 20 high at this size, so its sideways run divided by 20
    // is the tangent of the lean.
    double lean = (italic[0].second.x - italic[0].first.x) / 20.0;
    // The user's slant and the built-in 12 degree italic add up as tangents, 0.1763 + 0.2126 =
    // 0.3889. Adding the angles first would give the tangent of 22 degrees, 0.4040, and fail.
    EXPECT_NEAR(lean, std::tan(10.0 * std::numbers::pi / 180) + std::tan(12.0 * std::numbers::pi / 180), Tol);
}

TEST_F(GlyphsFixture, EmptyAndOversizedContent)
{
    Result empty = LayoutText(QString(), Strokes());
    EXPECT_TRUE(empty.paths.empty());
    EXPECT_TRUE(empty.error.isEmpty());
    // Empty text is no error and still has a frame, here 5 wide and 10 high, so callers get an
    // area of some size rather than a collapsed box.
    EXPECT_DOUBLE_EQ(empty.frame.xmin, 0.0);
    EXPECT_DOUBLE_EQ(empty.frame.xmax, 5.0);
    EXPECT_DOUBLE_EQ(empty.frame.ymax, 10.0);
    EXPECT_TRUE(LayoutText(QStringLiteral("\n\n"), Strokes()).paths.empty());

    // The limit is inclusive. Blanks count as characters but draw nothing, so this reaches the
    // limit without building strokes.
    EXPECT_TRUE(LayoutText(QString(MaxCharacters, QLatin1Char(' ')), Strokes()).error.isEmpty());
    Result tooLong = LayoutText(QString(MaxCharacters + 1, QLatin1Char('I')), Strokes());
    EXPECT_FALSE(tooLong.error.isEmpty());
    // Text over the limit is refused whole; no shortened layout comes back with the error.
    EXPECT_TRUE(tooLong.paths.empty());
    // MaxLines breaks separate MaxLines + 1 lines, which is one too many. One break fewer, as in
    // the next check, gives exactly MaxLines and passes.
    EXPECT_FALSE(LayoutText(QString(MaxLines, QLatin1Char('\n')), Strokes()).error.isEmpty());
    EXPECT_TRUE(LayoutText(QString(MaxLines - 1, QLatin1Char('\n')), Strokes()).error.isEmpty());
}

TEST_F(GlyphsFixture, MissingOrDamagedStrokeFaceFallsBackToTrueType)
{
    QFile bad(m_dir.filePath(QStringLiteral("bad.zgf")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("ZGF 1\nHEIGHT x\n");
    // Closing flushes the text to disk; the layouts below open the file by its name.
    bad.close();
    // Covers a file that exists but does not parse and one that is not there at all; both have to
    // end in the same fallback.
    for (const char* face : {"bad", "absent"}) {
        Font f = Strokes();
        f.face = QString::fromLatin1(face);
        Result r = LayoutText(QStringLiteral("O"), f);
        // The two contours are the outline and the hole of a TrueType "O"; a stroke face would not
        // give this pair.
        EXPECT_EQ(r.paths.size(), 2u) << face;
        ASSERT_EQ(r.messages.size(), 2) << face;
        // The first message has to name the stroke file that failed, so that the user can tell
        // which face was replaced.
        EXPECT_TRUE(r.messages[0].contains(QStringLiteral("%1.zgf").arg(face)))
            << r.messages[0].toStdString();
    }
    QString error;
    EXPECT_FALSE(CheckFontFile(FontKind::Zgf, bad.fileName(), &error));
    // The bad HEIGHT value stands on the second line of the file.
    EXPECT_TRUE(error.contains(QStringLiteral("line 2")));
    EXPECT_TRUE(CheckFontFile(FontKind::Zgf, m_dir.filePath(QStringLiteral("fixture.zgf")), &error));
    // Faces are listed by file name without the extension and without judging the content: the
    // damaged "bad" is listed too.
    EXPECT_EQ(ListFaces(FontKind::Zgf, m_dir.path()), (QStringList{"bad", "fixture"}));
    EXPECT_TRUE(ListFaces(FontKind::TrueType, QString()).contains(QStringLiteral("DejaVu Sans")));
}

// ---- Arc and base line ----------------------------------------------------------------------

TEST_F(GlyphsFixture, ArcCentresRadiiAndApproach)
{
    const double r = 30.0;
    // Angles run counter-clockwise from the positive x axis, and the arc's centre is the origin.
    auto polar = [](double radius, double deg) {
        double a = deg * std::numbers::pi / 180.0;
        return VX_Point(radius * std::cos(a), radius * std::sin(a));
    };
    // Two cells of 10 centred on the base angle put the character centres 5 to either side of it.
    // On radius 30 that is 5/30 radian, about 9.55 degrees.
    const double halfStep = 5.0 / r * 180.0 / std::numbers::pi; // 5 mm of arc, in degrees
    struct Case
    {
        const char* name;
        // 0 sets the base line on the arc, 1 the middle of the glyph and 2 its top. 3 keeps the
        // glyphs upright, so the stroke rises by (0, 10) wherever it stands on the arc.
        int approach;
        // Walks the arc counter-clockwise with the glyph tops towards the centre: at 270 degrees
        // the text reads left to right and its strokes run from r to r - 10.
        bool reverse;
        // Spreads the characters over an angle instead of by their widths. The loop sets just the
        // switch, so the expected 135 and 45 degrees lean on the default scan angle of ArcLayout.
        bool scan;
        double baseAngle;
        // Moves the text outwards: with its top on the arc the stroke would run from r - 10 to r,
        // and a distance of 4 makes that r - 6 to r + 4.
        double distance;
        // Slides the text along the arc in reading direction. 5 is one half step, so the first
        // character lands on 90 degrees and the second two half steps further clockwise.
        double offset;
        VX_Point first0, first1; ///< the first "I" stroke
        VX_Point second0;
    } cases[] = {
        {"top, base line on the arc", 0, false, false, 90, 0, 0, polar(r, 90 + halfStep),
         polar(r + 10, 90 + halfStep), polar(r, 90 - halfStep)},
        {"middle on the arc", 1, false, false, 90, 0, 0, polar(r - 5, 90 + halfStep),
         polar(r + 5, 90 + halfStep), polar(r - 5, 90 - halfStep)},
        {"top on the arc, moved out", 2, false, false, 90, 4, 0, polar(r - 6, 90 + halfStep),
         polar(r + 4, 90 + halfStep), polar(r - 6, 90 - halfStep)},
        {"reverse at the bottom", 0, true, false, 270, 0, 0, polar(r, 270 - halfStep),
         polar(r - 10, 270 - halfStep), polar(r, 270 + halfStep)},
        {"scan angle", 0, false, true, 90, 0, 0, polar(r, 135), polar(r + 10, 135), polar(r, 45)},
        {"horizontal offset", 0, false, false, 90, 0, 5, polar(r, 90), polar(r + 10, 90),
         polar(r, 90 - 2 * halfStep)},
        {"upright", 3, false, false, 0, 0, 0, polar(r, halfStep), polar(r, halfStep) + VX_Point(0, 10),
         polar(r, -halfStep)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArcLayout arc;
        arc.radiusX = r;
        arc.radiusY = 5.0; // ignored: equal radii
        arc.approach = c.approach;
        arc.reverseOrder = c.reverse;
        arc.scanAngleOn = c.scan;
        arc.baseAngle = c.baseAngle;
        arc.baseDistance = c.distance;
        arc.horizontalOffset = c.offset;
        Result res = LayoutOnArc(QStringLiteral("II"), Strokes(), arc);
        auto ends = Ends(res);
        ASSERT_EQ(ends.size(), 2u);
        // The tolerance is looser than Tol because the positions are found along a curve.
        ExpectNear(ends[0].first, c.first0, 1e-3);
        ExpectNear(ends[0].second, c.first1, 1e-3);
        ExpectNear(ends[1].first, c.second0, 1e-3);
        EXPECT_EQ(res.guide.size(), 1u);
    }
}

TEST_F(GlyphsFixture, ArcEdgeCases)
{
    ArcLayout arc;
    // With a single character there are no gaps to share the scan angle between, so this case has
    // to be handled without dividing by the number of gaps.
    arc.scanAngleOn = true;
    arc.radiusX = 30.0;
    auto one = Ends(LayoutOnArc(QStringLiteral("I"), Strokes(), arc));
    ASSERT_EQ(one.size(), 1u);
    ExpectNear(one[0].first, {0.0, 30.0}, 1e-6); // one character sits at the base angle

    // A radius this small cannot carry text, so the layout falls back to the straight one; the
    // tolerance of 0.0 below asks for identical coordinates.
    arc.radiusX = 0.0009;
    auto flat = Ends(LayoutOnArc(QStringLiteral("II"), Strokes(), arc));
    auto straight = Ends(LayoutText(QStringLiteral("II"), Strokes()));
    ASSERT_EQ(flat.size(), straight.size());
    ExpectNear(flat[1].first, straight[1].first, 0.0);

    ArcLayout ellipse;
    // With equalRadii off radiusY takes effect, so the top of the ellipse lies at y 20 and not at
    // 40.
    ellipse.equalRadii = false;
    ellipse.radiusX = 40.0;
    ellipse.radiusY = 20.0;
    ellipse.baseAngle = 90.0;
    auto top = Ends(LayoutOnArc(QStringLiteral("I"), Strokes(), ellipse));
    ExpectNear(top[0].first, {0.0, 20.0}, 1e-6);
}

TEST_F(GlyphsFixture, BaseLinePositionsStylesAndEnds)
{
    // The path comes in two pieces that meet at x 50. In the "middle" case the text covers 40 to
    // 60, so the layout has to treat them as one line of length 100.
    VX_PolylineList line{VX_Polyline({VX_Point(0, 0), VX_Point(50, 0)}),
                         VX_Polyline({VX_Point(50, 0), VX_Point(100, 0)})};
    VX_PolylineList slope{VX_Polyline({VX_Point(0, 0), VX_Point(100, 100)})};
    // Sine and cosine of 45 degrees: 5 along the slope is (5h, 5h). A turned glyph then rises 10
    // at right angles to it, by (-10h, 10h), ending at (-5h, 15h).
    const double h = std::sqrt(0.5);
    struct Case
    {
        const char* name;
        const VX_PolylineList* path;
        // Position 0 is the end of the path, 1 the middle and 2 the start. The text is 20 wide, so
        // at the end its first stroke stands at 100 - 20 + 5 = 85. Style 0 turns the letters with
        // the path and 1 keeps them upright.
        int position, style, approach;
        // The text starts from the far end and walks back, so the first stroke stands at 100 - 5 =
        // 95 and its top points down to -10.
        bool reverse;
        // Text may be pushed off either end; it continues straight along the path's direction: 85
        // + 20 = 105 and 5 - 20 = -15. With middle approach a distance of 2 lifts the stroke from
        // -5..5 to -3..7.
        double offset, distance;
        VX_Point first0, first1;
    } cases[] = {
        {"end", &line, 0, 0, 0, false, 0, 0, {85, 0}, {85, 10}},
        {"middle", &line, 1, 0, 0, false, 0, 0, {45, 0}, {45, 10}},
        {"start", &line, 2, 0, 0, false, 0, 0, {5, 0}, {5, 10}},
        {"reverse walks back", &line, 2, 0, 0, true, 0, 0, {95, 0}, {95, -10}},
        {"beyond the end", &line, 0, 0, 0, false, 20, 0, {105, 0}, {105, 10}},
        {"before the start", &line, 2, 0, 0, false, -20, 0, {-15, 0}, {-15, 10}},
        {"distance and middle approach", &line, 2, 0, 1, false, 0, 2, {5, -3}, {5, 7}},
        {"turned on a slope", &slope, 2, 0, 0, false, 0, 0, {5 * h, 5 * h}, {-5 * h, 15 * h}},
        {"upright on a slope", &slope, 2, 1, 0, false, 0, 0, {5 * h, 5 * h}, {5 * h, 5 * h + 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaselineLayout b;
        b.textPosition = c.position;
        b.letterStyle = c.style;
        b.approach = c.approach;
        b.reverseOrder = c.reverse;
        b.horizontalOffset = c.offset;
        b.baseDistance = c.distance;
        auto ends = Ends(LayoutOnPath(QStringLiteral("II"), Strokes(), b, *c.path));
        ASSERT_EQ(ends.size(), 2u);
        ExpectNear(ends[0].first, c.first0);
        ExpectNear(ends[0].second, c.first1);
    }
}

// ---- ZGF ------------------------------------------------------------------------------------

TEST(GlyphsZgf, FixtureReadsAndWritesBack)
{
    QString error;
    std::optional<StrokeFace> face = ReadZgf(FixtureZgf, QStringLiteral("f.zgf"), &error);
    ASSERT_TRUE(face) << error.toStdString();
    EXPECT_EQ(face->name, QStringLiteral("fixture"));
    EXPECT_EQ(face->height, 10.0);
    // Code points are written in hexadecimal: 49, 4c and 20 are "I", "L" and the blank. The blank
    // counts as a glyph although it has an advance and no strokes.
    ASSERT_EQ(face->glyphs.size(), 3u);
    const StrokeGlyph& l = face->glyphs.at(U'L');
    EXPECT_EQ(l.advance, 10.0);
    ASSERT_EQ(l.strokes.size(), 2u);
    EXPECT_EQ(l.strokes[1].nodes[1].m_anchor, VX_Point(8, 0));
    // Goes through the writer and back. Comparing the two written texts covers whatever the writer
    // emits, without a member-by-member comparison of the faces.
    std::optional<StrokeFace> again = ReadZgf(WriteZgf(*face), QStringLiteral("g.zgf"), &error);
    ASSERT_TRUE(again);
    EXPECT_EQ(WriteZgf(*again), WriteZgf(*face));
}

TEST(GlyphsZgf, DamagedFilesNameFileAndLine)
{
    QByteArray manyGlyphs = "ZGF 1\nHEIGHT 10\n";
    // Runs to the limit inclusive and so makes one glyph too many. The hexadecimal codes differ,
    // so the check for repeated glyphs does not strike first.
    for (int i = 0; i <= MaxZgfGlyphs; ++i)
        manyGlyphs += "GLYPH " + QByteArray::number(i, 16) + " 1\nEND\n";
    QByteArray manyPoints = "ZGF 1\nHEIGHT 10\nGLYPH 41 1\nS";
    // One point too many on a single S line, which is the fourth line of the file.
    for (int i = 0; i <= MaxZgfPoints; ++i)
        manyPoints += " 1 2";
    manyPoints += "\nEND\n";
    struct Case
    {
        const char* name;
        QByteArray data;
        // Counted from 1, with 0 for an empty file. When something is missing at the end, the last
        // line read is named: 2 for "no height", 4 for the unfinished glyph. The glyph limit trips
        // after 2 header lines and 2 lines per accepted glyph, at 3 + 2 * MaxZgfGlyphs.
        int line;
    } cases[] = {
        {"wrong magic", "ZGX 1\n", 1},
        {"wrong version", "ZGF 2\n", 1},
        {"empty", "", 0},
        {"no height", "ZGF 1\nNAME a\n", 2},
        {"height zero", "ZGF 1\nHEIGHT 0\n", 2},
        {"truncated in a glyph", "ZGF 1\nHEIGHT 10\nGLYPH 41 5\nS 0 0 1 1\n", 4},
        {"odd coordinates", "ZGF 1\nHEIGHT 10\nGLYPH 41 5\nS 0 0 1\nEND\n", 4},
        {"one point", "ZGF 1\nHEIGHT 10\nGLYPH 41 5\nS 0 0\nEND\n", 4},
        {"coordinate out of range", "ZGF 1\nHEIGHT 10\nGLYPH 41 5\nS 0 0 1 32768\nEND\n", 4},
        {"not an integer", "ZGF 1\nHEIGHT 10\nGLYPH 41 5\nS 0 0 1.5 2\nEND\n", 4},
        {"huge number", "ZGF 1\nHEIGHT 10\nGLYPH 41 5\nS 0 0 1 99999999999999999999\nEND\n", 4},
        {"bad code point", "ZGF 1\nHEIGHT 10\nGLYPH 110000 5\nEND\n", 3},
        {"twice", "ZGF 1\nHEIGHT 10\nGLYPH 41 5\nEND\nGLYPH 41 5\nEND\n", 5},
        {"stroke outside", "ZGF 1\nHEIGHT 10\nS 0 0 1 1\n", 3},
        {"unknown line", "ZGF 1\nHEIGHT 10\nFOO\n", 3},
        {"too many glyphs", manyGlyphs, 3 + 2 * MaxZgfGlyphs},
        {"too many points", manyPoints, 4},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(ReadZgf(c.data, QStringLiteral("d.zgf"), &error)) << c.name;
        EXPECT_TRUE(error.startsWith(QStringLiteral("d.zgf: line %1: ").arg(c.line)))
            << c.name << ": " << error.toStdString();
    }
}

TEST(GlyphsZgf, ShippedFacesMatchTheHersheyData)
{
    for (const char* name : {"futural", "rowmans", "rowmand", "scripts", "gothiceng"}) {
        SCOPED_TRACE(name);
        // LUMORA_ZGF_DIR has to be a string literal set by the build, since it is joined with the
        // file pattern at compile time.
        QFile file(QStringLiteral(LUMORA_ZGF_DIR "/%1.zgf").arg(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString error;
        std::optional<StrokeFace> face = ReadZgf(file.readAll(), file.fileName(), &error);
        ASSERT_TRUE(face) << error.toStdString();
        // The Hershey library supplies the reference; it must have its own data for a font of the
        // same name.
        hershey_font* hf = hershey_font_load(name);
        ASSERT_TRUE(hf);
        int glyphs = 0;
        // The printable ASCII characters without the blank, 33 to 126, which makes the 94 glyphs
        // checked after the loop.
        for (int c = 33; c < 127; ++c) {
            hershey_glyph* g = hershey_font_glyph(hf, static_cast<unsigned char>(c));
            auto it = face->glyphs.find(static_cast<char32_t>(c));
            ASSERT_NE(it, face->glyphs.end()) << c;
            ++glyphs;
            EXPECT_EQ(it->second.advance, g->width) << c;
            size_t k = 0;
            for (hershey_path* p = g->paths; p; p = p->next) {
                // A path with fewer than two vertices has no line to draw, and ZGF refuses strokes
                // of one point, so these have no counterpart in the file. k moves on just for the
                // paths that are compared.
                if (p->nverts < 2)
                    continue;
                // Has to come before the index below, or a missing stroke would read past the end
                // of the vector.
                ASSERT_LT(k, it->second.strokes.size()) << c;
                const Path& s = it->second.strokes[k++];
                ASSERT_EQ(s.nodes.size(), p->nverts) << c;
                for (int i = 0; i < p->nverts; ++i)
                    EXPECT_EQ(s.nodes[i].m_anchor, VX_Point(p->verts[i].x, p->verts[i].y));
            }
            // Catches the opposite case: strokes in the file that the reference does not have.
            EXPECT_EQ(k, it->second.strokes.size()) << c;
        }
        EXPECT_EQ(glyphs, 94);
        hershey_font_free(hf);
    }
    // Known stroke counts of futural: "A" 3, "B" 3, "O" 1, "i" 2, "1" 1.
    QFile file(QStringLiteral(LUMORA_ZGF_DIR "/futural.zgf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Dereferenced without a check because the loop above has already read this same file; a
    // failure there returns from the test before this point.
    StrokeFace futural = *ReadZgf(file.readAll(), file.fileName(), nullptr);
    EXPECT_EQ(futural.height, 21.0);
    for (auto [c, n] : {std::pair{U'A', 3u}, {U'B', 3u}, {U'O', 1u}, {U'i', 2u}, {U'1', 1u}})
        EXPECT_EQ(futural.glyphs.at(c).strokes.size(), n) << char(c);
}

// ---- SHX ------------------------------------------------------------------------------------

TEST(GlyphsShx, ShapeCodesGiveTheirStrokes)
{
    struct Case
    {
        const char* name;
        // Bytes with a length in the high half are vectors, with the direction in the low half:
        // 0xA4 is 10 up, 0xAC 10 down, 0x60 6 right. Direction 1 steps two across for one up, so
        // 0x21 ends at (2, 1). Code 14 skips the whole next command with its operands, here 8 5 5
        // and then 9 1 1 0 0.
        QByteArray body;
        std::vector<std::vector<VX_Point>> strokes; ///< anchors of each stroke
        // The x where the pen ends, drawn or not: in the first case 6 plus a pen-up move of 2
        // gives 8. It can be negative, as in the code 9 case, where 1 - 3 + 1 = -1.
        double advance;
    } cases[] = {
        {"vectors, pen up and down (0, 1, 2)",
         Bytes({0xA4, 2, 0xAC, 1, 0x60, 2, 0x20, 0}),
         {{{0, 0}, {0, 10}}, {{0, 0}, {6, 0}}},
         8},
        {"odd directions", Bytes({0x21, 0x2F, 0}), {{{0, 0}, {2, 1}, {4, 0}}}, 4},
        {"divide and multiply (3, 4)", Bytes({3, 2, 0x44, 4, 4, 0x10, 0}), {{{0, 0}, {0, 2}, {2, 2}}}, 2},
        {"push and pop (5, 6)", Bytes({5, 0x24, 6, 0x30, 0}), {{{0, 0}, {0, 2}}, {{0, 0}, {3, 0}}}, 3},
        {"subshape (7)", Bytes({0x14, 7, 'B', 0x10, 0}), {{{0, 0}, {0, 1}, {3, 1}, {4, 1}}}, 4},
        {"displacement (8)", Bytes({8, 3, -4, 2, 8, 1, 1, 0}), {{{0, 0}, {3, -4}}}, 4},
        {"displacements (9)",
         Bytes({9, 1, 2, -3, 0, 0, 0, 0x10, 0}),
         {{{0, 0}, {1, 2}, {-2, 2}, {-1, 2}}},
         -1},
        {"vertical-only command skipped (14)",
         Bytes({14, 8, 5, 5, 14, 9, 1, 1, 0, 0, 0x20, 0}),
         {{{0, 0}, {2, 0}}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        std::optional<StrokeFace> face =
            ReadShx(ShapesFile({{'A', c.body}, {'B', Bytes({0x30, 0})}}), QStringLiteral("t.shx"), &error);
        ASSERT_TRUE(face) << error.toStdString();
        const StrokeGlyph& g = face->glyphs.at(U'A');
        EXPECT_NEAR(g.advance, c.advance, Tol);
        // Sizes are asserted before the points are compared, since the loops below index both
        // sides by the expected counts.
        ASSERT_EQ(g.strokes.size(), c.strokes.size());
        for (size_t s = 0; s < c.strokes.size(); ++s) {
            ASSERT_EQ(g.strokes[s].nodes.size(), c.strokes[s].size()) << s;
            for (size_t i = 0; i < c.strokes[s].size(); ++i)
                ExpectNear(g.strokes[s].nodes[i].m_anchor, c.strokes[s][i], Tol);
        }
    }
    // A font holding nothing but its information entry is still valid; this isolates the height
    // and depth taken from that entry.
    std::optional<StrokeFace> face = ReadShx(ShapesFile({}), QStringLiteral("t.shx"), nullptr);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->height, 10.0);
    EXPECT_EQ(face->below, 2.0);
}

TEST(GlyphsShx, ArcCodes)
{
    struct Case
    {
        const char* name;
        // In the octant byte the top bit means clockwise, the rest of the high half is the
        // starting octant and the low half the number of octants, where 0 stands for a full
        // circle. 0x20 starts at the top of a circle of radius 2, so its centre is (0, -2). For
        // code 11 the offset 128 is 128/256 of 45 degrees, or 22.5.
        QByteArray body;
        // The pen starts at the origin, which lies on the arc, so the centre is the origin minus
        // the radius in the starting direction.
        VX_Point centre;
        double radius;
        VX_Point end;
        // Tells the two turning directions apart: 0x04 and 0x84 share centre, radius and end
        // point, and differ in passing (-5, 5) or (-5, -5).
        VX_Point through; ///< a point the arc passes
    } cases[] = {
        // Radius 5, start octant 0, 4 octants counter-clockwise: a half circle up and left.
        {"octant arc (10)", Bytes({10, 5, 0x04, 0}), {-5, 0}, 5, {-10, 0}, {-5, 5}},
        {"octant arc clockwise", Bytes({10, 5, 0x84, 0}), {-5, 0}, 5, {-10, 0}, {-5, -5}},
        {"full circle", Bytes({10, 2, 0x20, 0}), {0, -2}, 2, {0, 0}, {0, -4}},
        // From 22.5 to 67.5 degrees, radius 5.
        {"fractional arc (11)", Bytes({11, 128, 128, 0, 5, 0x02, 0}),
         VX_Point(0, 0) - VX_Point(std::cos(std::numbers::pi / 8), std::sin(std::numbers::pi / 8)) * 5, 5,
         VX_Point(0, 0) - VX_Point(std::cos(std::numbers::pi / 8), std::sin(std::numbers::pi / 8)) * 5 +
             VX_Point(std::cos(3 * std::numbers::pi / 8), std::sin(3 * std::numbers::pi / 8)) * 5,
         VX_Point(0, 0) - VX_Point(std::cos(std::numbers::pi / 8), std::sin(std::numbers::pi / 8)) * 5 +
             VX_Point(0.5, 0.5).GetNormal() * 5},
        // Bulge 127: a half circle, counter-clockwise, so it bulges to the right of the chord.
        {"bulge arc (12)", Bytes({12, 10, 0, 127, 0}), {5, 0}, 5, {10, 0}, {5, -5}},
        {"bulge arcs (13)", Bytes({13, 10, 0, -127, 0, -10, 127, 0, 0, 0}), {5, 0}, 5, {10, -10}, {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        StrokeGlyph g = ShxGlyph(c.body, &error);
        // Also stops the test when the shape was refused, because ShxGlyph then returns no strokes
        // and the front() below would have nothing to read.
        ASSERT_EQ(g.strokes.size(), 1u) << error.toStdString();
        ExpectNear(g.strokes[0].nodes.front().m_anchor, {0, 0}, 1e-9);
        ExpectNear(g.strokes[0].nodes.back().m_anchor, c.end, 1e-9);
        VX_PolylineList flat = Flatten(g.strokes, 1e-5);
        double nearest = flat[0].NearestPoint(c.through);
        EXPECT_LT(nearest, 1e-3);
        // This case joins two arcs with different centres, so no single radius fits the whole
        // stroke; its end and one passed point are checked instead.
        if (std::string(c.name) != "bulge arcs (13)") {
            EXPECT_NEAR(MaxDistanceFrom(g, c.centre), c.radius, 1e-3);
        }
    }
}

TEST(GlyphsShx, UnifontAndBigfont)
{
    // Unifont: count includes the information entry; codes are Unicode; subshapes take 2 bytes.
    QByteArray info = QByteArray("uni") + '\0' + Bytes({8, 2, 0, 0, 0});
    // The subshape number is stored high byte first, 00 41, unlike the other numbers in the file.
    // It calls "a", which comes later in the file, so references must be resolved after the shapes
    // are collected. "a" moves right by 2, which gives the advance.
    QByteArray zhong = QByteArray("z") + '\0' + Bytes({0x44, 7, 0x00, 0x41, 0});
    QByteArray a = QByteArray("a") + '\0' + Bytes({0x20, 0});
    // The information entry has a length but no code, while the shapes that follow have both.
    QByteArray uni = QByteArray("AutoCAD-86 unifont 1.0\r\n\x1a") + U32(3) + U16(unsigned(info.size())) +
                     info + U16(0x4E2D) + U16(unsigned(zhong.size())) + zhong + U16(0x41) +
                     U16(unsigned(a.size())) + a;
    QString error;
    std::optional<StrokeFace> face = ReadShx(uni, QStringLiteral("u.shx"), &error);
    ASSERT_TRUE(face) << error.toStdString();
    // The name comes from the information entry, not from the file name "u.shx".
    EXPECT_EQ(face->name, QStringLiteral("uni"));
    EXPECT_EQ(face->height, 8.0);
    ASSERT_TRUE(face->glyphs.count(U'中'));
    EXPECT_EQ(face->glyphs.at(U'中').strokes.size(), 1u);
    EXPECT_EQ(face->glyphs.at(U'中').advance, 2.0);

    // Bigfont: an index of code, length and file offset; codes are GBK ("中" is D6D0).
    QByteArray binfo = QByteArray("big") + '\0' + Bytes({16, 0, 0, 16, 0});
    // 0xF4 goes up 15 and 0x80 right 8, which gives the end point (8, 15) checked below.
    QByteArray bz = QByteArray("z") + '\0' + Bytes({0xF4, 0x80, 0});
    QByteArray head =
        QByteArray("AutoCAD-86 bigfont 1.0\r\n\x1a") + U16(3) + U16(0) + U16(1) + U16(0x81) + U16(0xFE);
    // Index offsets count from the start of the file: the bodies begin after the header and three
    // entries of 8 bytes (code 2, length 2, offset 4).
    qint64 bodies = head.size() + 3 * 8;
    // The third entry is all zeros, an unused slot that the reader has to pass over instead of
    // refusing.
    QByteArray big = head + U16(0) + U16(unsigned(binfo.size())) + U32(quint32(bodies)) + U16(0xD6D0) +
                     U16(unsigned(bz.size())) + U32(quint32(bodies + binfo.size())) + U16(0) + U16(0) +
                     U32(0) + binfo + bz;
    face = ReadShx(big, QStringLiteral("b.shx"), &error);
    ASSERT_TRUE(face) << error.toStdString();
    EXPECT_EQ(face->height, 16.0);
    ASSERT_TRUE(face->glyphs.count(U'中'));
    EXPECT_EQ(face->glyphs.at(U'中').strokes[0].nodes.back().m_anchor, VX_Point(8, 15));
}

TEST(GlyphsShx, TextWithAnShxFace)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("t.shx")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The stroke stands at x 2 and the pen ends at 4. With 10 units scaled to a height of 5 these
    // become 1 and 2, so the second "I" stands at 2 + 1 = 3 and reaches up to 5.
    f.write(ShapesFile({{'I', Bytes({2, 0x20, 1, 0xA4, 2, 0xAC, 0x20, 0})}}));
    f.close();
    Font font;
    font.kind = FontKind::Shx;
    font.face = QStringLiteral("t");
    font.faceFolder = dir.path();
    font.height = 5.0; // "above" is 10 units
    auto ends = Ends(LayoutText(QStringLiteral("II"), font));
    ASSERT_EQ(ends.size(), 2u);
    ExpectNear(ends[1].first, {3.0, 0.0});
    ExpectNear(ends[1].second, {3.0, 5.0});
    EXPECT_EQ(ListFaces(FontKind::Shx, dir.path()), QStringList{"t"});
}

TEST(GlyphsShx, DamagedFilesGiveTheOffset)
{
    QByteArray good = ShapesFile({{'A', Bytes({0x14, 0})}});
    QByteArray hugeCount = good;
    // Overwrites the count behind the 24-byte signature and two 2-byte numbers, claiming 65535
    // shapes.
    hugeCount[24 + 4] = char(0xFF), hugeCount[24 + 5] = char(0xFF);
    // The vectors alone fill the limit, so the end code and the name take the shape over it.
    QByteArray longShape = ShapesFile({{'A', QByteArray(MaxShxShapeBytes, char(0x14)) + '\0'}});
    // A calls B 500 times and B calls C 500 times, which makes 250000 calls of C. The nesting is
    // shallow and each body stays near 1000 bytes, so neither the depth nor the length limit
    // applies and the step limit has to stop it.
    QByteArray steps =
        ShapesFile({{'A', QByteArray(500, 7).replace(QByteArray(1, 7), Bytes({7, 'B'})) + '\0'},
                    {'B', QByteArray(500, 7).replace(QByteArray(1, 7), Bytes({7, 'C'})) + '\0'},
                    {'C', Bytes({0x10, 0})}});
    // A single index entry whose offset, 1000000, lies far past the end of this short file.
    QByteArray bigBeyond = QByteArray("AutoCAD-86 bigfont 1.0\r\n\x1a") + U16(1) + U16(0) + U16(0) + U16(0) +
                           U16(5) + U32(1000000);
    QByteArray bigHuge = QByteArray("AutoCAD-86 bigfont 1.0\r\n\x1a") + U16(60000) + U16(0) + U16(0);
    // The largest 32-bit count in a file of 31 bytes; it has to be refused against the bytes
    // present before anything is sized by it.
    QByteArray uniHuge = QByteArray("AutoCAD-86 unifont 1.0\r\n\x1a") + U32(0xFFFFFFFF) + U16(4);
    struct Case
    {
        const char* name;
        QByteArray data;
        // A part of the message that belongs to this one check, so a file refused for another
        // reason fails the test. In the growth case the scale reaches 255 * 255 * 255, over 16
        // million, against a limit of 1000 times the height of 10.
        const char* what;
    } cases[] = {
        {"wrong magic", "AutoCAD-86 shapes 9.9\r\n\x1a", "not an SHX file"},
        {"no magic", "hello", "not an SHX file"},
        {"huge count", hugeCount, "do not fit"},
        {"unifont huge count", uniHuge, "do not fit"},
        {"bigfont huge count", bigHuge, "do not fit"},
        {"bigfont offset beyond the end", bigBeyond, "beyond the end"},
        {"shape too long", longShape, "more than 2000 bytes"},
        {"no end code", ShapesFile({{'A', Bytes({0x14})}}), "without its end code"},
        {"divisor 0", ShapesFile({{'A', Bytes({3, 0, 0})}}), "divisor of 0"},
        {"push too deep", ShapesFile({{'A', Bytes({5, 5, 5, 5, 5, 0})}}), "pushed"},
        {"pop empty", ShapesFile({{'A', Bytes({6, 0})}}), "popped"},
        {"missing subshape", ShapesFile({{'A', Bytes({7, 'Z', 0})}}), "subshape 90 is missing"},
        {"subshape loop", ShapesFile({{'A', Bytes({7, 'A', 0})}}), "nest deeper"},
        {"too many steps", steps, "steps"},
        {"arc radius 0", ShapesFile({{'A', Bytes({10, 0, 0x04, 0})}}), "radius 0"},
        {"no font height", ShapesFile({}, 0), "no font height"},
        {"bulge -128", ShapesFile({{'A', Bytes({12, 1, 1, 0x80, 0})}}), "bulge"},
        {"grown far beyond its height", ShapesFile({{'A', Bytes({4, 255, 4, 255, 4, 255, 0x14, 0})}}),
         "beyond 1000 times the font height"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(ReadShx(c.data, QStringLiteral("d.shx"), &error)) << c.name;
        EXPECT_TRUE(error.startsWith(QStringLiteral("d.shx: offset "))) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.what))) << c.name << ": " << error.toStdString();
    }
    // Every truncation of a good file is refused, never read past its end.
    for (qsizetype n = 0; n < good.size(); ++n)
        EXPECT_FALSE(ReadShx(good.left(n), QStringLiteral("d.shx"), nullptr)) << n;
    // The complete file is accepted, which shows that the refusals in the loop above came from the
    // cut and not from the content.
    EXPECT_TRUE(ReadShx(good, QStringLiteral("d.shx"), nullptr));
    EXPECT_FALSE(ReadShx(QByteArray(MaxShxFileSize + 1, 'A'), QStringLiteral("d.shx"), nullptr));
}
