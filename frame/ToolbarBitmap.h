#pragma once
// A tool-bar image strip that runs pixel-filter chains over itself: the normal look (lightened
// twice by 0.04) and the disabled look (grey, then lightened three times by 0.08). Pixels of
// the mask colour pass every filter unchanged. Holds a 32-bit QImage; any thread.

#include "PixelFilter.h"

#include <QImage>

#include <cstdint>
#include <vector>

class CPixelFilterChain;

class CToolbarBitmap
{
public:
    /// background: the colour every filter's output is prefilled with (0xRRGGBB).
    explicit CToolbarBitmap(std::uint32_t background = 0xFFFFFF) : m_background(background) {}

    void Attach(const QImage& image);
    const QImage& Image() const { return m_image; }

    /// False without an image; true at once for an empty chain. A failing filter leaves the
    /// image as it was.
    bool ApplyPixelFilters(const CPixelFilterChain& chain);
    /// The pixels, top-down; empty without an image.
    std::vector<Pixel32> GetBitmapBits32() const;
    bool MakeDisabledImageChain(std::uint32_t maskRgb);
    bool MakeNormalImageChain(std::uint32_t maskRgb);

private:
    std::uint32_t m_background;
    QImage m_image;
};
