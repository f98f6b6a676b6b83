#pragma once
// One colour held as red, green and blue bytes and as hue (degrees), saturation and luminance
// (0 to 1) in the hexcone model, converting lazily in whichever direction is asked for. Used
// by the tool-bar image filters; a plain value, any thread.

#include <cstdint>

class CColorHLS
{
public:
    void SetRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    void SetLuminance(float luminance);
    float GetLuminance();
    float GetHue();
    float GetSaturation();
    std::uint8_t GetRed();
    std::uint8_t GetGreen();
    std::uint8_t GetBlue();

private:
    void toHLS();
    void toRGB();
    float channel(float hue) const;

    std::uint8_t m_red = 0, m_green = 0, m_blue = 0;
    float m_hue = 0.0f, m_saturation = 0.0f, m_luminance = 0.0f;
    float m_m1 = 0.0f, m_m2 = 0.0f;
    bool m_rgbValid = true;
    bool m_hlsValid = false;
};
