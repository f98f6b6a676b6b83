// Faces and the one glyph cache: fontconfig finds TrueType faces and per-character fallbacks,
// FreeType gives their outlines in font units, and stroke faces are read once per file state.
// Everything shared sits behind one mutex.

#include "GlyphsInternal.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <set>
#include <tuple>

namespace Glyphs::Internal {

namespace {

/// Shear standing in for a missing italic face.
const double SyntheticItalic = std::tan(12.0 * std::numbers::pi / 180.0);
/// Emboldening standing in for a missing bold face, as a share of the em.
constexpr double SyntheticBold = 0.02;
// A generic family that fontconfig resolves to an installed face. It is used when a stroke face or
// font file cannot be used.
constexpr const char* FallbackFamily = "sans-serif";

// Identifies a face by its file and its index within that file, since a collection file holds
// several. The style flags describe the face and stay out of the ordering, so one face is not
// opened twice under different flags.
struct FaceRef
{
    std::string file;
    int index = 0;
    bool bold = false;   ///< the face itself is bold
    bool italic = false; ///< the face itself is italic or oblique
    bool operator<(const FaceRef& o) const { return std::tie(file, index) < std::tie(o.file, o.index); }
};

// Needs both a known suffix and an existing file. Anything else, even a name ending in .ttf, is
// treated as a family name.
bool IsTrueTypeFile(const QString& face)
{
    static const QStringList exts{"ttf", "otf", "ttc", "otc", "pfb", "pfa"};
    QFileInfo info(face);
    return exts.contains(info.suffix().toLower()) && info.isFile();
}

// One instance serves the whole process. Its methods do not lock, so the caller must hold the
// mutex around each call and while it uses an FT_Face it got from here.
class Cache
{
public:
    static Cache& Get()
    {
        static Cache cache;
        return cache;
    }

    // Public so that a caller can hold it over several calls. Loading a glyph overwrites the slot
    // inside the shared FT_Face, so finding, loading and decomposing must not interleave between
    // threads.
    std::mutex mutex;

    /// The face fontconfig gives for a family (its substitute when the family is missing).
    std::optional<FaceRef> MatchFamily(const QString& family, bool bold, bool italic)
    {
        auto key = std::make_tuple(family, bold, italic);
        auto it = m_families.find(key);
        if (it != m_families.end())
            return it->second;
        std::optional<FaceRef> ref = Match(family, bold, italic, 0);
        // A failed match is stored too, so a family without a face is not searched again.
        m_families[key] = ref;
        return ref;
    }

    /// fontconfig's fallback face for one character; none when no installed face has it.
    std::optional<FaceRef> MatchCharacter(const QString& family, bool bold, bool italic, char32_t c)
    {
        // The family and style are part of the key because fontconfig chooses the fallback closest
        // to them.
        auto key = std::make_tuple(family, bold, italic, c);
        auto it = m_characters.find(key);
        if (it != m_characters.end())
            return it->second;
        std::optional<FaceRef> ref = Match(family, bold, italic, c);
        m_characters[key] = ref;
        return ref;
    }

    // The cache owns the face until the process ends, so callers must not release it. A null
    // result is remembered, and an unusable file is tried just once.
    FT_Face Open(const FaceRef& ref)
    {
        auto it = m_faces.find(ref);
        if (it != m_faces.end())
            return it->second;
        FT_Face face = nullptr;
        // Bitmap-only faces have no outlines to place, and a zero em would later be divided by.
        // Both count as unusable.
        if (!m_library || FT_New_Face(m_library, ref.file.c_str(), ref.index, &face) != 0 || !face ||
            !FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
            // The face may have opened and then been rejected, in which case it still has to be
            // released.
            if (face)
                FT_Done_Face(face);
            face = nullptr;
        }
        m_faces[ref] = face;
        return face;
    }

