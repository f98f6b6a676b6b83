/*
 * Keeps one colour both as RGB bytes and as hue, luminance and saturation, converting only when a
 * getter needs the form that is out of date. Each setter marks the other form stale; toHLS and
 * toRGB bring it up to date and return at once if it already is. Hue is in degrees, the other two
 * are fractions.
 */
#include "ColorHLS.h"

#include <algorithm>

void CColorHLS::SetRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    m_red = red;
    m_green = green;
    m_blue = blue;
    m_rgbValid = true;
    m_hlsValid = false;
}

// Hue and saturation must be derived from the current RGB before it is marked stale; otherwise the
// new luminance would be combined with those of an earlier colour.
void CColorHLS::SetLuminance(float luminance)
{
    toHLS();
    m_luminance = luminance;
    m_rgbValid = false;
}

float CColorHLS::GetLuminance()
{
    toHLS();
    return m_luminance;
}

float CColorHLS::GetHue()
{
    toHLS();
    return m_hue;
}

float CColorHLS::GetSaturation()
{
    toHLS();
    return m_saturation;
}

std::uint8_t CColorHLS::GetRed()
{
    toRGB();
    return m_red;
}

std::uint8_t CColorHLS::GetGreen()
{
    toRGB();
    return m_green;
}

std::uint8_t CColorHLS::GetBlue()
{
    toRGB();
    return m_blue;
}

void CColorHLS::toHLS()
{
    if (m_hlsValid)
        return;
    const int mx = std::max({m_red, m_green, m_blue});
    const int mn = std::min({m_red, m_green, m_blue});
    m_luminance = static_cast<float>(mx + mn) / 510.0f;
    // Greys have no hue, and this branch also avoids dividing by a zero difference.
    if (mx == mn) {
        m_saturation = 0.0f;
        m_hue = 0.0f;
    } else {
        const float d = static_cast<float>(mx - mn);
        m_saturation =
            m_luminance <= 0.5f ? d / static_cast<float>(mx + mn) : d / static_cast<float>(510 - mx - mn);
        const float rc = static_cast<float>(mx - m_red) / d;
        const float gc = static_cast<float>(mx - m_green) / d;
        const float bc = static_cast<float>(mx - m_blue) / d;
        // With a shared maximum the last of red, green, blue that holds it decides.
        if (m_blue == mx)
            m_hue = (gc - rc + 4.0f) * 60.0f;
        else if (m_green == mx)
            m_hue = (rc - bc + 2.0f) * 60.0f;
        else
            m_hue = (bc - gc + 6.0f) * 60.0f;
        // Red as maximum gives 300 to 420 degrees: (255, 128, 0) yields about 390 and wraps to 30.
        // Pure red stays at 360, which channel handles like 0.
        if (m_hue > 360.0f)
            m_hue -= 360.0f;
    }
    m_hlsValid = true;
}

// Reads m_m1 and m_m2, so toRGB must set them first. The result rises over 0 to 60 degrees, holds
// until 180 and falls until 240. Callers pass at most 120 degrees beyond the circle, so one wrap
// is enough.
float CColorHLS::channel(float hue) const
{
    if (hue > 360.0f)
        hue -= 360.0f;
    else if (hue < 0.0f)
        hue += 360.0f;
    float v = m_m1;
    if (hue < 60.0f)
        v = m_m1 + (m_m2 - m_m1) * hue / 60.0f;
    else if (hue < 180.0f)
        v = m_m2;
    else if (hue < 240.0f)
        v = m_m1 + (m_m2 - m_m1) * (240.0f - hue) / 60.0f;
    return v * 255.0f;
}

void CColorHLS::toRGB()
{
    if (m_rgbValid)
        return;
    // The fraction is dropped, not rounded: a grey of luminance 0.5 gives 127.5 and so 127. The
    // clamp keeps a luminance outside 0 to 1 from wrapping round in the byte.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(static_cast<int>(v), 0, 255)); };
    if (m_saturation == 0.0f) {
        m_red = m_green = m_blue = byte(m_luminance * 255.0f);
    } else {
        m_m2 = m_luminance <= 0.5f ? m_luminance * (1.0f + m_saturation)
                                   : m_luminance + m_saturation - m_luminance * m_saturation;
        m_m1 = 2.0f * m_luminance - m_m2;
        m_red = byte(channel(m_hue + 120.0f));
        m_green = byte(channel(m_hue));
        m_blue = byte(channel(m_hue - 120.0f));
    }
    m_rgbValid = true;
}
