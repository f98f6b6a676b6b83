/*
 * Copies mask-coloured pixels whole and greys the rest; the weights add up to 10, so (200, 100,
 * 50) gives 1250 / 10 = 125.
 */
#include "GrayPixelFilter.h"

bool CGrayPixelFilter::Apply(const Pixel32* src, int width, int height, Pixel32* dst, int, int)
{
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < n; ++i) {
        if (IsMaskColor(src[i])) {
            dst[i] = src[i];
            continue;
        }
        const auto g = static_cast<std::uint8_t>((3 * src[i].red + 6 * src[i].green + src[i].blue) / 10);
        dst[i] = Pixel32{g, g, g, 0};
    }
    return true;
}
