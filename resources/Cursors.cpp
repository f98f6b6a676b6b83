/*
 * Turns SVG texts held in the program into mouse cursors. LoadProgramCursor picks the text for an
 * id, FromSvg paints it into a pixmap, and the finished cursor is kept in a map, so each picture
 * is rendered once and later calls return a copy. A new cursor needs its id in the header, an SVG
 * text here and a case in the switch.
 */
#include "Cursors.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <map>

namespace {

// Black outlines on white fill so the shape shows on any background.
constexpr char kHand[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">
<path d="M9 14 V5 a2 2 0 0 1 4 0 V12 V3 a2 2 0 0 1 4 0 V12 V4 a2 2 0 0 1 4 0 V13 V7 a2 2 0 0 1 4 0
V20 q0 8 -8 8 h-3 q-4 0 -7 -5 l-5 -8 a2 2 0 0 1 3.5 -2 z" fill="white" stroke="black" stroke-width="1.2"/>
</svg>)";

constexpr char kZoomIn[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">
<circle cx="11" cy="11" r="8" fill="white" stroke="black" stroke-width="2"/>
<line x1="17" y1="17" x2="28" y2="28" stroke="black" stroke-width="3"/>
<line x1="7" y1="11" x2="15" y2="11" stroke="black" stroke-width="2"/>
<line x1="11" y1="7" x2="11" y2="15" stroke="black" stroke-width="2"/>
</svg>)";

// The same magnifier as kZoomIn without the upright stroke, which leaves a minus sign; a change to
// the lens or handle belongs in both texts.
constexpr char kZoomOut[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">
<circle cx="11" cy="11" r="8" fill="white" stroke="black" stroke-width="2"/>
<line x1="17" y1="17" x2="28" y2="28" stroke="black" stroke-width="3"/>
<line x1="7" y1="11" x2="15" y2="11" stroke="black" stroke-width="2"/>
</svg>)";

// Node editing: one arrow, with a wave (on the curve) or a move cross (on a node) beside it.
#define LUMORA_NODE_ARROW                                                                                    \
    R"(<path d="M1 1 V17 L5 13 L8 20 L11 19 L8 12 H13 Z" fill="black" stroke="white" stroke-width="1"/>)"
// Adjacent string literals are joined at compile time, so the arrow macro becomes part of this one
// SVG text.
constexpr char kNode[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">)" LUMORA_NODE_ARROW "</svg>";
constexpr char kNodeCurve[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">)" LUMORA_NODE_ARROW
    R"(<path d="M15 24 q3 -5 6 0 t6 0" fill="none" stroke="black" stroke-width="1.5"/></svg>)";
// The cross spans x 15 to 27 and y 17 to 29 around (21, 23), which keeps it to the right of the
// arrow, whose outline ends at x 13.
constexpr char kNodeMove[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32">)" LUMORA_NODE_ARROW
    R"(<path d="M21 17 V29 M15 23 H27 M21 17 l-2 2 M21 17 l2 2 M21 29 l-2 -2 M21 29 l2 -2 M15 23 l2 -2 M15 23 l2 2 M27 23 l-2 -2 M27 23 l-2 2" fill="none" stroke="black" stroke-width="1.2"/></svg>)";
#undef LUMORA_NODE_ARROW

QCursor FromSvg(const char* svg)
{
    QPixmap pixmap(32, 32);
    // A new QPixmap has undefined content; without this fill, the area around the shape would not
    // be reliably see-through.
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer{QByteArray(svg)};
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // Painting must be finished before the pixmap is handed on to the cursor.
    painter.end();
    return QCursor(pixmap, 0, 0);
}

} // namespace

// The map has no lock, so calls belong on the user-interface thread, where pixmaps are used
// anyway.
QCursor LoadProgramCursor(unsigned id)
{
    static std::map<unsigned, QCursor> cache;
    if (auto it = cache.find(id); it != cache.end())
        return it->second;
    const char* svg = nullptr;
    switch (id) {
    case IDC_CURSOR_PAN:
        svg = kHand;
        break;
    case IDC_CURSOR_ZOOM_IN:
        svg = kZoomIn;
        break;
    case IDC_CURSOR_ZOOM_OUT:
        svg = kZoomOut;
        break;
    case IDC_CURSOR_NODE:
        svg = kNode;
        break;
    case IDC_CURSOR_NODE_CURVE:
        svg = kNodeCurve;
        break;
    case IDC_CURSOR_NODE_MOVE:
        svg = kNodeMove;
        break;
    default:
        // Returns before the cache is touched, so unknown ids add no entries to it.
        return QCursor(Qt::ArrowCursor);
    }
    return cache.emplace(id, FromSvg(svg)).first->second;
}
