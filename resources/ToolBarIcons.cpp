#include "ToolBarIcons.h"

#include "FrameIds.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// A small palette so the bars read at a glance: blue for files and editing, green for run
// commands, orange for drawing, purple for arranging, teal for the machine.
const QColor kInk(40, 40, 48);
const QColor kBlue(38, 110, 200);
const QColor kGreen(30, 150, 60);
const QColor kRed(210, 50, 40);
const QColor kOrange(225, 120, 20);
const QColor kPurple(125, 70, 170);
const QColor kTeal(20, 135, 140);
const QColor kPaper(252, 252, 246);

void Glyph(QPainter& p, const QString& text, const QColor& colour, qreal size = 9.0)
{
    QFont f = p.font();
    f.setFamily(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(static_cast<int>(size));
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, text);
}

void Page(QPainter& p)
{
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(10.5, 1.5);
    page.lineTo(13.5, 4.5);
    page.lineTo(13.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(page);
    p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4.5));
    p.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c)
{
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const qreal len = std::hypot(d.x(), d.y());
    if (len <= 0)
        return;
    const QPointF u = d / len, n(-u.y(), u.x());
    QPolygonF head{to, to - u * 3.5 + n * 2.5, to - u * 3.5 - n * 2.5};
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawPolygon(head);
}

void Squares(QPainter& p, bool joined)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPurple.lighter(150));
    p.drawRect(QRectF(1.5, 1.5, 7, 7));
    p.setBrush(kPurple);
    p.drawRect(QRectF(7.5, 7.5, 7, 7));
    if (!joined) {
        p.setPen(QPen(kRed, 1.4));
        p.drawLine(QPointF(9, 2), QPointF(14, 7));
    }
}

/// Two triangles mirrored at a dashed axis; turned a quarter for the horizontal mirror.
void Mirror(QPainter& p, bool turned)
{
    if (turned) {
        p.translate(8, 8);
        p.rotate(-90);
        p.translate(-8, -8);
    }
    p.setPen(QPen(kInk, 1, Qt::DashLine));
    p.drawLine(QPointF(1, 8), QPointF(15, 8));
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPurple);
    p.drawPolygon(QPolygonF{{4, 6.5}, {12, 6.5}, {8, 1.5}});
    p.setBrush(kPurple.lighter(150));
    p.drawPolygon(QPolygonF{{4, 9.5}, {12, 9.5}, {8, 14.5}});
}

void Padlock(QPainter& p, bool open, const QColor& c)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(5, 8);
    shackle.lineTo(5, 5);
    shackle.arcTo(QRectF(5, 2, 6, 6), 180, -180);
    shackle.lineTo(11, open ? 4.5 : 8);
    p.drawPath(shackle);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(3.5, 7.5, 9, 7), 1, 1);
}