    ShapePtr TrueTypeGlyph(const FaceRef& ref, FT_Face face, unsigned glyphIndex, bool embolden, double shear)
    {
        // Styled variants of a glyph are separate entries. The shear can serve as a key because
        // Get passes one of two fixed values, which compare exactly.
        auto key = std::make_tuple(ref.file, ref.index, glyphIndex, embolden, shear);
        auto it = m_glyphs.find(key);
        if (it != m_glyphs.end())
            return it->second;
        auto shape = std::make_shared<Shape>();
        shape->em = face->units_per_EM;
        shape->shear = shear;
        // Without scaling, FreeType gives coordinates and advances in font units, the unit of
        // `em`. One cached shape therefore serves every text height. A glyph that fails to load is
        // cached without paths.
        if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
            FT_GlyphSlot slot = face->glyph;
            double extra = 0.0;
            if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
                if (embolden) {
                    // With an em of 1000 this is 20 units, with 2048 it is 41. The outline is
                    // changed in place in the slot, so this has to come before Decompose.
                    auto strength = static_cast<FT_Pos>(std::lround(SyntheticBold * face->units_per_EM));
                    FT_Outline_Embolden(&slot->outline, strength);
                    extra = static_cast<double>(strength);
                }
                shape->paths = Decompose(slot->outline);
            }
            // The advance grows by the emboldening strength, so thickened letters do not crowd
            // their neighbours.
            shape->advance = static_cast<double>(slot->metrics.horiAdvance) + extra;
        }
        m_glyphs[key] = shape;
        return shape;
    }

    std::shared_ptr<const StrokeFace> Stroke(FontKind kind, const QString& file, QString* error)
    {
        QFileInfo info(file);
        // Size and modification time are in the key, so an edited file is read again under a new
        // entry. Texts still using the old face keep it through their shared pointer.
        QString key = info.absoluteFilePath() + QLatin1Char('|') + QString::number(info.size()) +
                      QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch());
        auto it = m_strokes.find(key);
        if (it != m_strokes.end()) {
            // A damaged file is not parsed again, but its message is repeated to each caller.
            if (!it->second.first && error)
                *error = it->second.second;
            return it->second.first;
        }
        QString message;
        std::shared_ptr<const StrokeFace> face;
        QFile f(file);
        if (!info.isFile() || !f.open(QIODevice::ReadOnly)) {
            message = QStringLiteral("%1: cannot be read").arg(file);
        } else if (f.size() > MaxShxFileSize * 4) {
            message = QStringLiteral("%1: offset 0: larger than %2 bytes").arg(file).arg(MaxShxFileSize * 4);
        } else {
            // The read is bounded as well, so a file that grows after the size check cannot fill
            // memory.
            QByteArray data = f.read(MaxShxFileSize * 4 + 1);
            std::optional<StrokeFace> read =
                kind == FontKind::Shx ? ReadShx(data, file, &message) : ReadZgf(data, file, &message);
            if (read)
                face = std::make_shared<const StrokeFace>(std::move(*read));
        }
        // Stored in either case: a face, or null with the message that explains it.
        m_strokes[key] = {face, message};
        if (!face && error)
            *error = message;
        return face;
    }

