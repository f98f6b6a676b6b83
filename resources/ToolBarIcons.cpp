/*
 * Command ids are turned into pictures in two steps: a table gives the name of an SVG resource,
 * and a renderer draws that file at the wanted pixel size. Single images, strips and window icons
 * share the same renderer, so a file that does not load ends as a null image in each case. The
 * strip builder goes on to copy finished images pixel by pixel, keeping drawn pixels apart from
 * the mask colour. Nothing is cached: a call renders anew.
 */
#include "ToolBarIcons.h"

#include "FrameIds.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <algorithm>

namespace {

// One row of the lookup table, linking a command to its picture.
struct IconFile
{
    // Should be unique in the table, because the search stops at the first match.
    unsigned commandId;
    // The bare file name, without folder or extension, which IconPath adds.
    const char* name;
};

// One file per command; the palette keeps a meaning per colour: blue files and editing, orange
// drawn shapes, purple arranging, teal the machine's axes and signals, green preview and adding,
// red the laser, marking and removing.
constexpr IconFile kIconFiles[] = {
    {ID_FILE_NEW, "file-new"},
    {ID_FILE_OPEN, "file-open"},
    {ID_FILE_SAVE, "file-save"},
    {ID_FILE_IMPORT, "file-import"},
    {ID_FILE_EXPORT, "file-export"},
    {ID_EDIT_CUT, "edit-cut"},
    {ID_EDIT_COPY, "edit-copy"},
    {ID_EDIT_PASTE, "edit-paste"},
    {ID_EDIT_DELETE, "edit-delete"},
    {ID_EDIT_UNDO, "edit-undo"},
    {ID_EDIT_REDO, "edit-redo"},
    {ID_RUN_LASER_ON, "run-laser-on"},
    {ID_ARRANGE_COMBINE, "arrange-combine"},
    {ID_ARRANGE_BREAK_APART, "arrange-break-apart"},
    {ID_ARRANGE_GROUP, "arrange-group"},
    {ID_ARRANGE_UNGROUP, "arrange-ungroup"},
    {ID_ARRANGE_MIRROR_V, "arrange-mirror-v"},
    {ID_ARRANGE_MIRROR_H, "arrange-mirror-h"},
    {ID_ARRANGE_ALIGN, "arrange-align"},
    {ID_ARRANGE_LOCK, "arrange-lock"},
    {ID_ARRANGE_UNLOCK, "arrange-unlock"},
    {ID_ARRANGE_UNLOCK_ALL, "arrange-unlock-all"},
    {ID_EDIT_CENTER, "edit-center"},
    {ID_EDIT_SELECT_ALL, "edit-select-all"},
    {ID_EDIT_INVERT_SELECTION, "edit-invert-selection"},
    {ID_ARRANGE_SELECT_BY_PEN, "arrange-select-by-pen"},
    {ID_VIEW_PAN, "view-pan"},
    {ID_VIEW_ZOOM_IN, "view-zoom-in"},
    {ID_VIEW_ZOOM_OUT, "view-zoom-out"},
    {ID_VIEW_SHOW_ALL, "view-show-all"},
    {ID_VIEW_WORK_AREA, "view-work-area"},
    {ID_NODE_ADD, "node-add"},
    {ID_NODE_DELETE, "node-delete"},
    {ID_NODE_CONNECT, "node-connect"},
    {ID_NODE_SPLIT, "node-split"},
    {ID_NODE_TO_LINE, "node-to-line"},
    {ID_NODE_TO_CURVE, "node-to-curve"},
    {ID_NODE_CUSP, "node-cusp"},
    {ID_NODE_SMOOTH, "node-smooth"},
    {ID_NODE_SYMMETRIC, "node-symmetric"},
    {ID_NODE_REVERSE, "node-reverse"},
    {ID_NODE_CLOSE, "node-close"},
    {ID_NODE_ALIGN, "node-align"},
    {ID_HOME_X, "home-x"},
    {ID_HOME_Y, "home-y"},
    {ID_HOME_Z, "home-z"},
    {ID_RUN_PREVIEW, "run-preview"},
    {ID_RUN_MARK, "run-mark"},
    {ID_DRAW_SELECT, "draw-select"},
    {ID_DRAW_NODE_EDIT, "draw-node-edit"},
    {ID_DRAW_POINT, "draw-point"},
    {ID_DRAW_LINE, "draw-line"},
    {ID_DRAW_CURVE, "draw-curve"},
    {ID_DRAW_ELLIPSE, "draw-ellipse"},
    {ID_DRAW_ARC, "draw-arc"},
    {ID_DRAW_RECTANGLE, "draw-rectangle"},
    {ID_DRAW_POLYGON, "draw-polygon"},
    {ID_DRAW_TEXT, "draw-text"},
    {ID_DRAW_BARCODE, "draw-barcode"},
    {ID_AUTO_DELAY, "auto-delay"},
    {ID_AUTO_INPUT, "auto-input"},
    {ID_AUTO_OUTPUT, "auto-output"},
    {ID_AUTO_R_AXIS, "auto-r-axis"},
    {ID_AUTO_XY_AXIS, "auto-xy-axis"},
    {ID_AUTO_Z_AXIS, "auto-z-axis"},
    {ID_VIEW_3D, "view-3d"},
    {ID_VIEW_PLANE_XY, "view-plane-xy"},
    {ID_VIEW_PLANE_XZ, "view-plane-xz"},
    {ID_VIEW_PLANE_YZ, "view-plane-yz"},
    {ID_VIEW_ATTACH_3D, "view-attach-3d"},
    {ID_3D_VIEW_FRONT, "view3d-front"},
    {ID_3D_VIEW_REAR, "view3d-rear"},
    {ID_3D_VIEW_LEFT, "view3d-left"},
    {ID_3D_VIEW_RIGHT, "view3d-right"},
    {ID_3D_VIEW_TOP, "view3d-top"},
    {ID_3D_VIEW_BOTTOM, "view3d-bottom"},
    {ID_3D_ZOOM_ALL, "view3d-zoom-all"},
    {ID_3D_ADD_CYLINDER, "shape3d-cylinder"},
    {ID_3D_ADD_SPHERE, "shape3d-sphere"},
    {ID_3D_ADD_CONE, "shape3d-cone"},
    {ID_3D_ADD_INCLINED_PLANE, "shape3d-inclined-plane"},
    {ID_3D_ADD_LADDER_PLANE, "shape3d-ladder-plane"},
    {ID_3D_IMPORT_STL_BUTTON, "shape3d-import-stl"},
    {ID_3D_DELETE_SHAPE, "shape3d-delete"},
    {ID_3D_SHAPE_PROPERTIES, "shape3d-properties"},
    {ID_3D_MODIFY_SHAPE, "shape3d-modify"},
    {ID_3D_SHAPE_TO_ORIGIN, "shape3d-to-origin"},
    {ID_3D_SHAPE_TO_ZERO_Z, "shape3d-to-zero-z"},
    {ID_3D_REBUILD_PREVIEW, "shape3d-rebuild"},
    {ID_3D_UNHANDLED, "shape3d-unavailable"},
    {ID_SPECIAL_IMAGE_BORDER, "special-image-border"},
    {ID_SPECIAL_TO_IMAGE, "special-to-image"},
    {ID_SPECIAL_TABLE_ADJUST, "special-table-adjust"},
    {ID_SPECIAL_SPLIT_MARK, "special-split-mark"},
    {ID_SPECIAL_ROTATE_MARK, "special-rotate-mark"},
    {ID_SPECIAL_MULTI_FILE_MARK, "special-multi-file-mark"},
};

// Builds the resource path from a bare name: "file-new" becomes ":/icons/file-new.svg". The name
// is read as Latin-1, so it should stay plain ASCII.
QString IconPath(const char* name)
{
    return QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name));
}