void Axis(QPainter& p, const QString& name)
{
    p.setPen(QPen(kTeal, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    Glyph(p, name, kTeal, 10);
}

void Node(QPainter& p, const QColor& c)
{
    p.setPen(QPen(kInk, 1.0));
    QPainterPath curve;
    curve.moveTo(1.5, 13);
    curve.cubicTo(4, 2, 11, 2, 14.5, 13);
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.setBrush(c);
    p.drawRect(QRectF(6, 3.5, 4, 4));
}

void Draw(QPainter& p, unsigned id)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (id) {
    case ID_FILE_NEW:
        Page(p);
        break;
    case ID_FILE_OPEN:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(240, 200, 90));
        p.drawPolygon(QPolygonF{{1.5, 4.5}, {6, 4.5}, {7.5, 6}, {14.5, 6}, {14.5, 13.5}, {1.5, 13.5}});
        p.setBrush(QColor(250, 220, 120));
        p.drawPolygon(QPolygonF{{3.5, 8}, {15.5, 8}, {14.5, 13.5}, {1.5, 13.5}});
        break;
    case ID_FILE_SAVE:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kBlue);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 2.5, 7, 4));
        p.drawRect(QRectF(5.5, 9.5, 5, 4));
        break;
    case ID_FILE_IMPORT:
        Page(p);
        Arrow(p, {1, 9}, {9, 9}, kGreen);
        break;
    case ID_FILE_EXPORT:
        Page(p);
        Arrow(p, {7, 9}, {15, 9}, kBlue);
        break;
    case ID_EDIT_CUT:
        p.setPen(QPen(kInk, 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 10, 4, 4));
        p.drawEllipse(QRectF(10, 10, 4, 4));
        p.drawLine(QPointF(5, 10.5), QPointF(11, 2));
        p.drawLine(QPointF(11, 10.5), QPointF(5, 2));
        break;
    case ID_EDIT_COPY:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(2.5, 1.5, 8, 10));
        p.setBrush(QColor(220, 232, 250));
        p.drawRect(QRectF(5.5, 4.5, 8, 10));
        break;
    case ID_EDIT_PASTE:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(190, 140, 80));
        p.drawRect(QRectF(2.5, 2.5, 10, 12));
        p.setBrush(kPaper);
        p.drawRect(QRectF(6.5, 5.5, 8, 9));
        p.setBrush(kInk);
        p.drawRect(QRectF(5.5, 1.5, 4, 2));
        break;
    case ID_EDIT_DELETE:
        p.setPen(QPen(kRed, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case ID_EDIT_UNDO:
    case ID_EDIT_REDO: {
        const bool undo = id == ID_EDIT_UNDO;
        p.setPen(QPen(kBlue, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath arc;
        arc.arcMoveTo(QRectF(3, 4, 10, 9), undo ? 150 : 30);
        arc.arcTo(QRectF(3, 4, 10, 9), undo ? 150 : 30, undo ? -200 : 200);
        p.drawPath(arc);
        const QPointF tip = undo ? QPointF(3.6, 6.2) : QPointF(12.4, 6.2);
        p.setBrush(kBlue);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF{tip + QPointF(undo ? -2 : 2, -3), tip + QPointF(undo ? 3 : -3, -1),
                                tip + QPointF(0, 3)});
        break;
    }
    case ID_RUN_LASER_ON:
        p.setPen(QPen(kRed, 2));
        p.drawLine(QPointF(2, 8), QPointF(14, 8));
        p.setPen(QPen(kRed.lighter(140), 1));
        p.drawLine(QPointF(11, 4), QPointF(14, 8));
        p.drawLine(QPointF(11, 12), QPointF(14, 8));
        p.setBrush(kInk);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(1, 5, 4, 6));
        break;
    case ID_ARRANGE_COMBINE:
        Squares(p, true);
        break;
    case ID_ARRANGE_BREAK_APART:
        Squares(p, false);
        break;
    case ID_ARRANGE_GROUP:
        Squares(p, true);
        p.setPen(QPen(kInk, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
        break;
    case ID_ARRANGE_UNGROUP:
        Squares(p, false);
        p.setPen(QPen(kInk, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
        break;
    case ID_ARRANGE_MIRROR_V:
        Mirror(p, false);
        break;
    case ID_ARRANGE_MIRROR_H:
        Mirror(p, true);
        break;
    case ID_ARRANGE_ALIGN:
        p.setPen(QPen(kInk, 1.2));
        p.drawLine(QPointF(2, 1), QPointF(2, 15));
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPurple);
        p.drawRect(QRectF(3.5, 3.5, 10, 3));
        p.drawRect(QRectF(3.5, 9.5, 6, 3));
        break;
    case ID_ARRANGE_LOCK:
        Padlock(p, false, QColor(220, 170, 40));
        break;
    case ID_ARRANGE_UNLOCK:
        Padlock(p, true, QColor(220, 170, 40));
        break;
    case ID_ARRANGE_UNLOCK_ALL:
        Padlock(p, true, kGreen);
        break;
    case ID_EDIT_CENTER:
        p.setPen(QPen(kInk, 1));
        p.drawLine(QPointF(8, 1), QPointF(8, 15));
        p.drawLine(QPointF(1, 8), QPointF(15, 8));
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(5, 5, 6, 6));
        break;
    case ID_EDIT_SELECT_ALL:
        p.setPen(QPen(kInk, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(kInk, 1));
        p.setBrush(kBlue);
        p.drawRect(QRectF(4, 4, 3.5, 3.5));
        p.drawRect(QRectF(8.5, 8.5, 3.5, 3.5));
        break;
    case ID_EDIT_INVERT_SELECTION:
        p.setPen(QPen(kInk, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(kInk, 1));
        p.setBrush(kBlue);
        p.drawRect(QRectF(4, 4, 3.5, 3.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(8.5, 8.5, 3.5, 3.5));
        break;
    case ID_ARRANGE_SELECT_BY_PEN:
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(kInk, 1));
            p.setBrush(i == 1 ? kOrange : kPaper);
            p.drawRect(QRectF(2.5, 2.5 + i * 4, 11, 3));
        }
        break;
    case ID_VIEW_PAN:
        Arrow(p, {8, 8}, {8, 1.5}, kInk);
        Arrow(p, {8, 8}, {8, 14.5}, kInk);
        Arrow(p, {8, 8}, {1.5, 8}, kInk);
        Arrow(p, {8, 8}, {14.5, 8}, kInk);
        break;
    case ID_VIEW_ZOOM_IN:
    case ID_VIEW_ZOOM_OUT:
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(225, 240, 255));
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
        p.setPen(QPen(kBlue, 1.4));
        p.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
        if (id == ID_VIEW_ZOOM_IN)
            p.drawLine(QPointF(6, 3.5), QPointF(6, 8.5));
        break;
    case ID_VIEW_SHOW_ALL:
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(3.5, 4.5, 5, 5));
        p.setBrush(kOrange);
        p.drawRect(QRectF(8.5, 7.5, 4, 5));
        break;
    case ID_VIEW_WORK_AREA:
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(235, 235, 235));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setPen(QPen(kGreen, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4.5, 4.5, 7, 7));
        break;
    case ID_NODE_ADD:
        Node(p, kGreen);
        Glyph(p, QStringLiteral("+"), kGreen, 9);
        break;
    case ID_NODE_DELETE:
        Node(p, kRed);
        break;
    case ID_NODE_CONNECT:
    case ID_NODE_SPLIT:
    case ID_NODE_TO_LINE:
    case ID_NODE_TO_CURVE:
    case ID_NODE_CUSP:
    case ID_NODE_SMOOTH:
    case ID_NODE_SYMMETRIC:
    case ID_NODE_REVERSE:
    case ID_NODE_CLOSE:
    case ID_NODE_ALIGN: {
        static const char* const letters[] = {"C", "S", "L", "U", "^", "~", "=", "R", "O", "A"};
        unsigned index = 0;
        for (unsigned k :
             {ID_NODE_CONNECT, ID_NODE_SPLIT, ID_NODE_TO_LINE, ID_NODE_TO_CURVE, ID_NODE_CUSP, ID_NODE_SMOOTH,
              ID_NODE_SYMMETRIC, ID_NODE_REVERSE, ID_NODE_CLOSE, ID_NODE_ALIGN}) {
            if (k == id)
                break;
            ++index;
        }
        Node(p, kBlue);
        p.translate(0, 3);
        Glyph(p, QString::fromLatin1(letters[index]), kPurple, 8);
        break;
    }
    case ID_HOME_X:
        Axis(p, QStringLiteral("X"));
        break;
    case ID_HOME_Y:
        Axis(p, QStringLiteral("Y"));
        break;
    case ID_HOME_Z:
        Axis(p, QStringLiteral("Z"));
        break;
    case ID_RUN_PREVIEW:
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(1.5, 4, 13, 8));
        p.setBrush(kGreen);
        p.drawEllipse(QRectF(5.5, 5.5, 5, 5));
        break;
    case ID_RUN_MARK:
        p.setPen(Qt::NoPen);
        p.setBrush(kRed);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(kPaper);
        p.drawPolygon(QPolygonF{{6, 4.5}, {6, 11.5}, {12, 8}});
        break;
    case ID_DRAW_SELECT:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawPolygon(QPolygonF{{3, 1.5}, {3, 13}, {6, 10}, {8.5, 14.5}, {10.5, 13.5}, {8, 9}, {12, 9}});
        break;
    case ID_DRAW_NODE_EDIT:
        Node(p, kOrange);
        break;
    case ID_DRAW_POINT:
        p.setPen(Qt::NoPen);
        p.setBrush(kOrange);
        p.drawEllipse(QRectF(5, 5, 6, 6));
        break;
    case ID_DRAW_LINE:
        p.setPen(QPen(kOrange, 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2, 14), QPointF(14, 2));
        break;
    case ID_DRAW_CURVE: {
        p.setPen(QPen(kOrange, 1.6));
        p.setBrush(Qt::NoBrush);
        QPainterPath c;
        c.moveTo(1.5, 12);
        c.cubicTo(5, -2, 9, 18, 14.5, 4);
        p.drawPath(c);
        break;
    }
    case ID_DRAW_ELLIPSE:
        p.setPen(QPen(kOrange, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(1.5, 3.5, 13, 9));
        break;
    case ID_DRAW_ARC:
        p.setPen(QPen(kOrange, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(2, 3, 12, 12), 0, 180 * 16);
        break;
    case ID_DRAW_RECTANGLE:
        p.setPen(QPen(kOrange, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2, 3.5, 12, 9));
        break;
    case ID_DRAW_POLYGON: {
        p.setPen(QPen(kOrange, 1.5));
        p.setBrush(Qt::NoBrush);
        QPolygonF star;
        for (int i = 0; i < 5; ++i) {
            const double a = -M_PI / 2 + i * 2 * M_PI / 5;
            star << QPointF(8 + 6.5 * std::cos(a), 8.5 + 6.5 * std::sin(a));
        }
        p.drawPolygon(star);
        break;
    }
    case ID_DRAW_TEXT:
        Glyph(p, QStringLiteral("A"), kOrange, 13);
        break;
    case ID_DRAW_BARCODE:
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        for (int x : {2, 4, 5, 7, 10, 11, 13})
            p.drawRect(QRectF(x, 2, x % 3 == 0 ? 1.5 : 1, 12));
        break;
    case ID_AUTO_DELAY:
        p.setPen(QPen(kTeal, 1.2));
        p.setBrush(kPaper);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.drawLine(QPointF(8, 8), QPointF(8, 3.5));
        p.drawLine(QPointF(8, 8), QPointF(11.5, 9.5));
        break;
    case ID_AUTO_INPUT:
        Arrow(p, {1.5, 8}, {10, 8}, kTeal);
        Glyph(p, QStringLiteral("     I"), kInk, 9);
        break;
    case ID_AUTO_OUTPUT:
        Arrow(p, {6, 8}, {14.5, 8}, kTeal);
        Glyph(p, QStringLiteral("O    "), kInk, 9);
        break;
    case ID_AUTO_R_AXIS:
        Axis(p, QStringLiteral("R"));
        break;
    case ID_AUTO_XY_AXIS:
        Glyph(p, QStringLiteral("XY"), kTeal, 8);
        break;
    case ID_AUTO_Z_AXIS:
        Arrow(p, {8, 14}, {8, 2}, kTeal);
        break;
    case ID_SPECIAL_IMAGE_BORDER:
        p.setPen(QPen(kPurple, 2));
        p.setBrush(QColor(200, 220, 240));
        p.drawRect(QRectF(2, 2, 12, 12));
        break;
    case ID_SPECIAL_TO_IMAGE:
        p.setPen(Qt::NoPen);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                p.setBrush(((x + y) % 2) ? kInk : QColor(170, 170, 170));
                p.drawRect(QRectF(2 + x * 3, 2 + y * 3, 3, 3));
            }
        break;
    case ID_SPECIAL_TABLE_ADJUST:
        Glyph(p, QStringLiteral("T"), kTeal, 11);
        break;
    case ID_SPECIAL_SPLIT_MARK:
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        break;
    case ID_SPECIAL_ROTATE_MARK:
        p.setPen(QPen(kTeal, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(2, 2, 12, 12), 30 * 16, 300 * 16);
        Arrow(p, {12, 3}, {13.5, 5.5}, kTeal);
        break;
    case ID_SPECIAL_MULTI_FILE_MARK:
        p.translate(-1, -1);
        Page(p);
        p.translate(2, 2);
        Page(p);
        break;
    case ID_VIEW_3D:
        Glyph(p, QStringLiteral("3D"), kBlue, 8);
        break;
    case ID_VIEW_PLANE_XY:
        Glyph(p, QStringLiteral("XY"), kInk, 8);
        break;
    case ID_VIEW_PLANE_XZ:
        Glyph(p, QStringLiteral("XZ"), kInk, 8);
        break;
    case ID_VIEW_PLANE_YZ:
        Glyph(p, QStringLiteral("YZ"), kInk, 8);
        break;
    case ID_VIEW_ATTACH_3D:
        Glyph(p, QStringLiteral("@"), kBlue, 11);
        break;
    default:
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        break;
    }
}

} // namespace

QImage DrawToolBarIcon(unsigned commandId, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(kToolBarMaskColour));
    QPainter p(&image);
    p.scale(size / 16.0, size / 16.0);
    Draw(p, commandId);
    p.end();
    return image;
}

QImage DrawToolBarStrip(const std::vector<unsigned>& commandIds, int size)
{
    int count = 0;
    for (unsigned id : commandIds)
        count += id != 0;
    QImage strip(std::max(1, count) * size, size, QImage::Format_RGB32);
    strip.fill(QColor::fromRgb(kToolBarMaskColour));
    QPainter p(&strip);
    int x = 0;
    for (unsigned id : commandIds) {
        if (id == 0)
            continue;
        p.drawImage(x, 0, DrawToolBarIcon(id, size));
        x += size;
    }
    return strip;
}
