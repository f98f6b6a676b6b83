/*
 * Makes three looks from one strip of square images and cuts them into button icons. Each look
 * starts from an opaque copy of the strip, passes through its filter chain if it has one, and gets
 * its transparency back in WithAlpha at the end. LoadLooks then walks the actions in order and
 * gives each command button the square at its running index, in every size that has one.
 */
#include "ImageToolBar.h"

#include "ToolbarBitmap.h"

#include <QAction>
#include <QBitmap>
#include <QPixmap>

namespace {

// The filter chains get this fixed mask; the caller's mask colour is used only when WithAlpha cuts
// out the background.
constexpr std::uint32_t kChainMask = 0xECE9D8; // RGB (236, 233, 216)

/// A look with the alpha of the strip as drawn when it has one, else with the mask colour cut out.
QImage WithAlpha(const QImage& look, const QImage& drawn, QRgb mask)
{
    QImage out = look.convertToFormat(QImage::Format_ARGB32);
    const bool alpha = drawn.hasAlphaChannel();
    const QImage source = alpha ? drawn.convertToFormat(QImage::Format_ARGB32) : QImage();
    for (int y = 0; y < out.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Both images are read at the same row and column, so the look must have the size of the
        // drawn strip.
        const QRgb* from = alpha ? reinterpret_cast<const QRgb*>(source.constScanLine(y)) : nullptr;
        for (int x = 0; x < out.width(); ++x) {
            if (from)
                row[x] = (row[x] & 0xFFFFFF) | (from[x] & 0xFF000000u);
            else if ((row[x] & 0xFFFFFF) == (mask & 0xFFFFFF))
                row[x] = 0;
        }
    }
    return out;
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
    // The chain works on the attached image in place, so Image() is read after it.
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

CImageToolBar::Looks CImageToolBar::MakeLooks(const QImage& strip, std::uint32_t maskRgb)
{
    if (strip.isNull() || strip.height() <= 0)
        return {};
    const QRgb mask = 0xFF000000u | maskRgb;
    return {WithAlpha(NormalImage(strip, maskRgb), strip, mask), WithAlpha(HotImage(strip), strip, mask),
            WithAlpha(DisabledImage(strip, maskRgb), strip, mask), strip.height()};
}

void CImageToolBar::LoadTrueColorImages(const QImage& strip, std::uint32_t maskRgb, const QImage& largeStrip)
{
    std::vector<Looks> sizes;
    for (const QImage* s : {&strip, &largeStrip})
        if (!s->isNull() && s->height() > 0)
            sizes.push_back(MakeLooks(*s, maskRgb));
    LoadLooks(sizes);
}

void CImageToolBar::LoadLooks(const std::vector<Looks>& sizes)
{
    m_icons.clear();
    if (sizes.empty() || sizes.front().size <= 0)
        return;
    const auto cell = [](const QImage& look, int index, int size) {
        return QPixmap::fromImage(look.copy(index * size, 0, size, size));
    };
    int index = 0;
    for (QAction* a : actions()) {
        // Skipped actions do not advance the index, so the strip needs no blank squares for them.
        if (a->isSeparator() || a->property("commandId").toUInt() == 0)
            continue;
        // The first size sets the limit: a strip 64 wide with squares of 16 serves indexes 0 to 3,
        // and index 4 would need 80. The remaining buttons keep the icons they have.
        if ((index + 1) * sizes.front().size > sizes.front().normal.width())
            break;
        QIcon icon;
        for (const Looks& l : sizes) {
            // A further strip that is too short only leaves its size out of this icon.
            if (l.size <= 0 || (index + 1) * l.size > l.normal.width())
                continue;
            icon.addPixmap(cell(l.normal, index, l.size), QIcon::Normal);
            icon.addPixmap(cell(l.hot, index, l.size), QIcon::Active);
            icon.addPixmap(cell(l.disabled, index, l.size), QIcon::Disabled);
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
