#pragma once
// The text engine: from a string and font values to placed glyph outlines in millimetres.
// TrueType faces come through fontconfig and FreeType; SHX and ZGF faces are stroke fonts read
// by our own parsers. Every layout function is stateless; the only shared state is the locked
// cache of faces and glyphs behind them, so any thread may call any function here.
//
// Geometry conventions: the origin is the left end of the first line's base line; y grows
// upwards; each next line lies lower by height + line spacing. Outlines (TrueType) are closed
// paths; strokes (SHX, ZGF) are open paths.

#include "VX_BezierNode.h"
#include "VX_Polyline.h"
#include "VX_Rect.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace Glyphs {

enum class FontKind
{
    TrueType = 0,
    Shx = 1,
    Zgf = 2
};

/// The font values of a text, as the text object stores them.
struct Font
{
    FontKind kind = FontKind::TrueType;
    /// TrueType: a family name, or a font file. SHX/ZGF: a face name looked up in faceFolder,
    /// or a font file.
    QString face = QStringLiteral("宋体");
    /// The folder holding the SHX or ZGF faces (the program's "shx" or "zgf" folder).
    QString faceFolder;
    double height = 10.0;     ///< mm: the em (TrueType), "above" (SHX), HEIGHT (ZGF)
    double charSpacing = 0.0; ///< mm
    double lineSpacing = 0.0; ///< mm
    double slant = 0.0;       ///< degrees, positive leans right
    int spacingMode = 0;      ///< 0 gap between characters, 1 distance between centres
    bool vertical = false;    ///< upright characters top to bottom, columns right to left
    int alignment = 0;        ///< 0 none, 1 left, 2 centre, 3 right
    bool bold = false;
    bool italic = false;
    bool fixedWidth = false;       ///< each non-empty line scaled along its direction to fixedTextWidth
    double fixedTextWidth = 100.0; ///< mm
};

/// A text laid along an ellipse.
struct ArcLayout
{
    int approach = 0;          ///< 0 base line, 1 middle, 2 top on the arc; 3..5 the same, upright
    bool equalRadii = true;    ///< radiusY is taken equal to radiusX
    bool reverseOrder = false; ///< counter-clockwise (letters face the centre)
    bool scanAngleOn = false;  ///< character centres spread evenly over scanAngle
    VX_Point centre;
    double radiusX = 20.0;         ///< mm
    double radiusY = 20.0;         ///< mm
    double horizontalOffset = 0.0; ///< mm along the arc
    double baseDistance = 0.0;     ///< mm outwards from the arc
    double baseAngle = 90.0;       ///< degrees: where the middle of the text sits
    double scanAngle = 90.0;       ///< degrees
};

/// A text laid along a path.
struct BaselineLayout
{
    int letterStyle = 0;           ///< 0 turned along the tangent, 1 upright
    int textPosition = 0;          ///< 0 text ends at the path's end, 1 centred, 2 starts at its start
    int approach = 0;              ///< as in ArcLayout
    bool reverseOrder = false;     ///< the path is walked from its end
    double horizontalOffset = 0.0; ///< mm along the path
    double baseDistance = 0.0;     ///< mm to the left of the walking direction
};

/// One path of a glyph: anchors and control points (see VX_BezierNode for the kinds).
struct Path
{
    std::vector<VX_BezierNode> nodes;
    bool closed = false; ///< closing segment from the last node to the first (kind on nodes[0])
};
using PathList = std::vector<Path>;

/// What a layout gives.
struct Result
{
    PathList paths;        ///< mm, placed
    VX_PolylineList guide; ///< the arc or base line followed, for display only (never marked)
    /// Box of the laid-out text, or for an empty text the frame of one character
    /// (height high, half the height wide, on the base line at the origin).
    VX_Rect frame;
    QStringList messages; ///< for the log: missing characters, unusable faces, fallbacks
    QString error;        ///< non-empty: the content was refused and nothing laid out
};

/// Content bounds: more is refused with a message.
inline constexpr int MaxCharacters = 100000;
inline constexpr int MaxLines = 10000;
/// Radii below this lay the text straight.
inline constexpr double MinArcRadius = 0.001;

Result LayoutText(const QString& text, const Font& font);
Result LayoutOnArc(const QString& text, const Font& font, const ArcLayout& arc);
/// Lays the text along `path` (its polylines joined in order).
Result LayoutOnPath(const QString& text, const Font& font, const BaselineLayout& baseline,
                    const VX_PolylineList& path);

/// The paths flattened within `chord` (mm); closed paths repeat their first point.
VX_PolylineList Flatten(const PathList& paths, double chord);

/// Face names for a font kind: scalable font families (sorted) for TrueType, the file names
/// without extension of the ".shx"/".zgf" files in `folder` for SHX/ZGF.
QStringList ListFaces(FontKind kind, const QString& folder);
/// Reads an SHX or ZGF file; false with a message naming the file and where it is damaged.
bool CheckFontFile(FontKind kind, const QString& file, QString* error);

// ---- Stroke fonts -------------------------------------------------------------------------

/// One glyph of a stroke font, in font units (y up, origin on the base line at the left).
struct StrokeGlyph
{
    double advance = 0.0;
    PathList strokes;
};

/// A stroke font as read from an SHX or ZGF file.
struct StrokeFace
{
    QString name;
    double height = 1.0; ///< font units that make the text height
    double below = 0.0;  ///< SHX: units below the base line
    std::map<char32_t, StrokeGlyph> glyphs;
};

/// SHX file bounds.
inline constexpr qint64 MaxShxFileSize = 16 * 1024 * 1024;
inline constexpr int MaxShxShapeBytes = 2000;
inline constexpr int MaxShxSteps = 100000;
/// Steps of all shapes of a file together, so a file of many long shapes cannot exhaust memory.
inline constexpr qint64 MaxShxFileSteps = 8000000;
/// ZGF bounds.
inline constexpr int MaxZgfGlyphs = 65536;
inline constexpr int MaxZgfPoints = 4096;
inline constexpr int MaxZgfCoordinate = 32767;

/// Parses SHX data (shapes 1.0/1.1, unifont 1.0, bigfont 1.0 with GBK codes). On damage
/// nothing and `error` says where ("<fileName>: offset N: ...").
std::optional<StrokeFace> ReadShx(const QByteArray& data, const QString& fileName, QString* error);
/// Parses ZGF text. On damage nothing and `error` says where ("<fileName>: line N: ...").
std::optional<StrokeFace> ReadZgf(const QByteArray& data, const QString& fileName, QString* error);
/// Writes a face as ZGF text (coordinates rounded to integers).
QByteArray WriteZgf(const StrokeFace& face);

} // namespace Glyphs
