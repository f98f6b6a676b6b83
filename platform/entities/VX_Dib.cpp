/*
 * Keeps a bitmap's pixels and settings, and derives from them a display picture, a frame in
 * millimetres, cut-out pieces and the file records. New pixels pass through Normalised, and
 * changes to the picture or to a setting that affects its look end in RebuildDisplay, so painting
 * only has to stretch a ready image. For cutting, CalcRectByVX_Rect turns a job rectangle into a
 * pixel rectangle, which CopyRect or CopyPiece can then take out. SaveText and ReadTextField
 * mirror each other field by field.
 */
#include "VX_Dib.h"

#include "VX_ObjectFields.h"

#include <CVXZoom.h>
#include <Raster.h>

#include <QByteArray>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <tuple>

#include <cstring>

using namespace VX_ObjectFields;

namespace {
// Larger pictures are damage, not a bitmap of a marking job.
constexpr int kMaxSide = 1 << 15;

// Leaves just two layouts, one byte or four bytes a pixel, which SaveText counts on when it works
// out the row size. Grey pictures with an alpha channel become ARGB so that the alpha is kept.
QImage Normalised(const QImage& image)
{
    if (image.isNull())
        return {};
    if (image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_ARGB32)
        return image;
    return image.convertToFormat(image.isGrayscale() && !image.hasAlphaChannel() ? QImage::Format_Grayscale8
                                                                                 : QImage::Format_ARGB32);
}
} // namespace

tagPowerGray tagPowerGray::Default()
{
    tagPowerGray t;
    for (int i = 0; i < 11; ++i) {
        t.m_entries[static_cast<std::size_t>(i)].m_energy = static_cast<float>(i * 10.0);
        // The cast cuts off the fraction: row 1 gives 25.5 and so 25, row 3 gives 76.5 and so 76,
        // row 10 gives 255.
        t.m_entries[static_cast<std::size_t>(i)].m_gray = static_cast<std::uint8_t>(i * 25.5);
    }
    return t;
}

VX_Dib::VX_Dib()
{
    CalculateBorder();
}

void VX_Dib::Attach(const QImage& image)
{
    // The pixels must be in place first, because the display copy and the frame are both worked
    // out from m_image.
    m_image = Normalised(image);
    RebuildDisplay();
    CalculateBorder();
}

void VX_Dib::SetBrightness(int v)
{
    m_brightness = v;
    RebuildDisplay();
}

void VX_Dib::SetContrast(int v)
{
    m_contrast = v;
    RebuildDisplay();
}

void VX_Dib::SetShowGray(int v)
{
    m_showGray = v;
    RebuildDisplay();
}

void VX_Dib::SetShowReverse(int v)
{
    m_showInvert = v;
    RebuildDisplay();
}

// The same processing the engine applies to its marking grid, on a copy small enough to paint.
void VX_Dib::RebuildDisplay()
{
    // Cleared first, so that each early return and a refused picture leave no stale display, and
    // DrawWithOffset then falls back to the base class drawing.
    m_display = QImage();
    if (m_image.isNull())
        return;
    try {
        Raster::GreyImage grey = Raster::GreyFromImage(m_image);
        const int side = std::max(grey.Width(), grey.Height());
        if (side > kMaxDisplaySide) {
            // Shrinks both sides by one factor: 4096 x 1024 gives 0.5 and so 2048 x 512. The lower
            // limit of 1 keeps a very thin picture from losing its short side: 10000 x 1 would
            // otherwise get a height of 0.
            const double f = double(kMaxDisplaySide) / side;
            grey = Raster::Resample(grey, std::max(1, int(grey.Width() * f)),
                                    std::max(1, int(grey.Height() * f)));
        }
        const Raster::ProcessSettings settings{m_brightness, m_contrast, m_showInvert != 0, m_showGray != 0};
        const Raster::GreyImage shown = Raster::ProcessImage(grey, settings);
        QImage display(shown.Width(), shown.Height(), QImage::Format_Grayscale8);
        if (display.isNull())
            return;
        // Copied row by row because QImage pads its scan lines to four bytes, so the rows need not
        // follow each other without a gap.
        for (int y = 0; y < shown.Height(); ++y)
            std::memcpy(display.scanLine(y), shown.Row(y), std::size_t(shown.Width()));
        m_display = std::move(display);
    } catch (const Raster::RasterError&) {
        // A picture the raster functions refuse is shown as its frame.
    }
}

