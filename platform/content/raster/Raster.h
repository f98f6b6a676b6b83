#pragma once
// Bitmap processing and mark rows as stateless functions of grey images: grey from a picture,
// brightness, contrast, inversion and dithering, resampling to the marking grid of a pen's DPI,
// the scan order of a mode, the dots of one row or column placed in the job, and the mapping of
// darkness to a power level. Any thread; nothing here keeps state between calls.

#include <VX_Matrix.h>
#include <VX_Point.h>

#include <QImage>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Raster {

/// Larger pictures are not bitmaps of a marking job: refused before anything is allocated.
inline constexpr int kMaxSide = 32768;
inline constexpr std::int64_t kMaxDots = 400'000'000;

/// A size, a file or a grid this library cannot take; the text says why.
class RasterError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Why a width × height picture is refused (empty or too large), or "" when it is fine.
std::string SizeProblem(std::int64_t width, std::int64_t height);

/// An 8-bit grey picture, rows top to bottom, 0 black ... 255 white. A default-constructed
/// image is empty; every other one holds between 1 and kMaxDots pixels.
class GreyImage
{
public:
    GreyImage() = default;
    /// Throws RasterError for a size SizeProblem refuses.
    GreyImage(int width, int height, std::uint8_t fill = 255);
    /// Takes the pixels row by row; their number must be width × height.
    GreyImage(int width, int height, std::vector<std::uint8_t> pixels);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_pixels.empty(); }
    std::uint8_t At(int x, int y) const { return Row(y)[x]; }
    const std::uint8_t* Row(int y) const { return m_pixels.data() + std::size_t(y) * std::size_t(m_width); }
    std::uint8_t* Row(int y) { return m_pixels.data() + std::size_t(y) * std::size_t(m_width); }
    const std::vector<std::uint8_t>& Pixels() const { return m_pixels; }

    bool operator==(const GreyImage&) const = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};

/// The luma of each pixel over white by its alpha (qGray, integer arithmetic). Throws
/// RasterError for a null or oversized picture.
GreyImage GreyFromImage(const QImage& image);

/// The settings of the bitmap page that change the picture.
struct ProcessSettings
{
    int brightness = 0;    ///< -100 ... 100, adds 2.55 per step
    int contrast = 0;      ///< -100 ... 100; 100 is a threshold at 128
    bool invert = false;   ///< 255 - grey, after brightness and contrast
    bool keepGrey = false; ///< grey levels kept; otherwise error diffusion to black and white
};

/// Brightness, contrast and inversion of one grey value (settings outside -100 ... 100 are
/// taken at the nearest end).
std::uint8_t ToneGrey(std::uint8_t grey, const ProcessSettings& settings);
/// Serpentine Floyd-Steinberg error diffusion to 0 and 255 (threshold 128), in place.
void Dither(GreyImage& image);
/// The picture that is shown and marked: tone, then dithering unless grey is kept.
GreyImage ProcessImage(const GreyImage& source, const ProcessSettings& settings);

/// Area-weighted resampling to width × height (a copy when the size is the same). Throws
/// RasterError for an empty source or a refused size.
GreyImage Resample(const GreyImage& source, int width, int height);

/// Where a picture lies in the job: dot (column, line) has its centre at
/// matrix((column + 0.5) × mmPerDot, -(line + 0.5) × mmPerDot), so the top-left corner is at
/// the local origin and lines run down the local y axis.
struct Placement
{
    VX_Matrix matrix;
    double mmPerDot = 25.4 / 300.0;
};

/// A picture resampled to the dots of a pen's DPI over the same placed area.
struct MarkGrid
{
    GreyImage image;
    Placement placement;
};

/// Dots of the grid for a width × height picture placed by `placement` and marked at `dpi`:
/// the lengths of the placed sides in mm × dpi / 25.4, rounded, at least 1, so the dots keep
/// the pen's pitch along both of the bitmap's own axes (leaned ones too). Not checked.
std::array<std::int64_t, 2> GridSize(int width, int height, const Placement& placement, double dpi);
/// Resamples to the grid of `dpi` and processes it there, so dithering is at the dots marked.
/// Throws RasterError for an empty source, a dpi not above 0 or a refused grid size.
MarkGrid MakeMarkGrid(const GreyImage& source, const ProcessSettings& settings, const Placement& placement,
                      double dpi);

/// One dot to mark: its centre in the job and its darkness (0 white ... 255 black).
struct Dot
{
    double x = 0.0, y = 0.0;
    int gray = 0;
};

Dot DibDot(const GreyImage& image, const Placement& placement, int column, int line);
/// The dots of one line (left to right) or one column (top to bottom) into `out`, whose
/// storage the caller reuses from row to row.
void DibLine(const GreyImage& image, const Placement& placement, int line, std::vector<Dot>& out);
void DibRow(const GreyImage& image, const Placement& placement, int column, std::vector<Dot>& out);

/// One line or column of a scan order, in marking order.
struct ScanStep
{
    bool byColumns = false; ///< a column (DibRow) rather than a line (DibLine)
    int index = 0;
    bool reverse = false; ///< sent from its last dot to its first
    bool shift = false;   ///< a reversed step is moved by the work point

    bool operator==(const ScanStep&) const = default;
};

/// Scan orders 0 ... 7: lines forward, lines reversed, columns forward, columns reversed, then
/// back and forth over columns (4 from the first, 5 from the last) and over lines (6 from the
/// first, 7 from the last). Other values scan as 0.
std::vector<ScanStep> ScanOrder(int mode, int width, int height);
/// The shift of reversed back-and-forth rows: dotNum dots of `dpi` across the rows, in job
/// axes (mode 4 +y, 5 -y, 6 +x, 7 -x; none for the others).
VX_Point WorkPoint(int mode, int dotNum, double dpi);

/// The grey column of the energy-grey table: level k stands for grey k × 25.5.
using PowerGrayLevels = std::array<std::uint8_t, 11>;
/// 0, 25, 51, ... 255.
PowerGrayLevels DefaultPowerGrayLevels();
/// Power level 0 ... 255 of a darkness, interpolated in the table. A table that decreases still
/// gives a level in 0 ... 255.
int GrayToLevel(int gray, const PowerGrayLevels& levels);
/// Lasers without grey power mark a dot only when its darkness is above entry 5.
inline bool DotIsMarked(int gray, const PowerGrayLevels& levels)
{
    return gray > int(levels[5]);
}

} // namespace Raster
