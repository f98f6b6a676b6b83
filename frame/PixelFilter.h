#pragma once
// Base of the tool-bar image filters: 32-bit pixels, rows top-down, bytes blue, green, red and
// a fourth byte. A filter may carry a mask colour whose pixels it leaves exactly as they are,
// so the image lists can still treat that colour as transparent. The base copies its input.
// Plain values, any thread.

#include <cstdint>
#include <utility>

/// One pixel as stored: blue, green, red, fourth byte.
struct Pixel32
{
    std::uint8_t blue = 0, green = 0, red = 0, reserved = 0;
};

class CPixelFilter
{
public:
    virtual ~CPixelFilter() = default;
    /// The output size for an input of this size.
    virtual std::pair<int, int> GetOutputSize(int width, int height) const { return {width, height}; }
    virtual bool Apply(const Pixel32* src, int width, int height, Pixel32* dst, int outWidth, int outHeight);

    void SetMaskColor(int red, int green, int blue);
    bool IsMaskColor(const Pixel32& p) const
    {
        return m_masked && p.red == m_maskRed && p.green == m_maskGreen && p.blue == m_maskBlue;
    }

private:
    bool m_masked = false;
    int m_maskRed = 0, m_maskGreen = 0, m_maskBlue = 0;
};

/// Fills width x height pixels with the colour (0xRRGGBB; -1 counts as white) by doubling
/// block copies. False only for a null buffer.
bool FillPixels(Pixel32* buffer, int width, int height, std::uint32_t rgb);
