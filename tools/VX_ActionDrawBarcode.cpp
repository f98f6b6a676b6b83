/*
 * Supplies what VX_ActionPlaceText needs to place a bar code: the cursor, the text offered first
 * and the object made from the text. MakeObject builds a fresh font record and bar-code record for
 * each object, then hands both to VX_Barcode with the position and text.
 */
#include "VX_ActionDrawBarcode.h"

#include "ToolRequest.h"

#include <VX_Barcode.h>

#include <QPainter>
#include <QPixmap>

namespace {

QCursor BarcodeCursor()
{
    // Built on the first call and then copied from the static. QPixmap needs the application
    // object to exist, so a namespace-level constant would be too early.
    static const QCursor cursor = [] {
        QPixmap image(32, 32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 1));
        // A small cross at the hot spot and a few bars beside it.
        p.drawLine(0, 0, 6, 0);
        p.drawLine(0, 0, 0, 6);
        // Neighbouring columns 13, 14 and 20, 21 merge into bars two pixels wide; the others stay
        // one pixel wide.
        for (int x : {8, 10, 13, 14, 17, 20, 21})
            p.drawLine(x, 8, x, 22);
        // The painter must let go of the pixmap before the cursor is made from it.
        p.end();
        return QCursor(image, 0, 0);
    }();
    return cursor;
}

} // namespace

VX_ActionDrawBarcode::VX_ActionDrawBarcode(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionPlaceText(doc, view, ToolId::DrawBarcode)
{
}

QCursor VX_ActionDrawBarcode::ToolCursor() const
{
    return BarcodeCursor();
}

tagVXLOGFONT VX_ActionDrawBarcode::NewBarcodeFont()
{
    tagVXLOGFONT font;
    font.m_fontKind = 0;
    font.m_height = 5.0;
    font.m_width = 0.5;
    font.m_fixedTextWidth = 100.0;
    font.m_faceName = QStringLiteral("宋体");
    return font;
}

tagVXLOGBARCODE VX_ActionDrawBarcode::NewBarcodeRecord()
{
    tagVXLOGBARCODE rec;
    rec.m_codeType = 0;
    rec.m_readableText = 0;
    rec.m_reverseOffsetOn = 0;
    rec.m_keepSize = 0;
    rec.m_units = 1;
    rec.m_height = 8.0;
    rec.m_wideWidth = 1.0;
    rec.m_narrowWidth = 0.5;
    rec.m_quietZoneWidth = 1.0;
    rec.m_symbolGap = 0.5;
    rec.m_textOffsetX = 0.0;
    rec.m_textOffsetY = 0.0;
    rec.m_reverseOffset = 1.0;
    return rec;
}

std::unique_ptr<VX_Entity> VX_ActionDrawBarcode::MakeObject(const VX_Point& position,
                                                            const QString& text) const
{
    return std::make_unique<VX_Barcode>(NewBarcodeFont(), NewBarcodeRecord(), position, text);
}

QString VX_ActionDrawBarcode::PresetText() const
{
    return QStringLiteral("01");
}