void VX_Dib::DrawWithOffset(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, double dx,
                            double dy, double dz, int mode) const
{
    if (!dc || m_display.isNull() || VX_IsXorDrawMode(mode)) {
        VX_PlacedEntity::DrawWithOffset(dc, zoom, layers, dx, dy, dz, mode);
        return;
    }
    const VX_Rect frame = GetLocalFrame();
    const VX_Point offset(dx, dy, dz);
    const auto screen = [&](double x, double y) {
        const VX_Point p = GetPlacement().Apply(VX_Point(x, y, 0.0));
        return zoom.WPtoLPF_3D(VX_Point(p.x + offset.x, p.y + offset.y, p.z + offset.z));
    };
    // Three corners fix the whole mapping: p0 is the top left, px the top right and py the bottom
    // left. The transform sends pixel (0, 0) to p0, (w, 0) to px and (0, h) to py, so turning,
    // mirroring and leaning in the placement carry over to the picture.
    const QPointF p0 = screen(frame.xmin, frame.ymax);
    const QPointF px = screen(frame.xmax, frame.ymax);
    const QPointF py = screen(frame.xmin, frame.ymin);
    const double w = m_display.width(), h = m_display.height();
    const QTransform t((px.x() - p0.x()) / w, (px.y() - p0.y()) / w, (py.x() - p0.x()) / h,
                       (py.y() - p0.y()) / h, p0.x(), p0.y());
    dc->save();
    // Combined with the painter's own transform instead of replacing it.
    dc->setTransform(t, true);
    dc->drawImage(QPointF(0.0, 0.0), m_display);
    dc->restore();
}

void VX_Dib::SetDPI(double dpi)
{
    // Written as a negated test so that NaN is refused as well; the resolution is a divisor
    // wherever millimetres are computed.
    if (!(dpi > 0.0))
        return;
    m_dpi = dpi;
    CalculateBorder();
}

VX_Rect VX_Dib::GetLocalFrame() const
{
    // At 300 dots per inch a pixel is about 0.0847 mm, so 600 columns span 50.8 mm. Rows run
    // downwards, hence the negative ymin.
    const double mmPerDot = 25.4 / m_dpi;
    return VX_Rect(0.0, m_image.width() * mmPerDot, -m_image.height() * mmPerDot, 0.0);
}

namespace {
/// Indices i in [0, count) whose centre origin + (i + 0.5) * step lies in [lo, hi) (hi too
/// when owned); step may be negative. First and one past the last.
std::pair<int, int> CentresIn(double origin, double step, int count, double lo, double hi, bool ownsHi)
{
    if (count <= 0 || step == 0.0 || !(lo <= hi))
        return {0, 0};
    const auto inside = [&](int i) {
        const double c = origin + (i + 0.5) * step;
        // The half-open range gives a centre lying exactly on a shared edge to the tile that
        // starts there; the last tile can claim its far edge with ownsHi.
        return c >= lo && (c < hi || (ownsHi && c == hi));
    };
    // The range from the arithmetic, then nudged by the exact test at both ends.
    double a = (lo - origin) / step - 0.5, b = (hi - origin) / step - 0.5;
    // A negative step, as for rows, makes the index fall while the coordinate rises, so the ends
    // change places.
    if (a > b)
        std::swap(a, b);
    // Clamped while still a double, since casting a value outside the range of int is undefined.
    // With origin 0, step 1, count 10 and the range 2 to 5, a is 1.5 and b is 4.5; the search
    // starts with 0 to 6, and the exact test trims it to 2 to 4, returned as {2, 5}.
    int first = static_cast<int>(std::clamp(std::floor(a), -1.0, double(count)));
    int last = static_cast<int>(std::clamp(std::ceil(b), -1.0, double(count)));
    first = std::max(first - 1, 0);
    last = std::min(last + 1, count - 1);
    while (first <= last && !inside(first))
        ++first;
    while (last >= first && !inside(last))
        --last;
    return {first, last + 1};
}
} // namespace