private:
    Cache()
    {
        // Without a library Open returns null for every face, and TrueType text then reports its
        // characters as missing.
        if (FT_Init_FreeType(&m_library) != 0)
            m_library = nullptr;
    }
    ~Cache()
    {
        // Faces go before the library, because FT_Done_FreeType destroys the faces that belong to
        // it and releasing them afterwards would touch freed memory.
        for (auto& [ref, face] : m_faces)
            if (face)
                FT_Done_Face(face);
        if (m_library)
            FT_Done_FreeType(m_library);
    }

    // Asks fontconfig for the closest scalable face. A character of 0 means no particular
    // character is wanted, which is how MatchFamily calls it.
    static std::optional<FaceRef> Match(const QString& family, bool bold, bool italic, char32_t c)
    {
        FcPattern* pattern = FcPatternCreate();
        QByteArray name = family.toUtf8();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcCharSet* wanted = nullptr;
        if (c != 0) {
            wanted = FcCharSetCreate();
            FcCharSetAddChar(wanted, c);
            FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
        }
        // fontconfig expects both substitutions before the match: the configuration's rules first,
        // then defaults for what is still unset.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        std::optional<FaceRef> ref;
        if (match) {
            FcChar8* file = nullptr;
            FcCharSet* has = nullptr;
            // The character set is only a preference in the match, so the best face may still lack
            // the character. Such a face is rejected here, and the caller sees no match.
            bool covers = c == 0 || (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
                                     FcCharSetHasChar(has, c));
            if (covers && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                FaceRef r;
                // The string belongs to the matched pattern, so it is copied before the pattern is
                // destroyed.
                r.file = reinterpret_cast<const char*>(file);
                // These values remain if the pattern lacks a property, so the face then counts as
                // the first in its file, regular and roman.
                int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
                FcPatternGetInteger(match, FC_SLANT, 0, &slant);
                r.index = index;
                // Demibold already counts as bold, and below any slant other than roman counts as
                // italic, so no synthetic style is added on top.
                r.bold = weight >= FC_WEIGHT_DEMIBOLD;
                r.italic = slant != FC_SLANT_ROMAN;
                ref = r;
            }
            FcPatternDestroy(match);
        }
        // The pattern holds its own reference to the set, so ours is released separately.
        if (wanted)
            FcCharSetDestroy(wanted);
        FcPatternDestroy(pattern);
        return ref;
    }

    // FreeType calls back for each segment and passes the builder through as the user pointer. The
    // lambdas capture nothing because they must convert to C function pointers, and returning 0
    // lets the walk go on.
    static PathList Decompose(FT_Outline& outline)
    {
        PathBuilder builder;
        // Zeroed, so the shift and delta fields leave the coordinates unchanged.
        FT_Outline_Funcs funcs{};
        funcs.move_to = [](const FT_Vector* to, void* user) {
            auto* b = static_cast<PathBuilder*>(user);
            // FreeType does not announce the end of a contour, so the start of the next one closes
            // it. On the first contour this does nothing.
            b->Close();
            b->MoveTo(VX_Point(static_cast<double>(to->x), static_cast<double>(to->y)));
            return 0;
        };
        funcs.line_to = [](const FT_Vector* to, void* user) {
            static_cast<PathBuilder*>(user)->LineTo(
                VX_Point(static_cast<double>(to->x), static_cast<double>(to->y)));
            return 0;
        };
        funcs.conic_to = [](const FT_Vector* control, const FT_Vector* to, void* user) {
            auto* b = static_cast<PathBuilder*>(user);
            // FreeType passes no start point, so it is taken from the builder. With start 0,
            // control 3 and end 6 the cubic controls become 2 and 4.
            VX_Point p0 = b->Current();
            VX_Point c(static_cast<double>(control->x), static_cast<double>(control->y));
            VX_Point p(static_cast<double>(to->x), static_cast<double>(to->y));
            // A quadratic is the cubic with controls two thirds of the way to its control point.
            b->CubicTo(p0 + (c - p0) * (2.0 / 3.0), p + (c - p) * (2.0 / 3.0), p);
            return 0;
        };
        funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
            static_cast<PathBuilder*>(user)->CubicTo(
                VX_Point(static_cast<double>(c1->x), static_cast<double>(c1->y)),
                VX_Point(static_cast<double>(c2->x), static_cast<double>(c2->y)),
                VX_Point(static_cast<double>(to->x), static_cast<double>(to->y)));
            return 0;
        };
        FT_Outline_Decompose(&outline, &funcs, &builder);
        // The last contour has no following move, so it is closed here. Take alone would leave it
        // open.
        builder.Close();
        return builder.Take();
    }

    FT_Library m_library = nullptr;
    std::map<std::tuple<QString, bool, bool>, std::optional<FaceRef>> m_families;
    std::map<std::tuple<QString, bool, bool, char32_t>, std::optional<FaceRef>> m_characters;
    std::map<FaceRef, FT_Face> m_faces;
    std::map<std::tuple<std::string, int, unsigned, bool, double>, ShapePtr> m_glyphs;
    std::map<QString, std::pair<std::shared_ptr<const StrokeFace>, QString>> m_strokes;
};

