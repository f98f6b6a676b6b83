#include "ImageToolBar.h"

#include "ToolbarBitmap.h"

#include <QAction>
#include <QBitmap>
#include <QPixmap>

namespace {

constexpr std::uint32_t kChainMask = 0xECE9D8; // RGB (236, 233, 216)

/// One button of a look; the alpha comes from the strip as drawn when it has one, else the
/// mask colour is cut out.
QPixmap Cell(const QImage& look, const QImage& drawn, int index, int size, QRgb mask)
{
    QImage cell = look.copy(index * size, 0, size, size).convertToFormat(QImage::Format_ARGB32);
    const bool alpha = drawn.hasAlphaChannel();
    const QImage source =
        alpha ? drawn.copy(index * size, 0, size, size).convertToFormat(QImage::Format_ARGB32) : QImage();
    for (int y = 0; y < cell.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(cell.scanLine(y));
        const QRgb* from = alpha ? reinterpret_cast<const QRgb*>(source.constScanLine(y)) : nullptr;
        for (int x = 0; x < cell.width(); ++x) {
            if (from)
                row[x] = (row[x] & 0xFFFFFF) | (from[x] & 0xFF000000u);
            else if ((row[x] & 0xFFFFFF) == (mask & 0xFFFFFF))
                row[x] = 0;
        }
    }
    return QPixmap::fromImage(cell);
}

/// The strip's colours with full alpha: the filters read colour only.
QImage Opaque(const QImage& strip)
{
    QImage out = strip.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    return out.convertToFormat(QImage::Format_RGB32);
}

} // namespace

CImageToolBar::CImageToolBar(QWidget* parent) : QToolBar(parent) {}

QImage CImageToolBar::HotImage(const QImage& strip)
{
    return Opaque(strip);
}

QImage CImageToolBar::NormalImage(const QImage& strip, std::uint32_t)
{
    CToolbarBitmap bitmap;
    bitmap.Attach(Opaque(strip));
    bitmap.MakeNormalImageChain(kChainMask);
    return bitmap.Image();
}

QImage CImageToolBar::DisabledImage(const QImage& strip, std::uint32_t)
{
    CToolbarBitmap bitmap;
    bitmap.Attach(Opaque(strip));
    bitmap.MakeDisabledImageChain(kChainMask);
    return bitmap.Image();
}

void CImageToolBar::LoadTrueColorImages(const QImage& strip, std::uint32_t maskRgb, const QImage& largeStrip)
{
    m_icons.clear();
    if (strip.isNull() || strip.height() <= 0)
        return;
    struct Looks
    {
        QImage drawn, hot, normal, disabled;
        int size;
    };
    std::vector<Looks> sizes;
    for (const QImage* s : {&strip, &largeStrip})
        if (!s->isNull() && s->height() > 0)
            sizes.push_back(
                {*s, HotImage(*s), NormalImage(*s, maskRgb), DisabledImage(*s, maskRgb), s->height()});
    const QRgb mask = 0xFF000000u | maskRgb;
    int index = 0;
    for (QAction* a : actions()) {
        if (a->isSeparator() || a->property("commandId").toUInt() == 0)
            continue;
        if ((index + 1) * sizes.front().size > strip.width())
            break;
        QIcon icon;
        for (const Looks& l : sizes) {
            if ((index + 1) * l.size > l.drawn.width())
                continue;
            icon.addPixmap(Cell(l.normal, l.drawn, index, l.size, mask), QIcon::Normal);
            icon.addPixmap(Cell(l.hot, l.drawn, index, l.size, mask), QIcon::Active);
            icon.addPixmap(Cell(l.disabled, l.drawn, index, l.size, mask), QIcon::Disabled);
        }
        a->setIcon(icon);
        m_icons.push_back(icon);
        ++index;
    }
}

QIcon CImageToolBar::ButtonIcon(int index) const
{
    return index >= 0 && index < static_cast<int>(m_icons.size()) ? m_icons[static_cast<std::size_t>(index)]
                                                                  : QIcon();
}
