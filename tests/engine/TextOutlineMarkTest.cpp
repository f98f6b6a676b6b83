// A marked TrueType text lies on the glyph outlines FreeType gives on its own: every vertex the
// board receives is on the exact curves within the chord tolerance, and every contour is marked.
#include "EngineFixture.h"

#include <VX_Text.h>
#include <VX_Tolerance.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <limits>

namespace {

// Compares the vertices the board receives for a text with glyph outlines read straight from the
// font file. FontFile resolves a family to a file, ExactOutline walks its glyphs with FreeType,
// and the Decomposer callbacks turn them into point lists that ExactOutline scales to mm and
// closes. The test marks the same string through the engine and compares in both directions: board
// vertices against the outlines with DistanceToOutline, then the start of each outline against the
// vertices.
struct P
{
    double x = 0.0, y = 0.0;
};
using Contour = std::vector<P>; // densely sampled, closed

/// The file fontconfig chooses for a family, as the text engine asks it.
std::string FontFile(const char* family)
{
    // A null configuration stands for fontconfig's current one. Both substitutions run before
    // FcFontMatch, which expects a pattern with the rules and defaults already filled in.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    // The path points into the match, so it is copied before the match is destroyed. Without a
    // match the result stays an empty string.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

/// Collects a glyph's contours in font units, each curve sampled finely.
struct Decomposer
{
    std::vector<Contour> contours;
    // Where the previous segment ended. FreeType passes a callback the control and end points but
    // not the start, so each callback leaves its end here for the next one.
    P at;
    // Points per curve. A conic strays from its samples by at most |a - 2b + e| / 4 / 256²: for
    // 1000 units that is 0.004 units, or 0.000015 mm at 8 mm height and a 2048-unit em, well below
    // the 0.0001 slack in the test.
    static constexpr int Steps = 256;

    // Opens a new contour. The other callbacks append to the last contour, so a move has to come
    // first, as it does in FT_Outline_Decompose. A nonzero return would stop the walk.
    static int Move(const FT_Vector* to, void* self)
    {
        auto* d = static_cast<Decomposer*>(self);
        d->contours.emplace_back();
        d->at = {double(to->x), double(to->y)};
        d->contours.back().push_back(d->at);
        return 0;
    }
    static int Line(const FT_Vector* to, void* self)
    {
        auto* d = static_cast<Decomposer*>(self);
        d->at = {double(to->x), double(to->y)};
        d->contours.back().push_back(d->at);
        return 0;
    }
    static int Conic(const FT_Vector* c, const FT_Vector* to, void* self)
    {
        auto* d = static_cast<Decomposer*>(self);
        const P a = d->at, b{double(c->x), double(c->y)}, e{double(to->x), double(to->y)};
        // Starts at 1 because the start point is already stored; the last step has t = 1 and u = 0
        // and so lands exactly on e.
        for (int i = 1; i <= Steps; ++i) {
            const double t = double(i) / Steps, u = 1.0 - t;
            d->contours.back().push_back(
                {u * u * a.x + 2 * u * t * b.x + t * t * e.x, u * u * a.y + 2 * u * t * b.y + t * t * e.y});
        }
        d->at = e;
        return 0;
    }
    static int Cubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* self)
    {
        auto* d = static_cast<Decomposer*>(self);
        const P a = d->at, b{double(c1->x), double(c1->y)}, c{double(c2->x), double(c2->y)},
                e{double(to->x), double(to->y)};
        for (int i = 1; i <= Steps; ++i) {
            const double t = double(i) / Steps, u = 1.0 - t;
            const double k0 = u * u * u, k1 = 3 * u * u * t, k2 = 3 * u * t * t, k3 = t * t * t;
            d->contours.back().push_back(
                {k0 * a.x + k1 * b.x + k2 * c.x + k3 * e.x, k0 * a.y + k1 * b.y + k2 * c.y + k3 * e.y});
        }
        d->at = e;
        return 0;
    }
};

/// The text's contours in mm: each glyph at its advance from the origin, scaled by height / em.
std::vector<Contour> ExactOutline(const std::string& file, const std::u32string& text, double height,
                                  P origin)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    EXPECT_EQ(FT_New_Face(library, file.c_str(), 0, &face), 0) << file;
    std::vector<Contour> all;
    // A null face gives an empty outline, which the test catches with its assertion that the
    // outline is not empty.
    if (!face) {
        FT_Done_FreeType(library);
        return all;
    }
    // Millimetres per font unit: 8 mm over an em of 2048 units gives 0.00390625.
    const double s = height / face->units_per_EM;
    double pen = 0.0; // font units
    FT_Outline_Funcs funcs{};
    funcs.move_to = &Decomposer::Move;
    funcs.line_to = &Decomposer::Line;
    funcs.conic_to = &Decomposer::Conic;
    funcs.cubic_to = &Decomposer::Cubic;
    for (char32_t c : text) {
        // Without scaling, both the outline and the advance come in font units, which is what the
        // pen and the factor s rely on.
        EXPECT_EQ(FT_Load_Char(face, c, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
        Decomposer d;
        FT_Outline_Decompose(&face->glyph->outline, &funcs, &d);
        for (Contour& contour : d.contours) {
            for (P& p : contour)
                p = {origin.x + (pen + p.x) * s, origin.y + p.y * s};
            // Repeats the first point so that loops over neighbouring points include the closing
            // edge. If the contour already ended there, this adds a zero-length segment, which
            // DistanceToSegment handles.
            contour.push_back(contour.front());
            all.push_back(std::move(contour));
        }
        // A glyph without contours, such as the space in the first text, still moves the pen.
        pen += double(face->glyph->advance.x);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return all;
}

// Projects p onto the segment and clamps to its ends. For a = (0, 0), b = (10, 0), p = (13, 4), t
// is 1.3, clamped to 1, and the distance is hypot(3, 4) = 5. A zero-length segment takes t = 0 and
// gives the distance to a.
double DistanceToSegment(P p, P a, P b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

double DistanceToOutline(P p, const std::vector<Contour>& outline)
{
    double best = std::numeric_limits<double>::infinity();
    for (const Contour& c : outline) {
        // Skip contours whose box is farther than the best so far.
        double x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
        for (const P& q : c)
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        // No point of a contour is nearer than its box, so skipping here cannot change the
        // minimum. Inside the box both terms are 0.
        if (std::hypot(std::max({x0 - p.x, 0.0, p.x - x1}), std::max({y0 - p.y, 0.0, p.y - y1})) > best)
            continue;
        for (std::size_t i = 1; i < c.size(); ++i)
            best = std::min(best, DistanceToSegment(p, c[i - 1], c[i]));
    }
    return best;
}

// Signed shoelace sum over a closed contour: positive when it runs counterclockwise, negative when
// clockwise. Callers that want the size take the absolute value.
double Area(const Contour& c)
{
    double a = 0.0;
    for (std::size_t i = 1; i < c.size(); ++i)
        a += c[i - 1].x * c[i].y - c[i].x * c[i - 1].y;
    return a / 2.0;
}

class TextOutlineMarkTest : public EngineFixture
{
};

TEST_F(TextOutlineMarkTest, MarkedVerticesLieOnTheFontLibrarysOwnOutlines)
{
    const struct
    {
        const char* family;
        std::u32string text;
    } cases[] = {
        {"DejaVu Sans", U"Lumora 26"},
        {"WenQuanYi Micro Hei", U"激光打标"},
    };
    const double chord = VX_Tolerance::GetChord();
    const P origin{-30.0, 0.0}; // the texts fit the 110 mm field
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        const std::string file = FontFile(c.family);
        // Fontconfig answers with the nearest font when the family is absent, so the file name is
        // checked as well as the empty result.
        if (file.empty() || file.find(c.family[0] == 'D' ? "DejaVu" : "wqy") == std::string::npos)
            GTEST_SKIP() << c.family << " is not installed";
        Clear();
        tagVXLOGFONT font;
        font.m_faceName = QString::fromLatin1(c.family);
        font.m_height = 8.0;
        auto* text = new VX_Text(font, VX_Point(origin.x, origin.y),
                                 QString::fromUcs4(c.text.data(), static_cast<qsizetype>(c.text.size())));
        Add(text);
        ASSERT_EQ(Mark(), 1);
        RunToEnd();
        const std::vector<BoardListRecord> lists = board->Lists();
        ASSERT_FALSE(lists.empty());

        // A contour without area (some faces hold a stray two-point one) has nothing to mark.
        std::vector<Contour> exact = ExactOutline(file, c.text, font.m_height, origin);
        // Left in, such a contour would raise the expected vector count below by one.
        std::erase_if(exact, [](const Contour& k) { return std::fabs(Area(k)) < 1e-9; });
        ASSERT_FALSE(exact.empty());
        std::vector<P> vertices;
        int vectors = 0;
        for (const BoardCommandRecord& cmd : lists.back().commands) {
            if (cmd.kind != BoardCommandKind::Vector)
                continue;
            ++vectors;
            for (std::size_t i = 0; i < cmd.x.size(); ++i)
                vertices.push_back({cmd.x[i], cmd.y[i]});
        }
        EXPECT_EQ(vectors, static_cast<int>(exact.size())) << "one vector per outline contour";
        double worst = 0.0;
        for (const P& v : vertices)
            worst = std::max(worst, DistanceToOutline(v, exact));
        EXPECT_LE(worst, chord + 0.0001) << vertices.size() << " vertices";
        // Every contour is marked: some marked vertex sits on its start.
        for (const Contour& contour : exact) {
            // The distance check above would still pass if a whole contour were missing, so this
            // one runs from the outline to the vertices.
            double nearest = std::numeric_limits<double>::infinity();
            for (const P& v : vertices)
                nearest = std::min(nearest, std::hypot(v.x - contour.front().x, v.y - contour.front().y));
            EXPECT_LE(nearest, chord + 0.0001) << contour.front().x << ", " << contour.front().y;
        }
    }
}

} // namespace
