#pragma once
// Turns every pixel but the mask colour into grey (3 red + 6 green + blue) / 10.

#include "PixelFilter.h"

class CGrayPixelFilter : public CPixelFilter
{
public:
    bool Apply(const Pixel32* src, int width, int height, Pixel32* dst, int outWidth, int outHeight) override;
};
