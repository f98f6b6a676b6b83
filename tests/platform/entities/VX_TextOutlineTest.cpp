// Text objects take their outline from the text engine: straight, on an arc and on a base
// line, placed by the object's transforms, laid out anew after changes and reads, flattened
// at the chord asked for; empty texts mark nothing but stay pickable; texts convert to curves.
#include "ObjectTestSupport.h"

#include "VX_ArcText.h"
#include "VX_Barcode.h"
#include "VX_BezierSegment.h"
#include "VX_SplitShape.h"

#include <Glyphs.h>
#include <VX_Tolerance.h>

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

/// The engine's font values of a record, as the object is expected to pass them.
Glyphs::Font EngineFont(const tagVXLOGFONT& f, const QString& folder = {})
{
    // The kind is cast by its number, so the record and the engine must number their font kinds
    // alike. Any non-zero bold flag counts as bold. The folder stays empty unless the caller
    // passes one, which the straight-text test does for its stroke font.
    Glyphs::Font font;
    font.kind = static_cast<Glyphs::FontKind>(f.m_fontKind);
    font.face = f.m_faceName;
    font.faceFolder = folder;
    font.height = f.m_height;
    font.charSpacing = f.m_charSpacing;
    font.lineSpacing = f.m_lineSpacing;
    font.slant = f.m_slant;
    font.alignment = f.m_alignment;
    font.bold = f.m_bold != 0;
    return font;
}

VX_PolylineList Moved(VX_PolylineList list, const VX_Matrix& m)
{
    // The list is taken by value, so the caller's copy keeps its points. Each point is replaced in
    // place, which keeps the point order that ExpectSamePaths compares by index.
    for (VX_Polyline& pl : list)
        for (VX_Point& p : pl.Points())
            p = m.Apply(p);
    return list;
}

void ExpectSamePaths(const VX_PolylineList& got, const VX_PolylineList& want)
{
    // The two size checks guard the indexing below. A failed ASSERT leaves just this helper, and
    // the calling test goes on. Points are paired by index, so the same shape started at another
    // point, or run the other way round, counts as different. Only x and y are compared.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].Points().size(), want[i].Points().size()) << i;
        for (size_t k = 0; k < got[i].Points().size(); ++k) {
            EXPECT_NEAR(got[i].Points()[k].x, want[i].Points()[k].x, 1e-9) << i << "/" << k;
            EXPECT_NEAR(got[i].Points()[k].y, want[i].Points()[k].y, 1e-9) << i << "/" << k;
        }
    }
}

VX_PolylineList PathOf(const VX_Entity& e, double chord)
{
    // GetEntityPath adds to the list it is given, which the curve conversion test relies on to
    // gather its segments. Starting from an empty list gives the path of this one object.
    VX_PolylineList list;
    e.GetEntityPath(list, chord);
    return list;
}

/// Points the program folder at the build's, where the shipped ZGF faces are.
class ShippedFaces
{
public:
    ShippedFaces()
    {
        // The pointer from getenv may no longer hold the old value once setenv has run, so the
        // value is copied first. m_had tells a variable that was set to an empty value from one
        // that was not set.
        const char* old = std::getenv("LUMORA_HOME");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv("LUMORA_HOME", QDir(QStringLiteral(LUMORA_ZGF_DIR "/..")).absolutePath().toUtf8().constData(),
               1);
    }
    ~ShippedFaces()
    {
        // A variable that was set gets its old value back, even an empty one. One that was not set
        // is removed, because an empty variable is not the same as none.
        if (m_had)
            setenv("LUMORA_HOME", m_old.c_str(), 1);
        else
            unsetenv("LUMORA_HOME");
    }

private:
    bool m_had = false;
    std::string m_old;
};