/// The SVG at size x size, straight (not premultiplied) alpha; null when it does not load.
QImage RenderSvg(const QString& path, int size)
{
    QSvgRenderer renderer(path);
    // A size of zero or less would give an image without pixels, which a painter cannot draw on,
    // so it is refused together with an unreadable file.
    if (!renderer.isValid() || size <= 0)
        return QImage();
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the drawing need not cover the whole square, so it
    // is cleared first.
    image.fill(Qt::transparent);
    QPainter p(&image);
    renderer.render(&p);
    // Painting is finished before the pixels are read for the conversion.
    p.end();
    // Drawing happens in premultiplied form, which suits QPainter; the conversion gives back the
    // true colour values that code reading single pixels expects.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Draws the file separately at seven sizes instead of scaling one picture, so small icons stay
// crisp.
QIcon IconFromSvg(const QString& path)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QImage image = RenderSvg(path, size);
        // A file that cannot be loaded fails at all sizes, which leaves the icon empty rather than
        // filled with blank pixmaps.
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace

// Searches the table from the top; an id that is not listed gives a null string, which callers
// test with isEmpty().
QString ToolBarIconPath(unsigned commandId)
{
    for (const IconFile& f : kIconFiles)
        if (f.commandId == commandId)
            return IconPath(f.name);
    return QString();
}

// Goes round the command table, so the name need not belong to any command.
QImage DrawPicture(const char* name, int size)
{
    return RenderSvg(IconPath(name), size);
}

// The path is tested first so that a command without a picture does not start the SVG renderer on
// an empty file name.
QImage DrawToolBarIcon(unsigned commandId, int size)
{
    const QString path = ToolBarIconPath(commandId);
    return path.isEmpty() ? QImage() : RenderSvg(path, size);
}

// Works in two passes: the first counts the images to fix the width, the second copies them in.
// For the ids {A, 0, B} at size 16 the strip is 32 x 16, with A at x = 0 and B at x = 16.
QImage DrawToolBarStrip(const std::vector<unsigned>& commandIds, int size)
{
    int count = 0;
    for (unsigned id : commandIds)
        count += id != 0;
    // The mask without its alpha byte, 0x00ECE9D8, serves both as the fill value and for comparing
    // colours.
    const QRgb mask = kToolBarMaskColour & 0xFFFFFF;
    // At least one cell is kept, since a list that is empty or holds only separators would
    // otherwise ask for a width of zero and get a null image.
    QImage strip(std::max(1, count) * size, size, QImage::Format_ARGB32);
    strip.fill(mask); // alpha 0
    int x = 0;
    for (unsigned id : commandIds) {
        if (id == 0)
            continue;
        // A command without a picture returns a null image of height 0, so the copy loops do not
        // run and its cell keeps the mask colour.
        const QImage icon = DrawToolBarIcon(id, size);
        for (int y = 0; y < icon.height(); ++y) {
            const QRgb* from = reinterpret_cast<const QRgb*>(icon.constScanLine(y));
            // Both images use 32-bit ARGB, so a scan line can be addressed as QRgb values and x
            // counts pixels, not bytes.
            QRgb* to = reinterpret_cast<QRgb*>(strip.scanLine(y)) + x;
            for (int i = 0; i < icon.width(); ++i) {
                // Fully transparent pixels are left out so that the mask colour below them
                // remains.
                if (qAlpha(from[i]) == 0)
                    continue;
                QRgb c = from[i];
                // The comparison ignores alpha. A drawn pixel of ECE9D8 becomes ECE9D9: the lowest
                // blue bit flips and the alpha stays as it was.
                if ((c & 0xFFFFFF) == mask)
                    c ^= 1; // one step of blue off the mask, so the filters change it
                to[i] = c;
            }
        }
        // Advances even when the command had no picture, so the n-th image still belongs to the
        // n-th command that is not a separator.
        x += size;
    }
    return strip;
}

QIcon ProgramIcon()
{
    return IconFromSvg(QStringLiteral(":/icons/lumora.svg"));
}

QIcon DocumentIcon()
{
    return IconFromSvg(QStringLiteral(":/icons/lumora-document.svg"));
}
