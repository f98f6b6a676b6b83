/*
 * Draws its combo icons with a painter on a small white pixmap, picking the picture from the range
 * the icon id falls in; an id outside those ranges goes to the base class's loader.
 */
#include "LayoutIconCombo.h"

#include <resources/TextIds.h>

#include <QPainter>
#include <QPixmap>

namespace {

/// A letter "A" turned by `degrees` about the icon's centre.
void Letter(QPainter& p, double degrees)
{
    p.save();
    p.translate(12, 12);
    p.rotate(degrees);
    p.drawLine(-5, 6, 0, -6);
    p.drawLine(0, -6, 5, 6);
    p.drawLine(-3, 2, 3, 2);
    p.restore();
}

} // namespace

QIcon CLayoutIconCombo::LoadIcon(unsigned id) const
{
    QPixmap image(kIconSize, kIconSize);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1.5));
    if (id == IDI_ARC_POSITION_FREE) {
        p.drawLine(4, 12, 20, 12);
        p.drawLine(12, 4, 12, 20);
    } else if (id > IDI_ARC_POSITION_FREE && id < IDI_APPROACH_FIRST) {
        // Right, bottom, left, top of a circle.
        const double turn[] = {90.0, 180.0, 270.0, 0.0};
        // The offset from the free-position id picks the turn: the id right after it gives
        // turn[0], 90 degrees. The ids up to IDI_APPROACH_FIRST must not outnumber the four
        // entries.
        Letter(p, turn[id - IDI_ARC_POSITION_FREE - 1]);
    } else if (id >= IDI_APPROACH_FIRST && id < IDI_APPROACH_FIRST + 6) {
        const unsigned k = id - IDI_APPROACH_FIRST;
        Letter(p, 0.0);
        p.setPen(QPen(Qt::red, 1.5));
        // The letter spans y 6 to 18, so the red line runs under its feet, through its lower half
        // or over its top. For k = 4 the remainder 1 gives y = 13, and k >= 3 adds the tick at the
        // right.
        const int y = k % 3 == 0 ? 19 : k % 3 == 1 ? 13 : 5;
        p.drawLine(1, y, 23, y);
        if (k >= 3)
            p.drawLine(21, y - 3, 21, y + 3);
    } else if (id == IDI_BASELINE_AT_END || id == IDI_BASELINE_MIDDLE || id == IDI_BASELINE_AT_START) {
        p.drawLine(2, 20, 22, 20);
        p.drawLine(22, 20, 18, 17);
        p.drawLine(22, 20, 18, 23);
        const int x = id == IDI_BASELINE_AT_END ? 16 : id == IDI_BASELINE_MIDDLE ? 9 : 2;
        p.drawText(QRect(x, 4, 10, 14), Qt::AlignCenter, QStringLiteral("ab"));
    } else if (id == IDI_LETTERS_TURNED || id == IDI_LETTERS_UPRIGHT) {
        const bool turned = id == IDI_LETTERS_TURNED;
        p.drawLine(2, turned ? 22 : 20, 22, turned ? 6 : 20);
        Letter(p, turned ? -38.0 : 0.0);
    } else {
        return CSmallIconComboBox::LoadIcon(id);
    }
    // Painting has to end before the pixmap is handed to the icon.
    p.end();
    return QIcon(image);
}
