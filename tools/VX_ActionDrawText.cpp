/*
 * Supplies what the base class needs to place a new text: the cursor, the default font record and
 * the text object made from that record, the position and the typed string.
 */
#include "VX_ActionDrawText.h"

#include "ToolRequest.h"

#include <VX_ArcText.h>

#include <QPainter>
#include <QPixmap>

namespace {

QCursor TextCursor()
{
    // Built on first use and then shared. A QPixmap needs a running QGuiApplication, so this
    // cannot be a namespace-level object.
    static const QCursor cursor = [] {
        QPixmap image(32, 32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 1));
        // A small cross at the hot spot and a letter "A" beside it.
        p.drawLine(0, 0, 6, 0);
        p.drawLine(0, 0, 0, 6);
        p.drawLine(6, 22, 12, 6);
        p.drawLine(12, 6, 18, 22);
        p.drawLine(8, 16, 16, 16);
        p.end();
        return QCursor(image, 0, 0);
    }();
    return cursor;
}

} // namespace

VX_ActionDrawText::VX_ActionDrawText(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionPlaceText(doc, view, ToolId::DrawText)
{
}

QCursor VX_ActionDrawText::ToolCursor() const
{
    return TextCursor();
}

// Each new text starts from a fresh record, so changing these values leaves existing texts alone.
tagVXLOGFONT VX_ActionDrawText::NewTextFont()
{
    tagVXLOGFONT font;
    font.m_fontKind = 0;
    font.m_height = 10.0;
    font.m_width = 0.5;
    font.m_fixedTextWidth = 100.0;
    font.m_faceName = QStringLiteral("宋体");
    return font;
}

std::unique_ptr<VX_Entity> VX_ActionDrawText::MakeObject(const VX_Point& position, const QString& text) const
{
    return std::make_unique<VX_ArcText>(NewTextFont(), position, text);
}