TEST(TextOutline, StraightTextIsTheEnginesLayoutAtItsPosition)
{
    ShippedFaces faces;
    struct Case
    {
        const char* name;
        std::uint8_t kind;
        const char* face;
        const char* text;
        bool closed; ///< outlines (TrueType) or open strokes
    };
    const Case cases[] = {
        {"TrueType, two lines", 0, "DejaVu Sans", "Lumora\nab", true},
        {"TrueType, Chinese from the fallback face", 0, "宋体", "激光", true},
        {"ZGF strokes", 2, "futural", "Lumora", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagVXLOGFONT font;
        font.m_fontKind = c.kind;
        font.m_faceName = QString::fromUtf8(c.face);
        font.m_lineSpacing = 1.5;
        font.m_charSpacing = 0.5;
        VX_ArcText text(font, VX_Point(10, 20), QString::fromUtf8(c.text));
        // The direct engine call needs the stroke font's folder spelled out. The object is handed
        // no folder and has to find the face through the program folder that ShippedFaces has set.
        const QString folder = c.kind == 2 ? QStringLiteral(LUMORA_ZGF_DIR) : QString();
        const Glyphs::Result laid = Glyphs::LayoutText(QString::fromUtf8(c.text), EngineFont(font, folder));
        // An empty layout would equal an empty object path, and the loop below would then pass
        // without comparing a point.
        ASSERT_FALSE(laid.paths.empty());
        // Both chords are asked of the same object, so a path kept from the first request and
        // handed out again would show up in the second comparison.
        for (double chord : {0.01, 0.001}) {
            const VX_PolylineList got = PathOf(text, chord);
            ExpectSamePaths(got,
                            Moved(Glyphs::Flatten(laid.paths, chord), VX_Matrix::Translation(10, 20, 0)));
            // The result is true if no polyline is open. For the stroke font the expected false
            // therefore says that at least one stroke is open, not that all are.
            const bool allClosed =
                std::all_of(got.begin(), got.end(), [](const VX_Polyline& pl) { return pl.IsClosed(); });
            EXPECT_EQ(allClosed, c.closed);
        }
        const auto points = [&](double chord) {
            size_t n = 0;
            for (const VX_Polyline& pl : PathOf(text, chord))
                n += pl.Points().size();
            return n;
        };
        if (c.closed) { // curved outlines; the Hershey strokes are straight lines
            EXPECT_GT(points(0.001), points(0.1)) << "the chord asked for is the one used";
        }
        EXPECT_TRUE(text.CanToBezier());
    }
}

TEST(TextOutline, ChangesLayItOutAnewAndTransformsCarryOver)
{
    tagVXLOGFONT font;
    font.m_faceName = QStringLiteral("DejaVu Sans");
    VX_Text text(font, VX_Point(5, 5), QStringLiteral("abcd"));
    // Measured before the turn and at the default height. It is the reference for the doubled size
    // at the end of the test.
    const double wide = [&] {
        VX_Rect b;
        text.GetBox(b);
        return b.xmax - b.xmin;
    }();
    // The centre of the turn is the text's own position. The engine's origin is shifted to (5, 5)
    // and stays there under the turn, while the letters swing about it, as the placement below
    // spells out.
    text.Rotate(VX_Point(5, 5), M_PI / 2, 0);
    text.SetStaticTextContent(QStringLiteral("a")); // laid out anew: the turn is kept
    const VX_Matrix placement =
        VX_Matrix::Rotation(VX_Point(5, 5), M_PI / 2, 0) * VX_Matrix::Translation(5, 5, 0);
    const double chord = VX_Tolerance::GetChord();
    ExpectSamePaths(
        PathOf(text, chord),
        Moved(Glyphs::Flatten(Glyphs::LayoutText("a", EngineFont(font)).paths, chord), placement));

    font.m_height = 20.0;
    text.SetTextProperty(font);
    // Back to the string whose width was measured, so that the two sizes belong to the same text.
    // After the quarter turn its width runs along y, which is why the y extent is compared.
    text.SetStaticTextContent(QStringLiteral("abcd"));
    VX_Rect b;
    text.GetBox(b);
    EXPECT_NEAR(b.ymax - b.ymin, 2.0 * wide, 1e-6) << "twice the height, turned upright";

    // Copies share the layout; a read lays it out again from the stored values.
    ObjectTest::OwnedList read;
    ObjectTest::Load(ObjectTest::Store({&text}), read);
    ASSERT_EQ(read.list.size(), 1u);
    // By now the text has a turn, a new height and new content, so the read object and the clone
    // match only if all three carry over.
    ExpectSamePaths(PathOf(*read.list.front(), chord), PathOf(text, chord));
    ExpectSamePaths(PathOf(*text.Clone(), chord), PathOf(text, chord));
}

TEST(TextOutline, EmptyTextMarksNothingButShowsAndPicksItsFrame)
{
    // One content has no characters, the other just a line break. Both must give the same box, 10
    // to 20 in y, so the line break adds no second line to the frame.
    for (const char* content : {"", "\n"}) {
        SCOPED_TRACE(content);
        VX_ArcText text(tagVXLOGFONT(), VX_Point(10, 10), QString::fromUtf8(content));
        EXPECT_TRUE(PathOf(text, 0.01).empty());
        EXPECT_TRUE(text.IsEmptyOutline());
        EXPECT_FALSE(text.CanToBezier());
        VX_Rect b;
        text.GetBox(b);
        ASSERT_TRUE(b.IsValidVX_Rect());
        EXPECT_NEAR(b.xmin, 10.0, 1e-9);
        EXPECT_NEAR(b.ymin, 10.0, 1e-9);
        EXPECT_NEAR(b.ymax, 20.0, 1e-9); // one character of the height
        // (12, 15) is 2 right of the frame's left edge and halfway up its height. (40, 15) has the
        // same height but is 30 to the right, beyond the one-character frame even with the 0.1
        // tolerance.
        EXPECT_TRUE(text.Pick(VX_Point(12, 15), 0.1));
        EXPECT_FALSE(text.Pick(VX_Point(40, 15), 0.1));
    }
}

TEST(TextOutline, ArcAndBaseLineLayoutsFollowTheirValuesAndTheText)
{
    tagVXLOGFONT font;
    font.m_faceName = QStringLiteral("DejaVu Sans");
    font.m_height = 5.0;
    const QString content = QStringLiteral("Lumora");
    const double chord = VX_Tolerance::GetChord();

    VX_ArcText onArc(font, VX_Point(), content);
    tagARCLOGFONT arc;
    arc.m_layoutKind = VX_ArcText::LayoutArc;
    // With radius 30 and base angle 90 the text sits around (0, 30). Letters of height 5 standing
    // on the circle must then reach above 32, stay clear of 25 and have their middle near x = 0.
    arc.m_radiusX = arc.m_radiusY = 30.0;
    arc.m_baseAngle = 90.0;
    // Switched on so that the path comparison would fail if the shown arc were added as one more
    // polyline.
    arc.m_showArc = 1;
    onArc.SetArcTextProperty(arc);
    Glyphs::ArcLayout engineArc;
    engineArc.radiusX = engineArc.radiusY = 30.0;
    engineArc.baseAngle = 90.0;
    const Glyphs::Result laid = Glyphs::LayoutOnArc(content, EngineFont(font), engineArc);
    ExpectSamePaths(PathOf(onArc, chord), Glyphs::Flatten(laid.paths, chord)); // the arc is never marked
    VX_Rect b;
    onArc.GetBox(b);
    EXPECT_GT(b.ymin, 25.0) << "on top of the circle";
    EXPECT_GT(b.ymax, 32.0);
    EXPECT_NEAR((b.xmin + b.xmax) / 2.0, 0.0, 1.0) << "centred on the base angle";

    // Moved, the arc goes with the letters.
    onArc.Move(100, 0, 0);
    // The layout computed before the move is used again, shifted by 100 in x. The object must
    // carry its arc along instead of laying the text out on a circle about the old centre.
    ExpectSamePaths(PathOf(onArc, chord),
                    Moved(Glyphs::Flatten(laid.paths, chord), VX_Matrix::Translation(100, 0, 0)));

    VX_ArcText onLine(font, VX_Point(50, 50), content);
    VX_SplitShape path;
    path.GetOutline().push_back(VX_Polyline({{0, 0}, {40, 40}}));
    ASSERT_TRUE(onLine.AttachToBaseline(&path));
    tagOnBaseline line;
    line.m_textPosition = 1;
    onLine.SetOnBaselineProperty(line);
    Glyphs::BaselineLayout engineLine;
    engineLine.textPosition = 1;
    // No shift by (50, 50) is applied, although the text was created there: on a base line the
    // letters are expected where the attached path puts them. Both sides use text position 1.
    ExpectSamePaths(
        PathOf(onLine, chord),
        Glyphs::Flatten(
            Glyphs::LayoutOnPath(content, EngineFont(font), engineLine, onLine.GetBaselinePath()).paths,
            chord));
}

TEST(TextOutline, ConvertsToCurvesExactly)
{
    tagVXLOGFONT font;
    font.m_faceName = QStringLiteral("DejaVu Sans");
    VX_Text text(font, VX_Point(3, 4), QStringLiteral("Bo"));
    // The turn is about the origin and not about the text's position (3, 4), so it also moves the
    // text. The curves must contain placement and turn together.
    text.Rotate(VX_Point(), 0.3, 0);
    const double chord = 0.005;
    const VX_PolylineList outline = PathOf(text, chord);
    ASSERT_EQ(text.GetSegmentCounts(), static_cast<int>(outline.size()));
    VX_PolylineList curves;
    for (int i = 0; i < text.GetSegmentCounts(); ++i) {
        std::unique_ptr<VX_BezierSegment> segment = text.GetNewSegment(i);
        ASSERT_NE(segment, nullptr);
        // Each segment adds its path to the same list. The size check below then holds only if
        // every segment gives exactly one polyline, and the index i pairs segment and contour.
        segment->GetEntityPath(curves, chord);
    }
    ASSERT_EQ(curves.size(), outline.size());
    for (size_t i = 0; i < curves.size(); ++i)
        for (const VX_Point& p : curves[i].Points()) {
            // The distance is measured to the nearest outline vertex, not to the nearest place on
            // the line between two vertices. Points of equal curves can be further apart than the
            // chord for that reason, so the limit is 2 * 0.005 + 0.05 = 0.06.
            double nearest = 1e9;
            for (const VX_Point& q : outline[i].Points())
                nearest = std::min(nearest, p.DistanceTo(q));
            EXPECT_LT(nearest, 2.0 * chord + 0.05) << i;
        }
}

TEST(TextOutline, BarcodeOutlineIsItsSymbolNotItsValueAsText)
{
    VX_Barcode code; // "01" as an EAN-2 add-on, no readable text
    const VX_PolylineList path = PathOf(code, 0.01);
    ASSERT_GT(path.size(), 1u);
    for (const VX_Polyline& bar : path)
        EXPECT_EQ(bar.Points().size(), 5u); // closed rectangles: bars, not glyphs
    EXPECT_TRUE(code.CanToBezier());
}

} // namespace

