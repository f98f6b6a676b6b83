/*
 * Connects text objects to the glyph library: it converts font records, lists and checks faces,
 * and turns a layout result into the outline that a text caches. Kinds 1 and 2 are stroke faces
 * kept as files in a folder that is looked up on each use; any other kind is handled as TrueType
 * and needs no folder. VX_MakeTextOutline does not return null, so a failed layout shows up as an
 * outline without paths plus lines in the log.
 */
#include "VX_TextOutline.h"

#include <AppDirectory.h>
#include <LogFile.h>

#include <QDir>
#include <QFileInfo>

namespace {

/// The folder of the stroke faces: the program folder's, else the one beside the executable
/// (the build writes the shipped ZGF faces there, and LUMORA_HOME may point elsewhere).
QString FaceFolder(const char* name)
{
    const QString home = QDir(QString::fromStdString(GetAppDirectory())).filePath(QLatin1String(name));
    if (QFileInfo(home).isDir())
        return home;
    const QString exe = QString::fromStdString(GetModuleFileName());
    if (exe.isEmpty())
        return home;
    const QString beside = QFileInfo(exe).dir().filePath(QLatin1String(name));
    // If neither folder exists, the program folder's path is returned, so callers get a path to
    // work with either way.
    return QFileInfo(beside).isDir() ? beside : home;
}

void Log(const QString& message)
{
    g_LogFile.WriteLine(message.toStdString());
}

} // namespace

QStringList VX_ListTextFaces(int fontKind)
{
    if (fontKind == 1)
        return Glyphs::ListFaces(Glyphs::FontKind::Shx, FaceFolder("shx"));
    if (fontKind == 2)
        return Glyphs::ListFaces(Glyphs::FontKind::Zgf, FaceFolder("zgf"));
    return Glyphs::ListFaces(Glyphs::FontKind::TrueType, QString());
}

bool VX_CheckTextFaceName(int fontKind, const QString& face, QString* error)
{
    if (fontKind != 1 && fontKind != 2)
        return true;
    // Separators and ".." are refused because the name is later joined to the face folder; an
    // empty name would leave only the extension.
    if (face.isEmpty() || face.contains(QLatin1Char('/')) || face.contains(QLatin1Char('\\')) ||
        face == QLatin1String("..")) {
        if (error)
            *error = QStringLiteral("\"%1\" is not a face name").arg(face);
        return false;
    }
    return true;
}

bool VX_CheckTextFace(int fontKind, const QString& face, QString* error)
{
    if (fontKind != 1 && fontKind != 2)
        return true;
    if (!VX_CheckTextFaceName(fontKind, face, error))
        return false;
    const bool shx = fontKind == 1;
    // The face is stored without its extension: kind 1 with face "abc" gives "abc.shx" in the shx
    // folder.
    const QString file = QDir(FaceFolder(shx ? "shx" : "zgf")).filePath(face + (shx ? ".shx" : ".zgf"));
    return Glyphs::CheckFontFile(shx ? Glyphs::FontKind::Shx : Glyphs::FontKind::Zgf, file, error);
}

Glyphs::Font VX_ToGlyphFont(const tagVXLOGFONT& f)
{
    Glyphs::Font font;
    // Any value other than 1 or 2 falls back to TrueType, for which the face folder is left unset.
    font.kind = f.m_fontKind == 1   ? Glyphs::FontKind::Shx
                : f.m_fontKind == 2 ? Glyphs::FontKind::Zgf
                                    : Glyphs::FontKind::TrueType;
    font.face = f.m_faceName;
    if (font.kind == Glyphs::FontKind::Shx)
        font.faceFolder = FaceFolder("shx");
    else if (font.kind == Glyphs::FontKind::Zgf)
        font.faceFolder = FaceFolder("zgf");
    font.height = f.m_height;
    font.charSpacing = f.m_charSpacing;
    font.lineSpacing = f.m_lineSpacing;
    font.slant = f.m_slant;
    font.spacingMode = f.m_spacingMode;
    font.vertical = f.m_orientation != 0;
    font.alignment = f.m_alignment;
    font.bold = f.m_bold != 0;
    font.italic = f.m_italic != 0;
    font.fixedWidth = f.m_fixedWidth != 0;
    font.fixedTextWidth = f.m_fixedTextWidth;
    return font;
}

std::shared_ptr<const VX_TextOutline> VX_MakeTextOutline(Glyphs::Result&& result, const VX_Matrix& toLocal)
{
    for (const QString& message : result.messages)
        Log(message);
    // An error is logged but does not end the function; the outline is still built from whatever
    // the result holds.
    if (!result.error.isEmpty())
        Log(result.error);
    auto outline = std::make_shared<VX_TextOutline>();
    outline->paths = std::move(result.paths);
    outline->guide = std::move(result.guide);
    // The nodes are moved before the frame is measured below, so the frame comes out in local
    // coordinates too.
    for (Glyphs::Path& path : outline->paths)
        for (VX_BezierNode& node : path.nodes)
            node.Transform(toLocal);
    for (VX_Polyline& pl : outline->guide)
        for (VX_Point& p : pl.Points())
            p = toLocal.Apply(p);
    if (outline->paths.empty()) {
        outline->frame = result.frame;
        // If the layout gave no usable frame, a box 5 wide and 10 high keeps an empty text from
        // having no extent.
        if (!outline->frame.IsValidVX_Rect())
            outline->frame = VX_Rect(0.0, 5.0, 0.0, 10.0);
        // The frame of an empty text was laid out where the layout was made.
        VX_Rect local;
        // All four corners are moved, since two opposite ones are not enough under rotation. For
        // the 5 by 10 frame turned by 45 degrees, (0,0) and (5,10) alone span x from -3.54 to 0,
        // while all four span -7.07 to 3.54.
        for (const VX_Point& p : {VX_Point(outline->frame.xmin, outline->frame.ymin),
                                  VX_Point(outline->frame.xmax, outline->frame.ymin),
                                  VX_Point(outline->frame.xmax, outline->frame.ymax),
                                  VX_Point(outline->frame.xmin, outline->frame.ymax)})
            local.UnionVX_Rect(toLocal.Apply(p));
        outline->frame = local;
    } else {
        // A Bezier curve stays within the hull of its anchors and handles, so this box encloses
        // the glyphs without flattening them, though it may be somewhat larger than they are.
        VX_Rect box;
        for (const Glyphs::Path& path : outline->paths)
            for (const VX_BezierNode& node : path.nodes)
                for (const VX_Point& p : {node.m_anchor, node.m_in, node.m_out})
                    box.UnionVX_Rect(p);
        outline->frame = box;
    }
    return outline;
}
