#pragma once
// Pieces the glyph engine's files share: a path builder in font units, the glyph shapes the
// face cache hands out, and the source that finds each character's glyph for a font.

#include "Glyphs.h"

#include <memory>

namespace Glyphs::Internal {

/// Builds paths from pen moves; open paths of fewer than two nodes are dropped.
class PathBuilder
{
public:
    void MoveTo(const VX_Point& p);
    void LineTo(const VX_Point& p);
    void CubicTo(const VX_Point& c1, const VX_Point& c2, const VX_Point& p);
    /// A circular arc from the current point about `centre` by `sweep` radians (signed,
    /// counter-clockwise positive), as cubic pieces of at most 22.5 degrees.
    void ArcTo(const VX_Point& centre, double sweep);
    /// Closes the current path (TrueType contours).
    void Close();
    /// Ends the current path open (pen up).
    void End();
    bool HasCurrent() const { return m_open; }
    const VX_Point& Current() const { return m_current; }
    PathList Take();

private:
    PathList m_paths;
    VX_Point m_current;
    bool m_open = false;
};

/// A glyph in font units, ready to be placed.
struct Shape
{
    PathList paths;
    double advance = 0.0;
    double em = 1.0;    ///< font units that make the text height
    double shear = 0.0; ///< extra shear (tangent) standing in for a missing italic face
};
using ShapePtr = std::shared_ptr<const Shape>;

/// Finds glyphs for one font; messages go to the list it was given. Not shared between threads.
class GlyphSource
{
public:
    GlyphSource(const Font& font, QStringList& messages);
    ~GlyphSource();
    /// Null when no face has the character (it is then left out, and logged once).
    ShapePtr Get(char32_t c);
    /// Units per height of the main face (for widths of characters that have no glyph).
    double Em() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// The stroke face of a file, from the cache; null with `error` on damage.
std::shared_ptr<const StrokeFace> LoadStrokeFace(FontKind kind, const QString& file, QString* error);

/// The strokes drawn again 2% of the height aside (bold without a bold face).
PathList EmboldenStrokes(const PathList& strokes, double em);

} // namespace Glyphs::Internal