QRect VX_Dib::CalcRectByVX_Rect(const VX_Rect& rect, bool ownsXMax, bool ownsYMax) const
{
    if (m_image.isNull() || !rect.IsValidVX_Rect())
        return {};
    const VX_Matrix& m = GetPlacement();
    const double mm = 25.4 / m_dpi;
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // Without cross terms each axis depends on one pixel index alone, so columns and rows can be
    // tested directly in job coordinates and no rounding from an inverse comes in.
    if (m.m[0][1] == 0.0 && m.m[1][0] == 0.0) {
        // Columns run along x, lines down y, however scaled or mirrored.
        std::tie(x0, x1) =
            CentresIn(m.m[0][3], m.m[0][0] * mm, m_image.width(), rect.xmin, rect.xmax, ownsXMax);
        std::tie(y0, y1) =
            CentresIn(m.m[1][3], -m.m[1][1] * mm, m_image.height(), rect.ymin, rect.ymax, ownsYMax);
    } else {
        // A turned or leaned bitmap is tested in its own frame, with the box around the four
        // mapped corners. That box can be larger than the rectangle: a 10 mm square turned by 45
        // degrees gives about 14.1 mm a side. A placement that cannot be inverted gives an empty
        // result.
        VX_Matrix inverse;
        if (!m.Inverse(inverse))
            return {};
        VX_Rect local;
        for (const VX_Point& p : {VX_Point(rect.xmin, rect.ymin), VX_Point(rect.xmax, rect.ymin),
                                  VX_Point(rect.xmin, rect.ymax), VX_Point(rect.xmax, rect.ymax)})
            local.UnionVX_Rect(inverse.Apply(p));
        std::tie(x0, x1) = CentresIn(0.0, mm, m_image.width(), local.xmin, local.xmax, false);
        std::tie(y0, y1) = CentresIn(0.0, -mm, m_image.height(), local.ymin, local.ymax, false);
    }
    if (x1 <= x0 || y1 <= y0)
        return {};
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

QImage VX_Dib::CopyRect(const QRect& rect) const
{
    const QRect r = rect.normalized() & m_image.rect();
    return r.isEmpty() ? QImage() : m_image.copy(r);
}

std::unique_ptr<VX_Dib> VX_Dib::CopyPiece(const QRect& rect) const
{
    const QRect r = rect.normalized() & m_image.rect();
    if (r.isEmpty())
        return nullptr;
    auto piece = std::make_unique<VX_Dib>(*this);
    const double mm = 25.4 / m_dpi;
    // The shift stands on the right, so it acts in the local frame before the old placement. At
    // 0.1 mm a pixel, a piece starting at column 100 and row 50 is shifted by (10, -5).
    piece->SetPlacement(GetPlacement() * VX_Matrix::Translation(r.left() * mm, -r.top() * mm, 0.0));
    // Replaces the full picture that the copy brought along, and renews display and box for the
    // cut pixels.
    piece->Attach(CopyRect(r));
    return piece;
}

std::unique_ptr<VX_Entity> VX_Dib::Clone() const
{
    return std::make_unique<VX_Dib>(*this);
}

int VX_Dib::GetType() const
{
    return EntityType::Bitmap;
}

bool VX_Dib::CanToBezier() const
{
    return false;
}

// --- file form: the settings, then the pixels as base64 of the rows ---

void VX_Dib::SaveText(VX_Archive& ar) const
{
    VX_PlacedEntity::SaveText(ar);
    VX_FieldWriter("DIB")
        .Add(m_dpi)
        .Add(m_brightness)
        .Add(m_contrast)
        .Add(m_showGray)
        .Add(m_showInvert)
        .Add(m_dibMarkMode)
        .WriteTo(ar);
    VX_FieldWriter gray("POWERGRAY");
    for (const tagPowerGrayEntry& e : m_powerGray.m_entries)
        gray.Add(static_cast<double>(e.m_energy)).Add(static_cast<int>(e.m_gray));
    gray.WriteTo(ar);
    if (m_image.isNull())
        return;
    const bool grey = m_image.format() == QImage::Format_Grayscale8;
    const int rowBytes = m_image.width() * (grey ? 1 : 4);
    QByteArray pixels;
    pixels.reserve(static_cast<qsizetype>(rowBytes) * m_image.height());
    // Only the used bytes of each row are stored. A grey row of 10 pixels takes 12 bytes in memory
    // but 10 in the file.
    for (int y = 0; y < m_image.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(m_image.constScanLine(y)), rowBytes);
    const QByteArray text = pixels.toBase64();
    VX_FieldWriter("PIXELS")
        .AddWord(grey ? "G" : "A")
        .Add(m_image.width())
        .Add(m_image.height())
        .AddWord(std::string_view(text.constData(), static_cast<std::size_t>(text.size())))
        .WriteTo(ar);
}

bool VX_Dib::ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar)
{
    if (key == "DIB") {
        const double dpi = fields.Double();
        // Checked before m_dpi is assigned, so a bad record leaves the old resolution.
        if (!(dpi > 0.0))
            throw VX_FormatError("a bitmap resolution is not valid");
        m_dpi = dpi;
        // The order must match the one SaveText writes.
        for (int* v : {&m_brightness, &m_contrast, &m_showGray, &m_showInvert, &m_dibMarkMode})
            *v = fields.Int();
        // Needed here as well as after PIXELS, so the display is right whichever record comes
        // first.
        RebuildDisplay();
    } else if (key == "POWERGRAY") {
        for (tagPowerGrayEntry& e : m_powerGray.m_entries) {
            e.m_energy = ReadFloat(fields);
            e.m_gray = ReadByte(fields);
        }
    } else if (key == "PIXELS") {
        const std::string_view kind = fields.Word();
        if (kind != "G" && kind != "A")
            throw VX_FormatError("a bitmap format is not known");
        const bool grey = kind == "G";
        const int width = fields.IntIn(1, kMaxSide);
        const int height = fields.IntIn(1, kMaxSide);
        const std::string_view text = fields.Word();
        // Computed as size_t because the largest allowed ARGB picture, 32768 x 32768 x 4 bytes,
        // does not fit a 32-bit int.
        const std::size_t rowBytes = static_cast<std::size_t>(width) * (grey ? 1 : 4);
        // Check the size the numbers claim against the text before anything is allocated.
        if ((text.size() + 3) / 4 * 3 < rowBytes * static_cast<std::size_t>(height))
            throw VX_FormatError("a bitmap holds fewer pixels than its size");
        // The raw data wrapper does not copy the text, which therefore has to stay alive until
        // decoding is done. The exact size is compared afterwards, since the earlier estimate
        // rounds up: 100 bytes become 136 characters, counted as 102.
        const auto decoded = QByteArray::fromBase64Encoding(
            QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())),
            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded ||
            static_cast<std::size_t>(decoded.decoded.size()) != rowBytes * static_cast<std::size_t>(height))
            throw VX_FormatError("a bitmap's pixels are damaged");
        QImage image(width, height, grey ? QImage::Format_Grayscale8 : QImage::Format_ARGB32);
        if (image.isNull())
            throw VX_FormatError("a bitmap is too large");
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y),
                        decoded.decoded.constData() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
        // Assigned only after every check has passed, so a damaged record does not replace the
        // present picture.
        m_image = std::move(image);
        RebuildDisplay();
    } else {
        return VX_PlacedEntity::ReadTextField(key, fields, ar);
    }
    return true;
}

void VX_Dib::SetFill(int, const FillData&) {}

void VX_Dib::SetFillProperty(int, const FillData&) {}
