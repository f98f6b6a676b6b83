#include "ImageToolBar.h"

#include "ToolbarBitmap.h"

#include <QAction>
#include <QBitmap>
#include <QPixmap>

namespace {

constexpr std::uint32_t kChainMask = 0xECE9D8; // RGB (236, 233, 216)

QPixmap Cell(const QImage& look, int index, int size, QRgb mask)
{
    QImage cell = look.copy(index * size, 0, size, size).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < cell.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(cell.scanLine(y));
        for (int x = 0; x < cell.width(); ++x)
            if ((row[x] & 0xFFFFFF) == (mask & 0xFFFFFF))
                row[x] = 0;
    }
    return QPixmap::fromImage(cell);
}

} // namespace

CImageToolBar::CImageToolBar(QWidget* parent) : QToolBar(parent) {}

QImage CImageToolBar::HotImage(const QImage& strip)
{
    return strip.convertToFormat(QImage::Format_RGB32);
}

QImage CImageToolBar::NormalImage(const QImage& strip, std::uint32_t)
{
    CToolbarBitmap bitmap;
    bitmap.Attach(strip);
    bitmap.MakeNormalImageChain(kChainMask);
    return bitmap.Image();
}

QImage CImageToolBar::DisabledImage(const QImage& strip, std::uint32_t)
{
    CToolbarBitmap bitmap;
    bitmap.Attach(strip);
    bitmap.MakeDisabledImageChain(kChainMask);
    return bitmap.Image();
}

void CImageToolBar::LoadTrueColorImages(const QImage& strip, std::uint32_t maskRgb)
{
    m_icons.clear();
    if (strip.isNull() || strip.height() <= 0)
        return;
    const int size = strip.height();
    const QImage hot = HotImage(strip);
    const QImage normal = NormalImage(strip, maskRgb);
    const QImage disabled = DisabledImage(strip, maskRgb);
    const QRgb mask = 0xFF000000u | maskRgb;
    int index = 0;
    for (QAction* a : actions()) {
        if (a->isSeparator() || a->property("commandId").toUInt() == 0)
            continue;
        if ((index + 1) * size > strip.width())
            break;
        QIcon icon;
        icon.addPixmap(Cell(normal, index, size, mask), QIcon::Normal);
        icon.addPixmap(Cell(hot, index, size, mask), QIcon::Active);
        icon.addPixmap(Cell(disabled, index, size, mask), QIcon::Disabled);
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
