#pragma once
// Moves the luminance of every pixel but the mask colour by a step (negative darkens),
// keeping it within 0 and 1; hue and saturation stay.

#include "PixelFilter.h"

class CLightenPixelFilter : public CPixelFilter
{
public:
    explicit CLightenPixelFilter(float step) : m_step(step) {}
    bool Apply(const Pixel32* src, int width, int height, Pixel32* dst, int outWidth, int outHeight) override;

private:
    float m_step;
};
