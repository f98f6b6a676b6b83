// The object list's 16 x 16 kind icons, drawn once: 0 point, 1 line, 2 rectangle, 3 arc,
// 4 ellipse, 5 polygon, 6 text, 7 bar code, 8 curve, 9 delay, 10 input, 11 output, 12 bitmap,
// 13 rotate, 14 combination, 15 fill, 16 linked axes, 17 group, 18 Z axis.
#include "ObjectListDlg.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace {

// Sizes the icon cache and bounds the index in ObjectKindIcon, so a new case in DrawKind needs
// this raised with it.
constexpr int kIconCount = 19;

// Draws in the coordinates of a 16 x 16 pixmap. An index without a case draws nothing and leaves
// the pixmap transparent.
void DrawKind(QPainter& p, int index)
{
    const QPen outline(QColor(0, 0, 160), 1.2);
    p.setPen(outline);
    p.setBrush(Qt::NoBrush);
    QFont font = p.font();
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    auto letters = [&p](const char* text) {
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromLatin1(text));
    };
    switch (index) {
    case 0:
        p.setBrush(QColor(0, 0, 160));
        p.drawEllipse(QPointF(8, 8), 2.5, 2.5);
        break;
    case 1:
        p.drawLine(QPointF(2, 13), QPointF(14, 3));
        break;
    case 2:
        p.drawRect(QRectF(2.5, 4.5, 11, 7));
        break;
    case 3:
        // QPainter takes angles in sixteenths of a degree, counterclockwise from three o'clock:
        // this arc starts at 20 degrees and spans 140, ending at 160, an arch over the top.
        p.drawArc(QRectF(2, 3, 12, 12), 20 * 16, 140 * 16);
        break;
    case 4:
        p.drawEllipse(QRectF(1.5, 4, 13, 8));
        break;
    case 5: {
        const QPointF pts[] = {{8, 2}, {14, 6.5}, {11.5, 13.5}, {4.5, 13.5}, {2, 6.5}};
        p.drawPolygon(pts, 5);
        break;
    }
    case 6:
        letters("A");
        break;
    case 7:
        // The uneven steps give bars with wide and narrow gaps; the added 0.5 centres each line on
        // a pixel column.
        for (int x : {2, 4, 5, 8, 10, 11, 13})
            p.drawLine(QPointF(x + 0.5, 3), QPointF(x + 0.5, 13));
        break;
    case 8: {
        QPainterPath path(QPointF(2, 12));
        path.cubicTo(QPointF(5, 0), QPointF(10, 16), QPointF(14, 4));
        p.drawPath(path);
        break;
    }
    case 9:
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        p.drawLine(QPointF(8, 8), QPointF(8, 4.5));
        p.drawLine(QPointF(8, 8), QPointF(11, 8));
        break;
    case 10:
        letters("IN");
        break;
    case 11:
        letters("OUT");
        break;
    case 12:
        // Cells of 3 pixels starting at 2 cover 2 to 14, the same square as the frame. Eight of
        // the sixteen are filled, and the frame is drawn last so that they do not cover it.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                if ((x + y) % 2 == 0)
                    p.fillRect(QRectF(2 + x * 3, 2 + y * 3, 3, 3), QColor(60, 60, 60));
        p.drawRect(QRectF(2, 2, 12, 12));
        break;
    case 13:
        // Runs from 60 to 340 degrees, leaving a gap on the right; the short line sits at the
        // upper end of the arc.
        p.drawArc(QRectF(3, 3, 10, 10), 60 * 16, 280 * 16);
        p.drawLine(QPointF(11, 3), QPointF(11.5, 6.5));
        break;
    case 14:
        p.drawRect(QRectF(2.5, 2.5, 7, 7));
        p.drawEllipse(QRectF(6.5, 6.5, 7, 7));
        break;
    case 15:
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        // Gives lines at 5, 8 and 11, inside the box.
        for (int y = 5; y < 14; y += 3)
            p.drawLine(QPointF(3, y), QPointF(13, y));
        break;
    case 16:
        letters("XY");
        break;
    case 17:
        p.drawRect(QRectF(1.5, 1.5, 8, 6));
        p.drawRect(QRectF(6.5, 8.5, 8, 6));
        break;
    case 18:
        letters("Z");
        break;
    default:
        break;
    }
}

} // namespace

QIcon ObjectKindIcon(int index)
{
    // All icons are drawn on the first call and kept. QPixmap needs the GUI application to exist
    // by then, so this must not be called during static initialisation.
    static const std::array<QIcon, kIconCount> icons = [] {
        std::array<QIcon, kIconCount> out;
        for (int i = 0; i < kIconCount; ++i) {
            QPixmap pm(16, 16);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            DrawKind(p, i);
            // Painting has to be finished before the pixmap is handed to the icon.
            p.end();
            out[static_cast<std::size_t>(i)] = QIcon(pm);
        }
        return out;
    }();
    // Out-of-range numbers such as -1 or 19 give icon 0.
    return icons[static_cast<std::size_t>(index >= 0 && index < kIconCount ? index : 0)];
}
