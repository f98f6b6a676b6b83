/*
 * Takes each pixel through one reused CColorHLS: set the bytes, read the luminance, store the
 * stepped value, read the bytes back. Mask-coloured pixels are copied whole.
 */
#include "LightenPixelFilter.h"

#include "ColorHLS.h"

bool CLightenPixelFilter::Apply(const Pixel32* src, int width, int height, Pixel32* dst, int, int)
{
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    CColorHLS c;
    for (std::size_t i = 0; i < n; ++i) {
        if (IsMaskColor(src[i])) {
            dst[i] = src[i];
            continue;
        }
        c.SetRGB(src[i].red, src[i].green, src[i].blue);
        const float l = c.GetLuminance();
        // With a step of 0.25 a luminance of 0.9 stops at 1.0; a zero step sets nothing.
        if (m_step > 0.0f && l < 1.0f)
            c.SetLuminance(l + m_step > 1.0f ? 1.0f : l + m_step);
        else if (m_step < 0.0f && l > 0.0f)
            c.SetLuminance(l + m_step < 0.0f ? 0.0f : l + m_step);
        // The fourth byte of the output keeps what the buffer was filled with.
        dst[i].red = c.GetRed();
        dst[i].green = c.GetGreen();
        dst[i].blue = c.GetBlue();
    }
    return true;
}
