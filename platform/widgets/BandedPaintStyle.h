#pragma once
// The application's style: the platform's own, with tool bars and headers painted in tiles of
// 64 by 64 pixels. Qt's raster engine splits a fill of more than 96 spans (the rows of a
// gradient, the pixels of a line drawn pixel by pixel) across its thread pool and waits for
// every part; a start painted its bars that way seventy times, waking seven threads each time.
// Tile by tile every fill stays on the painting thread and the pixels are the same (scroll
// bars are left whole: Fusion draws their edge differently under a clip). User-interface
// thread.

#include <QProxyStyle>

class CBandedPaintStyle : public QProxyStyle
{
public:
    /// A tile's side in pixels (a fill of up to 96 spans stays on its thread).
    static constexpr int kTileSide = 64;

    CBandedPaintStyle(); ///< on the platform's default style

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};
