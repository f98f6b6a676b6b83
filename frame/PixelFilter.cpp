/*
 * Supplies the default filter step, a plain copy, and a solid fill for pixel buffers. A derived
 * filter overrides Apply and can ask IsMaskColor, which matches nothing until SetMaskColor has
 * been called.
 */
#include "PixelFilter.h"

#include <algorithm>
#include <cstring>

bool CPixelFilter::Apply(const Pixel32* src, int width, int height, Pixel32* dst, int, int)
{
    // dst needs room for width * height pixels. Neither may be negative, as the cast would turn it
    // into a huge count.
    std::copy_n(src, static_cast<std::size_t>(width) * static_cast<std::size_t>(height), dst);
    return true;
}

void CPixelFilter::SetMaskColor(int red, int green, int blue)
{
    m_maskRed = red;
    m_maskGreen = green;
    m_maskBlue = blue;
    m_masked = true;
}

bool FillPixels(Pixel32* buffer, int width, int height, std::uint32_t rgb)
{
    if (!buffer)
        return false;
    if (width <= 0 || height <= 0)
        return true;
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t total = w * static_cast<std::size_t>(height);
    // White also sets the fourth byte to 0xFF; the other colours leave it 0.
    if (rgb == 0xFFFFFFFFu || rgb == 0xFFFFFFu) {
        std::fill_n(buffer, total, Pixel32{0xFF, 0xFF, 0xFF, 0xFF});
        return true;
    }
    if (rgb == 0) {
        std::fill_n(buffer, total, Pixel32{});
        return true;
    }
    buffer[0] = Pixel32{static_cast<std::uint8_t>(rgb & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
                        static_cast<std::uint8_t>((rgb >> 16) & 0xFF), 0};
    // A row of 5 is filled by copies of 1, 2 and 1 pixels; std::min stops the last one at the
    // row's end.
    for (std::size_t k = 1; k < w; k *= 2)
        std::memcpy(buffer + k, buffer, std::min(k, w - k) * sizeof(Pixel32));
    for (std::size_t rows = 1, h = static_cast<std::size_t>(height); rows < h; rows *= 2)
        std::memcpy(buffer + rows * w, buffer, std::min(rows, h - rows) * w * sizeof(Pixel32));
    return true;
}