QString StrokeFile(const Font& font)
{
    QString ext = font.kind == FontKind::Shx ? QStringLiteral(".shx") : QStringLiteral(".zgf");
    // A name with the extension or an absolute path is used as given, and a relative one is then
    // resolved from the working directory. Otherwise "abc" in folder "shx" becomes "shx/abc.shx".
    if (font.face.endsWith(ext, Qt::CaseInsensitive) || QFileInfo(font.face).isAbsolute())
        return font.face;
    return QDir(font.faceFolder).filePath(font.face + ext);
}

} // namespace

struct GlyphSource::Impl
{
    Font font;
    // Refers to the caller's list, which must outlive the source.
    QStringList& messages;
    // When set, every character comes from this face and the TrueType members are not used.
    std::shared_ptr<const StrokeFace> stroke;
    std::optional<FaceRef> primary;
    QString family;
    // Holds null for missing characters too, so each is reported once per source however often it
    // occurs.
    std::map<char32_t, ShapePtr> seen;
    double em = 1.0;

    Impl(const Font& f, QStringList& m) : font(f), messages(m) {}
};

// Settles on one main face: the stroke face if it loads, else the named font file, else what
// fontconfig gives for the family. Each failed step leaves a message and moves on to the next.
GlyphSource::GlyphSource(const Font& font, QStringList& messages)
    : m_impl(std::make_unique<Impl>(font, messages))
{
    Impl& d = *m_impl;
    Cache& cache = Cache::Get();
    std::lock_guard lock(cache.mutex);
    if (font.kind != FontKind::TrueType) {
        QString error;
        d.stroke = cache.Stroke(font.kind, StrokeFile(font), &error);
        if (d.stroke) {
            d.em = d.stroke->height;
            return;
        }
        d.messages << error << QStringLiteral("the text uses the fallback TrueType face instead");
        d.family = QString::fromLatin1(FallbackFamily);
    } else {
        d.family = font.face;
    }
    if (IsTrueTypeFile(d.family)) {
        // The style flags stay false for a face given as a file, so a requested bold or italic is
        // synthesised by Get.
        FaceRef ref;
        ref.file = QFile::encodeName(d.family).toStdString();
        if (cache.Open(ref))
            d.primary = ref;
        else
            d.messages
                << QStringLiteral("%1: not a usable font file; the fallback face is used").arg(d.family);
        // The family still holds the file's path here, which would mean nothing to fontconfig as a
        // name.
        if (!d.primary)
            d.family = QString::fromLatin1(FallbackFamily);
    }
    if (!d.primary)
        d.primary = cache.MatchFamily(d.family, font.bold, font.italic);
    if (d.primary) {
        if (FT_Face face = cache.Open(*d.primary))
            d.em = face->units_per_EM;
    }
}

GlyphSource::~GlyphSource() = default;

// The em of the main face, or 1 when none could be opened. A glyph from a fallback face carries
// its own em in its shape.
double GlyphSource::Em() const
{
    return m_impl->em;
}

