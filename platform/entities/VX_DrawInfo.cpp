/*
 * Builds a pen for one colour and, given a painter, selects it there with the raster operation of
 * the draw mode.
 */
#include "VX_DrawInfo.h"

#include <QPainter>

void SetDrawInfo(QPainter* context, int mode, QPen& pen, QRgb colour)
{
    pen = QPen(QColor::fromRgb(colour));
    pen.setWidth(0);
    pen.setCosmetic(true);
    pen.setStyle(Qt::SolidLine);
    // The pen is already complete here, so a caller without a painter can still use it.
    if (!context)
        return;
    if (VX_IsXorDrawMode(mode))
        context->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    else if (mode != VX_DrawMode::Current)
        context->setCompositionMode(QPainter::CompositionMode_SourceOver);
    context->setPen(pen);
    context->setBrush(Qt::NoBrush);
}
