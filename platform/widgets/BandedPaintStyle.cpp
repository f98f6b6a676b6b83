#include "BandedPaintStyle.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyleOption>
#include <QToolBar>

namespace {

/// Runs draw once, or once per tile for a large tool bar or header, each clipped to
/// its tile (the outer tiles reach past the rectangle, for whatever an element draws around
/// it). A tile bounds both the rows of a fill and the pixels of a line that is drawn pixel by
/// pixel.
template <class F> void InTiles(const QStyleOption* option, QPainter* painter, const QWidget* widget, F draw)
{
    constexpr int kTile = CBandedPaintStyle::kTileSide;
    const bool large = option && painter && (option->rect.height() > kTile || option->rect.width() > kTile) &&
                       (qobject_cast<const QToolBar*>(widget) || qobject_cast<const QHeaderView*>(widget));
    // An element drawn inside a tile (a header's sections) is clipped to it already.
    static bool inTile = false;
    if (!large || inTile) {
        draw();
        return;
    }
    constexpr int kFar = 1 << 20;
    const QRect r = option->rect;
    const auto cut = [](int first, int last, int at, int& from, int& to) {
        from = at == first ? -kFar : at;
        to = at + kTile > last ? kFar : at + kTile;
    };
    for (int top = r.top(); top <= r.bottom(); top += kTile)
        for (int left = r.left(); left <= r.right(); left += kTile) {
            int y0 = 0, y1 = 0, x0 = 0, x1 = 0;
            cut(r.top(), r.bottom(), top, y0, y1);
            cut(r.left(), r.right(), left, x0, x1);
            painter->save();
            painter->setClipRect(QRect(x0, y0, x1 - x0, y1 - y0), Qt::IntersectClip);
            inTile = true;
            draw();
            inTile = false;
            painter->restore();
        }
}

} // namespace

CBandedPaintStyle::CBandedPaintStyle() = default;

void CBandedPaintStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    InTiles(option, painter, widget, [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
}

void CBandedPaintStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    InTiles(option, painter, widget, [&] { QProxyStyle::drawControl(element, option, painter, widget); });
}

void CBandedPaintStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                           QPainter* painter, const QWidget* widget) const
{
    InTiles(option, painter, widget,
            [&] { QProxyStyle::drawComplexControl(control, option, painter, widget); });
}
