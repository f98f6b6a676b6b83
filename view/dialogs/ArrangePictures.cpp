#include "ArrangePictures.h"

#include <QPainter>

namespace ArrangePictures {

namespace {

constexpr int kSize = 32;

QPixmap Blank()
{
    QPixmap p(kSize, kSize);
    p.fill(Qt::white);
    return p;
}

/// Draws on a horizontal layout; a vertical picture is the same turned a quarter.
void Turn(QPainter& dc, bool vertical)
{
    if (vertical) {
        dc.translate(0, kSize);
        dc.rotate(-90);
    }
}

} // namespace

QPixmap Align(bool vertical, int mode)
{
    QPixmap pixmap = Blank();
    QPainter dc(&pixmap);
    Turn(dc, vertical);
    // Turned, the picture's left is the bottom: top (0) is drawn as right.
    if (vertical)
        mode = 2 - mode;
    // The reference line, then three boxes of different widths touching it.
    const int widths[] = {20, 12, 16};
    const int line = mode == 0 ? 6 : mode == 1 ? kSize / 2 : kSize - 6;
    dc.setPen(QPen(Qt::red, 1, Qt::DashLine));
    dc.drawLine(line, 2, line, kSize - 3);
    dc.setPen(Qt::black);
    for (int i = 0; i < 3; ++i) {
        const int w = widths[i];
        const int x = mode == 0 ? line : mode == 1 ? line - w / 2 : line - w;
        dc.fillRect(x, 4 + i * 9, w, 6, QColor(70, 110, 200));
    }
    return pixmap;
}

QPixmap Distribute(bool vertical, int mode)
{
    QPixmap pixmap = Blank();
    QPainter dc(&pixmap);
    Turn(dc, vertical);
    if (vertical && (mode == 0 || mode == 3))
        mode = 3 - mode;
    const int widths[] = {6, 10, 6};
    const int starts[] = {3, 12, 25};
    dc.setPen(QPen(Qt::red, 1, Qt::DashLine));
    for (int i = 0; i < 3; ++i) {
        const int w = widths[i], x = starts[i];
        dc.fillRect(x, 8 + (i % 2) * 8, w, 10, QColor(70, 110, 200));
        if (mode == 2) {
            if (i < 2)
                dc.drawLine(x + w + 1, 28, starts[i + 1] - 1, 28);
            continue;
        }
        const int mark = mode == 0 ? x : mode == 1 ? x + w / 2 : x + w;
        dc.drawLine(mark, 2, mark, kSize - 3);
    }
    return pixmap;
}

} // namespace ArrangePictures