namespace {

// A job's face name is outside input: a name that leaves the font folders is refused on reading
// as a typed one is, and the text takes the default face; a face this machine lacks is kept.
TEST(TextOutline, AStoredFaceGetsTheTypedFacesCheck)
{
    ShippedFaces faces;
    const tagVXLOGFONT defaults;
    struct Case
    {
        std::uint8_t kind;
        const char* face;
        bool kept;
    };
    const Case cases[] = {
        {2, "futural", true},         {0, "DejaVu Sans", true},     {1, "/etc/passwd", false},
        {2, "../zgf/futural", false}, {1, "..\\..\\secret", false}, {2, "nosuchface", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        tagVXLOGFONT font;
        font.m_fontKind = c.kind;
        font.m_faceName = QString::fromUtf8(c.face);
        VX_Text text(font, VX_Point(0, 0), QStringLiteral("Lumora"));
        ObjectTest::OwnedList loaded;
        ObjectTest::Load(ObjectTest::Store({&text}), loaded);
        ASSERT_EQ(loaded.list.size(), 1u);
        tagVXLOGFONT read;
        // The cast to a reference throws if the object read back is not a text, so a wrong kind of
        // object fails the test here.
        dynamic_cast<const VX_Text&>(*loaded.list.front()).GetTextProperty(read);
        // Face and kind stand or fall together. For kind 1 with "/etc/passwd" both must come back
        // as the defaults, while kind 2 with "nosuchface" keeps both, since a face that is merely
        // absent is no reason to refuse it.
        EXPECT_EQ(read.m_faceName, c.kept ? font.m_faceName : defaults.m_faceName);
        EXPECT_EQ(read.m_fontKind, c.kept ? c.kind : defaults.m_fontKind);
    }
}

} // namespace
