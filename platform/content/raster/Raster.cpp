/*
 * Turns a picture into the dots a laser marks. A QImage is reduced to grey, resampled to the pen's
 * dot pitch, toned and, unless grey is kept, dithered; MakeMarkGrid runs these steps after the
 * grey conversion and adjusts the placement to match. The scan order then says which lines or
 * columns to take and in which direction, DibLine and DibRow deliver their placed dots, and
 * GrayToLevel maps each darkness to power. Sizes are checked as 64-bit values before pixels are
 * allocated, and refusals are thrown as RasterError.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Raster {

namespace {
std::string SizeText(std::int64_t width, std::int64_t height)
{
    return std::to_string(width) + " x " + std::to_string(height) + " dots";
}

void RequireSize(std::int64_t width, std::int64_t height)
{
    const std::string problem = SizeProblem(width, height);
    if (!problem.empty())
        throw RasterError(problem);
}

void RequireImage(const GreyImage& image)
{
    if (image.IsEmpty())
        throw RasterError("the picture is empty");
}

// Toning depends on the grey value alone, so 256 results serve a picture of any size.
std::array<std::uint8_t, 256> ToneTable(const ProcessSettings& settings)
{
    std::array<std::uint8_t, 256> table{};
    for (int g = 0; g < 256; ++g)
        table[std::size_t(g)] = ToneGrey(std::uint8_t(g), settings);
    return table;
}

/// For each destination index: the source indices it covers and the share of each.
struct Span
{
    int first = 0;
    std::vector<float> weights;
};

// Splits each destination cell over the source cells it overlaps, with weights that sum to about
// 1. From 3 to 2 cells, the first covers 0 to 1.5 with weights 0.667 and 0.333 from index 0, the
// second has 0.333 and 0.667 from index 1. When enlarging 2 to 4, each cell takes one source cell
// at weight 1.
std::vector<Span> AreaSpans(int from, int to)
{
    std::vector<Span> spans(static_cast<std::size_t>(to));
    const double scale = double(from) / double(to);
    for (int i = 0; i < to; ++i) {
        const double a = i * scale;
        // Rounding in the product could put the last end slightly past the source, so it is held
        // there.
        const double b = std::min(double(from), (i + 1) * scale);
        Span& s = spans[std::size_t(i)];
        s.first = std::min(from - 1, int(std::floor(a)));
        for (int j = s.first; j < from && j < b; ++j) {
            const double w = std::min(b, double(j + 1)) - std::max(a, double(j));
            // A leading cell without overlap is skipped by moving the start. A later one is stored
            // as zero, since the weights must stay contiguous: weight k belongs to source index
            // first + k.
            if (w > 0.0 || !s.weights.empty())
                s.weights.push_back(float(std::max(0.0, w) / (b - a)));
            else
                ++s.first;
        }
    }
    return spans;
}

// Measures the side itself, not its extent along the job axes, so turning a picture does not
// change its dot count.
double PlacedLength(const VX_Matrix& m, double x, double y)
{
    const VX_Point v = m.ApplyVector(VX_Point(x, y, 0.0));
    return std::hypot(v.x, v.y, v.z);
}

std::int64_t DotsOf(double mm, double dpi)
{
    const double dots = std::round(mm * dpi / 25.4);
    // Not finite or far too large: a count SizeProblem refuses.
    if (!(dots < 1e15))
        return std::int64_t(1e15);
    // A side thinner than half a dot still gets one dot instead of an empty grid.
    return std::max<std::int64_t>(1, std::int64_t(dots));
}
} // namespace

std::string SizeProblem(std::int64_t width, std::int64_t height)
{
    if (width < 1 || height < 1)
        return "the picture is empty (" + SizeText(width, height) + ")";
    if (width > kMaxSide || height > kMaxSide)
        return "the picture is " + SizeText(width, height) + "; a side may be at most " +
               std::to_string(kMaxSide) + " dots";
    // Both sides are at most 32768 by now, so the product cannot overflow. 20000 x 20000 just
    // passes; 32768 x 32768 is refused although each side is allowed.
    if (width * height > kMaxDots)
        return "the picture is " + SizeText(width, height) + "; it may have at most " +
               std::to_string(kMaxDots) + " dots";
    return {};
}

GreyImage::GreyImage(int width, int height, std::uint8_t fill)
{
    RequireSize(width, height);
    m_pixels.assign(std::size_t(width) * std::size_t(height), fill);
    m_width = width;
    m_height = height;
}

GreyImage::GreyImage(int width, int height, std::vector<std::uint8_t> pixels)
{
    RequireSize(width, height);
    // The match matters because Row computes its address from the width without checking the
    // buffer.
    if (pixels.size() != std::size_t(width) * std::size_t(height))
        throw RasterError("the picture holds " + std::to_string(pixels.size()) + " pixels, not " +
                          SizeText(width, height));
    m_pixels = std::move(pixels);
    m_width = width;
    m_height = height;
}

GreyImage GreyFromImage(const QImage& image)
{
    if (image.isNull())
        throw RasterError("the picture is empty");
    RequireSize(image.width(), image.height());
    GreyImage grey(image.width(), image.height());
    if (image.format() == QImage::Format_Grayscale8) {
        // Copied line by line because QImage pads its scan lines to 4 bytes, while the grey rows
        // are packed.
        for (int y = 0; y < image.height(); ++y)
            std::copy_n(image.constScanLine(y), image.width(), grey.Row(y));
        return grey;
    }
    // ARGB32 holds colours not multiplied by alpha, which the blend below relies on; premultiplied
    // values would apply alpha twice.
    const QImage argb =
        image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        std::uint8_t* out = grey.Row(y);
        for (int x = 0; x < argb.width(); ++x) {
            const int alpha = qAlpha(in[x]);
            // White fills what alpha leaves open: opaque pixels keep their luma, fully transparent
            // ones become 255 whatever their colour, and black at alpha 128 gives 127.
            out[x] = std::uint8_t(qGray(in[x]) * alpha / 255 + (255 - alpha));
        }
    }
    return grey;
}

std::uint8_t ToneGrey(std::uint8_t grey, const ProcessSettings& settings)
{
    const int brightness = std::clamp(settings.brightness, -100, 100);
    const int contrast = std::clamp(settings.contrast, -100, 100);
    // 2.55 per step, written so that a half step stays exactly a half.
    double v = std::clamp(grey + brightness * 255.0 / 100.0, 0.0, 255.0);
    // Handled apart because the factor below would divide by zero at 100.
    if (contrast == 100) {
        v = v < 128.0 ? 0.0 : 255.0;
    } else {
        // The slope turns about 128: contrast 50 doubles the distance, so 150 becomes 172, while
        // -50 halves it and -100 maps every grey to 128.
        const double factor = contrast <= 0 ? (100.0 + contrast) / 100.0 : 100.0 / (100.0 - contrast);
        v = std::clamp(128.0 + (v - 128.0) * factor, 0.0, 255.0);
    }
    const auto toned = std::uint8_t(std::lround(v));
    return settings.invert ? std::uint8_t(255 - toned) : toned;
}

// A first dot of grey 100 becomes 0 and leaves an error of 100: 43.75 goes to the next dot, and
// 18.75, 31.25 and 6.25 go below, behind, under and ahead of it.
void Dither(GreyImage& image)
{
    const int w = image.Width();
    // Errors reaching this line and the next, one spare cell at each end for what falls off.
    std::vector<float> hereStore(std::size_t(w) + 2, 0.0f), belowStore(std::size_t(w) + 2, 0.0f);
    for (int y = 0; y < image.Height(); ++y) {
        std::uint8_t* row = image.Row(y);
        // Skipping the spare cell makes the indices -1 and w valid, so the edge dots need no
        // special case.
        float* here = hereStore.data() + 1;
        float* below = belowStore.data() + 1;
        // Alternate lines run the other way, which avoids the slanted patterns of a fixed
        // direction. The weights use x - step and x + step, so they mirror along with it.
        const int step = y % 2 == 0 ? 1 : -1;
        // The share for the next dot on the line stays in a register: it is on the critical path.
        float carry = 0.0f;
        for (int k = 0, x = step > 0 ? 0 : w - 1; k < w; ++k, x += step) {
            const float v = float(row[x]) + here[x] + carry;
            const float out = v >= 128.0f ? 255.0f : 0.0f;
            const float e = v - out;
            row[x] = std::uint8_t(out);
            carry = e * (7.0f / 16.0f);
            below[x - step] += e * (3.0f / 16.0f);
            below[x] += e * (5.0f / 16.0f);
            below[x + step] += e * (1.0f / 16.0f);
        }
        // The errors collected below become those of the next line; the other buffer must be
        // cleared, or used errors would be added again.
        std::swap(hereStore, belowStore);
        std::fill(belowStore.begin(), belowStore.end(), 0.0f);
    }
}

GreyImage ProcessImage(const GreyImage& source, const ProcessSettings& settings)
{
    RequireImage(source);
    const std::array<std::uint8_t, 256> table = ToneTable(settings);
    std::vector<std::uint8_t> pixels(source.Pixels().size());
    std::transform(source.Pixels().begin(), source.Pixels().end(), pixels.begin(),
                   [&](std::uint8_t g) { return table[g]; });
    GreyImage out(source.Width(), source.Height(), std::move(pixels));
    // Dithering comes after toning because it leaves only 0 and 255, on which brightness and
    // contrast could no longer shape the greys.
    if (!settings.keepGrey)
        Dither(out);
    return out;
}

// Works in two passes, which area weights allow: the source lines covered by an output line are
// summed per source column, then those sums are weighted across. The cost per dot grows with the
// two span lengths added, not multiplied.
GreyImage Resample(const GreyImage& source, int width, int height)
{
    RequireImage(source);
    RequireSize(width, height);
    if (width == source.Width() && height == source.Height())
        return source;
    const std::vector<Span> columns = AreaSpans(source.Width(), width);
    const std::vector<Span> lines = AreaSpans(source.Height(), height);
    GreyImage out(width, height);
    // As wide as the source, since the columns are reduced only in the second pass.
    std::vector<float> sum(std::size_t(source.Width()));
    for (int y = 0; y < height; ++y) {
        const Span& ly = lines[std::size_t(y)];
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (std::size_t k = 0; k < ly.weights.size(); ++k) {
            const std::uint8_t* in = source.Row(ly.first + int(k));
            const float w = ly.weights[k];
            for (int x = 0; x < source.Width(); ++x)
                sum[std::size_t(x)] += w * float(in[x]);
        }
        std::uint8_t* row = out.Row(y);
        for (int x = 0; x < width; ++x) {
            const Span& cx = columns[std::size_t(x)];
            float v = 0.0f;
            for (std::size_t k = 0; k < cx.weights.size(); ++k)
                v += cx.weights[k] * sum[std::size_t(cx.first) + k];
            // The float weights may sum to slightly more than 1, so a white area could round past
            // 255 without the clamp.
            row[x] = std::uint8_t(std::clamp(std::lround(v), 0L, 255L));
        }
    }
    return out;
}

// Each side is measured on its own, so uneven scaling gives each axis its own count. A side of 100
// dots at 0.254 mm, placed unscaled, is 25.4 mm and gets 600 dots at 600 dpi.
std::array<std::int64_t, 2> GridSize(int width, int height, const Placement& placement, double dpi)
{
    return {DotsOf(PlacedLength(placement.matrix, width * placement.mmPerDot, 0.0), dpi),
            DotsOf(PlacedLength(placement.matrix, 0.0, height * placement.mmPerDot), dpi)};
}

MarkGrid MakeMarkGrid(const GreyImage& source, const ProcessSettings& settings, const Placement& placement,
                      double dpi)
{
    RequireImage(source);
    // Written as a negation so that NaN is refused too.
    if (!(dpi > 0.0) || !std::isfinite(dpi))
        throw RasterError("the resolution " + std::to_string(dpi) + " dpi is not valid");
    const auto [gw, gh] = GridSize(source.Width(), source.Height(), placement, dpi);
    // The counts are still 64-bit here; this check is what makes the narrowing to int below
    // lossless.
    const std::string problem = SizeProblem(gw, gh);
    if (!problem.empty())
        throw RasterError("the marking grid is too large: " + problem);
    MarkGrid grid;
    grid.image = ProcessImage(Resample(source, int(gw), int(gh)), settings);
    // The pitch is exact but the count is rounded, so the scales below take up the difference. A
    // 10 mm side at 300 dpi gets 118 dots, which span 9.991 mm, and is stretched by about 1.0009.
    // If the matrix doubles the size, the grid has 236 dots and the scale is about 0.5.
    grid.placement.mmPerDot = 25.4 / dpi;
    // The grid covers the same local frame: its dots are stretched back onto the picture's.
    const double sx = source.Width() * placement.mmPerDot / (double(gw) * grid.placement.mmPerDot);
    const double sy = source.Height() * placement.mmPerDot / (double(gh) * grid.placement.mmPerDot);
    grid.placement.matrix = placement.matrix * VX_Matrix::Scaling(VX_Point(0.0, 0.0, 0.0), sx, sy, 1.0);
    return grid;
}

// Column and line must lie inside the image, since At does not check them. The darkness is the
// grey reversed: white 255 gives 0.
Dot DibDot(const GreyImage& image, const Placement& placement, int column, int line)
{
    const VX_Point p = placement.matrix.Apply(
        VX_Point((column + 0.5) * placement.mmPerDot, -(line + 0.5) * placement.mmPerDot, 0.0));
    return {p.x, p.y, 255 - int(image.At(column, line))};
}

void DibLine(const GreyImage& image, const Placement& placement, int line, std::vector<Dot>& out)
{
    if (line < 0 || line >= image.Height()) {
        out.clear();
        return;
    }
    // Resizing keeps the capacity, so rows of equal length allocate only once. Every dot is then
    // overwritten.
    out.resize(std::size_t(image.Width()));
    Dot* dot = out.data();
    const std::uint8_t* grey = image.Row(line);
    // The same expressions as DibDot, with what is fixed along the line taken out.
    const double y = -(line + 0.5) * placement.mmPerDot;
    for (int j = 0; j < image.Width(); ++j) {
        const VX_Point p = placement.matrix.Apply(VX_Point((j + 0.5) * placement.mmPerDot, y, 0.0));
        dot[j] = {p.x, p.y, 255 - int(grey[j])};
    }
}

// The counterpart of DibLine for a column, with x fixed and y running down. A column outside the
// image gives an empty row, not an error.
void DibRow(const GreyImage& image, const Placement& placement, int column, std::vector<Dot>& out)
{
    if (column < 0 || column >= image.Width()) {
        out.clear();
        return;
    }
    out.resize(std::size_t(image.Height()));
    Dot* dot = out.data();
    const double x = (column + 0.5) * placement.mmPerDot;
    for (int i = 0; i < image.Height(); ++i) {
        const VX_Point p = placement.matrix.Apply(VX_Point(x, -(i + 0.5) * placement.mmPerDot, 0.0));
        dot[i] = {p.x, p.y, 255 - int(image.Row(i)[column])};
    }
}

// With 3 lines, mode 7 yields indices 2, 1, 0 with the middle one reversed. Reversal follows the
// step number, not the index, so the first step always runs forward in the alternating modes.
std::vector<ScanStep> ScanOrder(int mode, int width, int height)
{
    const bool byColumns = mode == 2 || mode == 3 || mode == 4 || mode == 5;
    const bool backwards = mode == 5 || mode == 7;
    const bool alternating = mode >= 4 && mode <= 7;
    // A negative size would become a huge reserve once converted to unsigned; it gives no steps
    // instead.
    const int count = std::max(0, byColumns ? width : height);
    std::vector<ScanStep> steps;
    steps.reserve(std::size_t(count));
    for (int k = 0; k < count; ++k)
        steps.push_back({byColumns, backwards ? count - 1 - k : k,
                         alternating ? (k % 2) != 0 : (mode == 1 || mode == 3), alternating});
    return steps;
}

VX_Point WorkPoint(int mode, int dotNum, double dpi)
{
    // Dots to millimetres: 3 dots at 300 dpi are 0.254 mm. The resolution must not be zero.
    const double d = dotNum * 25.4 / dpi;
    switch (mode) {
    case 4:
        return VX_Point(0.0, d, 0.0);
    case 5:
        return VX_Point(0.0, -d, 0.0);
    case 6:
        return VX_Point(d, 0.0, 0.0);
    case 7:
        return VX_Point(-d, 0.0, 0.0);
    default:
        return VX_Point(0.0, 0.0, 0.0);
    }
}

PowerGrayLevels DefaultPowerGrayLevels()
{
    PowerGrayLevels levels{};
    // The conversion cuts off the half, so entry 5 is 127, not 128; entry 10 is exactly 255.
    for (int i = 0; i < 11; ++i)
        levels[std::size_t(i)] = std::uint8_t(i * 25.5);
    return levels;
}

// The first and last entries also act as limits on the darkness itself: below entry 0 gives no
// power, from entry 10 up gives full power. In between, the darkness picks its place among the
// entries. With the default table 128 lies at 5.02, between 127 and 153, and gives 127.
int GrayToLevel(int gray, const PowerGrayLevels& levels)
{
    const auto level = [&](int k) { return int(levels[std::size_t(k)]); };
    if (gray < level(0))
        return 0;
    if (gray >= level(10))
        return 255;
    const double p = gray * 10.0 / 255.0;
    // Stopping at 9 keeps k + 1 inside the eleven entries.
    const int k = std::clamp(static_cast<int>(p), 0, 9);
    const double f = p - k;
    return std::clamp(static_cast<int>(level(k) + f * (level(k + 1) - level(k))), 0, 255);
}

} // namespace Raster