ShapePtr GlyphSource::Get(char32_t c)
{
    Impl& d = *m_impl;
    auto seen = d.seen.find(c);
    if (seen != d.seen.end())
        return seen->second;
    ShapePtr shape;
    if (d.stroke) {
        // The stroke face does not change after loading, so it is read without the lock. A
        // character it lacks is not looked for in other faces.
        auto it = d.stroke->glyphs.find(c);
        if (it != d.stroke->glyphs.end()) {
            auto s = std::make_shared<Shape>();
            s->advance = it->second.advance;
            s->em = d.stroke->height;
            s->paths = d.font.bold ? EmboldenStrokes(it->second.strokes, s->em) : it->second.strokes;
            s->shear = d.font.italic ? SyntheticItalic : 0.0;
            shape = s;
        }
    } else {
        Cache& cache = Cache::Get();
        // Held until the glyph has been copied into a shape, because the face and its slot are
        // shared by all threads.
        std::lock_guard lock(cache.mutex);
        std::optional<FaceRef> ref = d.primary;
        FT_Face face = ref ? cache.Open(*ref) : nullptr;
        unsigned index = face ? FT_Get_Char_Index(face, c) : 0;
        // FreeType returns index 0 for a character the face does not map, so other installed faces
        // are tried.
        if (index == 0) {
            ref = cache.MatchCharacter(d.family, d.font.bold, d.font.italic, c);
            face = ref ? cache.Open(*ref) : nullptr;
            // Looked up again, since the fallback may fail to open or lack a usable mapping for
            // the character.
            index = face ? FT_Get_Char_Index(face, c) : 0;
        }
        // A non-zero index implies that both the reference and the face are set. Bold and italic
        // are synthesised only where the chosen face lacks them.
        if (index != 0)
            shape = cache.TrueTypeGlyph(*ref, face, index, d.font.bold && !ref->bold,
                                        d.font.italic && !ref->italic ? SyntheticItalic : 0.0);
    }
    // The code is padded to four digits, as in U+0041; longer codes such as U+1F600 stay as they
    // are.
    if (!shape)
        d.messages << QStringLiteral("character U+%1 is in no face and is left out")
                          .arg(QString::number(static_cast<uint>(c), 16)
                                   .toUpper()
                                   .rightJustified(4, QLatin1Char('0')));
    d.seen[c] = shape;
    return shape;
}

std::shared_ptr<const StrokeFace> LoadStrokeFace(FontKind kind, const QString& file, QString* error)
{
    Cache& cache = Cache::Get();
    // The lock covers the lookup only. The returned face is constant and shared, so the caller can
    // use it freely afterwards.
    std::lock_guard lock(cache.mutex);
    return cache.Stroke(kind, file, error);
}

PathList EmboldenStrokes(const PathList& strokes, double em)
{
    // Strokes have no area to thicken, so each is doubled by a copy moved right by 2 percent of
    // the em, 2 units for an em of 100. The loop reads the original list because `out` grows
    // meanwhile.
    PathList out = strokes;
    VX_Point aside(SyntheticBold * em, 0.0);
    for (const Path& p : strokes) {
        Path copy = p;
        for (VX_BezierNode& n : copy.nodes)
            n.Move(aside);
        out.push_back(std::move(copy));
    }
    return out;
}

} // namespace Glyphs::Internal

namespace Glyphs {

QStringList ListFaces(FontKind kind, const QString& folder)
{
    if (kind != FontKind::TrueType) {
        QString pattern = kind == FontKind::Shx ? QStringLiteral("*.shx") : QStringLiteral("*.zgf");
        QStringList names;
        for (const QFileInfo& info :
             QDir(folder).entryInfoList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase))
            names << info.completeBaseName();
        return names;
    }
    // fontconfig can list a family more than once, and the set keeps one entry for each name.
    std::set<QString> families;
    {
        std::lock_guard lock(Internal::Cache::Get().mutex);
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
        FcFontSet* set = FcFontList(nullptr, pattern, objects);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8* family = nullptr;
            // Takes the first family name of each entry, so names in other languages are not
            // listed.
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
                families.insert(QString::fromUtf8(reinterpret_cast<const char*>(family)));
        }
        if (set)
            FcFontSetDestroy(set);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    }
    QStringList names(families.begin(), families.end());
    // The set orders by character code, which puts capitals before small letters, so the names are
    // sorted again without regard to case.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

bool CheckFontFile(FontKind kind, const QString& file, QString* error)
{
    // TrueType files are not parsed by this check, and `error` is left untouched.
    if (kind == FontKind::TrueType)
        return true;
    // A file that passes stays in the cache, so a text that uses it next does not read it again.
    return Internal::LoadStrokeFace(kind, file, error) != nullptr;
}

} // namespace Glyphs
