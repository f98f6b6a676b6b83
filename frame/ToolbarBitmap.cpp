/*
 * Copies the held image into a flat pixel buffer, runs a list of filters over it in order and
 * stores the outcome as the new image. One buffer is read and the other written; between two
 * filters the written one is copied back to be read. The held image is replaced only after the
 * last filter has succeeded. The two ready-made looks just set up their filters and end in
 * ApplyPixelFilters.
 */
#include "ToolbarBitmap.h"

#include "GrayPixelFilter.h"
#include "LightenPixelFilter.h"
#include "PixelFilterChain.h"

#include <algorithm>
#include <cstring>

namespace {

void Mask(CPixelFilter& f, std::uint32_t rgb)
{
    f.SetMaskColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                   static_cast<int>(rgb & 0xFF));
}

} // namespace

void CToolbarBitmap::Attach(const QImage& image)
{
    // Converting here lets the other methods read each row as 32-bit QRgb values, whatever format
    // came in.
    m_image = image.convertToFormat(QImage::Format_RGB32);
}

std::vector<Pixel32> CToolbarBitmap::GetBitmapBits32() const
{
    std::vector<Pixel32> out;
    if (m_image.isNull())
        return out;
    const int w = m_image.width();
    out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(m_image.height()));
    for (int y = 0; y < m_image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            Pixel32& p =
                out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
            p.blue = static_cast<std::uint8_t>(qBlue(row[x]));
            p.green = static_cast<std::uint8_t>(qGreen(row[x]));
            p.red = static_cast<std::uint8_t>(qRed(row[x]));
            p.reserved = 0;
        }
    }
    return out;
}

bool CToolbarBitmap::ApplyPixelFilters(const CPixelFilterChain& chain)
{
    if (m_image.isNull())
        return false;
    if (chain.IsEmpty())
        return true;
    int maxW = m_image.width(), maxH = m_image.height();
    // A first pass over the sizes alone finds the largest width and the largest height separately,
    // so both buffers can hold each stage: 16x10 followed by 10x16 gives 16x16.
    for (int w = maxW, h = maxH; CPixelFilter * f : chain.Filters()) {
        std::tie(w, h) = f->GetOutputSize(w, h);
        maxW = std::max(maxW, w);
        maxH = std::max(maxH, h);
    }
    std::vector<Pixel32> input = GetBitmapBits32();
    const std::size_t capacity = static_cast<std::size_t>(maxW) * static_cast<std::size_t>(maxH);
    // The image's pixels stay packed at the front, at the image's own width and not at maxW.
    input.resize(capacity);
    std::vector<Pixel32> output(capacity);
    FillPixels(output.data(), maxW, maxH, m_background);

    int w = m_image.width(), h = m_image.height();
    bool first = true;
    for (CPixelFilter* f : chain.Filters()) {
        if (!first) {
            // Rows are packed at the current width, so the first w * h pixels are the whole
            // picture. The refill then wipes the earlier result, which would otherwise show
            // wherever the next filter writes nothing.
            std::copy_n(output.data(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
                        input.data());
            FillPixels(output.data(), maxW, maxH, m_background);
        }
        first = false;
        const auto [ow, oh] = f->GetOutputSize(w, h);
        if (!f->Apply(input.data(), w, h, output.data(), ow, oh))
            return false;
        w = ow;
        h = oh;
    }

    QImage result(w, h, QImage::Format_RGB32);
    if (result.isNull())
        return false;
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const Pixel32& p = output[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                      static_cast<std::size_t>(x)];
            row[x] = qRgb(p.red, p.green, p.blue);
        }
    }
    m_image = result;
    return true;
}

bool CToolbarBitmap::MakeDisabledImageChain(std::uint32_t maskRgb)
{
    CGrayPixelFilter gray;
    CLightenPixelFilter lighten(0.08f);
    Mask(gray, maskRgb);
    Mask(lighten, maskRgb);
    CPixelFilterChain chain;
    // The chain is given addresses, so the filters must outlive it; one lighten object serves for
    // all three passes.
    chain.Add(&gray);
    chain.Add(&lighten);
    chain.Add(&lighten);
    chain.Add(&lighten);
    return ApplyPixelFilters(chain);
}

bool CToolbarBitmap::MakeNormalImageChain(std::uint32_t maskRgb)
{
    CLightenPixelFilter lighten(0.04f);
    Mask(lighten, maskRgb);
    CPixelFilterChain chain;
    chain.Add(&lighten);
    chain.Add(&lighten);
    return ApplyPixelFilters(chain);
}
