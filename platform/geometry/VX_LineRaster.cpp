/*
 * Draws lines by writing 32-bit pixels of a painter's image directly. The constructors accept or
 * refuse the painter's state and keep a pointer to its pixels; callers must check IsUsable()
 * before drawing, as the drawing methods do not. Polylines go segment by segment through clipping
 * into a Bresenham loop that omits each end pixel, and the last point is added separately. The
 * image must outlive the raster and keep its pixel buffer meanwhile.
 */
#include "VX_LineRaster.h"

#include "CVXZoom.h"
#include "VX_Point.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

VX_LineRaster::VX_LineRaster(QPainter* dc)
{
    if (!TakeDevice(dc))
        return;
    const QPen& pen = dc->pen();
    if (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern || !pen.isCosmetic() ||
        pen.widthF() > 1.0 || pen.color().alpha() != 255) {
        // TakeDevice has already set m_bits, and IsUsable() looks at nothing else, so refusing the
        // pen means clearing it.
        m_bits = nullptr;
        return;
    }
    m_src = pen.color().rgba();
}

VX_LineRaster::VX_LineRaster(QPainter* dc, QRgb colour)
{
    if (TakeDevice(dc))
        SetColour(colour);
}

bool VX_LineRaster::TakeDevice(QPainter* dc)
{
    if (!dc || !dc->isActive() || !dc->paintEngine() || dc->paintEngine()->type() != QPaintEngine::Raster)
        return false;
    QPaintDevice* dev = dc->device();
    if (!dev || dev->devType() != QInternal::Image)
        return false;
    auto* img = static_cast<QImage*>(dev);
    // The colours drawn are opaque, so their plain and premultiplied values are equal and one
    // stored value serves both formats.
    if (img->format() != QImage::Format_RGB32 && img->format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (dc->hasClipping() || dc->viewTransformEnabled() || !dc->transform().isIdentity() ||
        dc->testRenderHint(QPainter::Antialiasing) || img->devicePixelRatio() != 1.0)
        return false;
    // For an opaque colour SourceOver and Source both just replace the pixel, so they share the
    // plain path.
    const QPainter::CompositionMode mode = dc->compositionMode();
    if (mode == QPainter::RasterOp_NotSourceXorDestination)
        m_xor = true;
    else if (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source)
        return false;
    m_width = img->width();
    m_height = img->height();
    // Rows are addressed in whole pixels, hence the division by 4 bytes.
    m_stride = img->bytesPerLine() / 4;
    m_bits = reinterpret_cast<std::uint32_t*>(img->bits());
    return true;
}

void VX_LineRaster::Segment(double x0, double y0, double x1, double y1)
{
    if (x0 >= 0.0 && y0 >= 0.0 && x1 >= 0.0 && y1 >= 0.0 && x0 < m_width && x1 < m_width && y0 < m_height &&
        y1 < m_height) {
        // The common case: wholly inside, no clipping.
        Run(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1));
        return;
    }
    // Clip to a margin around the image so that far-away segments cost nothing; a clipped
    // end is then outside the image, where leaving out the end pixel changes nothing.
    const double lo = -2.0, hx = m_width + 2.0, hy = m_height + 2.0;
    // Liang-Barsky clipping: t0 and t1 bound the part of the segment within all borders handled so
    // far. In an image 100 wide, a level line from x = -10 to 10 has p = -20 and q = -8 at the
    // left border, so t0 = 0.4 and the line starts at x = -2.
    double t0 = 0.0, t1 = 1.0;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - lo, hx - x0, y0 - lo, hy - y0};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this border: a negative q means the segment lies wholly beyond it, otherwise
        // the border sets no limit.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return;
    }
    // Clipped ends can be negative, where a bare cast would round towards zero and move -0.5 into
    // pixel 0 instead of -1.
    Run(static_cast<int>(std::floor(x0 + t0 * dx)), static_cast<int>(std::floor(y0 + t0 * dy)),
        static_cast<int>(std::floor(x0 + t1 * dx)), static_cast<int>(std::floor(y0 + t1 * dy)));
}

template <bool Xor, bool Inside> void VX_LineRaster::Run(int ax, int ay, int bx, int by)
{
    // ey is kept negative, so err holds both axes' error in one integer. From (0,0) to (3,1), ex =
    // 3, ey = -1 and err starts at 2; the loop draws (0,0), (1,0), (2,1) and stops on reaching
    // (3,1). Equal ends draw nothing.
    const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    const int ex = std::abs(bx - ax), ey = -std::abs(by - ay);
    int err = ex + ey;
    // Locals: the pixel stores could otherwise alias the members and reload them each time.
    std::uint32_t* const bits = m_bits;
    const std::uint32_t src = m_src;
    const std::ptrdiff_t stride = m_stride;
    const int w = m_width, h = m_height;
    while (ax != bx || ay != by) {
        if (Inside || (ax >= 0 && ay >= 0 && ax < w && ay < h)) {
            std::uint32_t& d = bits[static_cast<std::ptrdiff_t>(ay) * stride + ax];
            // Applying the XOR form twice gives back the old colour bits; the alpha byte is forced
            // to opaque because the inversion would otherwise disturb it.
            d = Xor ? (~(src ^ d) | 0xff000000u) : src;
        }
        const int e2 = 2 * err;
        if (e2 >= ey) {
            err += ey;
            ax += sx;
        }
        if (e2 <= ex) {
            err += ex;
            ay += sy;
        }
    }
}

void VX_LineRaster::Run(int ax, int ay, int bx, int by)
{
    // The raster operation is chosen once per line, which keeps the test out of the pixel loop.
    m_xor ? Run<true, false>(ax, ay, bx, by) : Run<false, false>(ax, ay, bx, by);
}

void VX_LineRaster::Polyline(const QPointF* pts, int count)
{
    if (count <= 0)
        return;
    for (int i = 1; i < count; ++i)
        Segment(pts[i - 1].x(), pts[i - 1].y(), pts[i].x(), pts[i].y());
    const QPointF& last = pts[count - 1];
    // The closing pixel was already drawn as the start of the first segment. Two points are
    // excluded: when both share a pixel their segment draws nothing, so Point has to light it.
    const bool closes = count > 2 && std::floor(last.x()) == std::floor(pts[0].x()) &&
                        std::floor(last.y()) == std::floor(pts[0].y());
    if (!closes)
        Point(last);
}

void VX_LineRaster::ProjectedPolyline(const VX_Point* pts, int count, const CVXZoom& zoom,
                                      const VX_Point& offset)
{
    if (count <= 0)
        return;
    // CVXZoom::WPtoLPF_3D with its terms taken out of the loop, the same arithmetic.
    const bool shifted = !(offset == VX_Point());
    const int plane = zoom.GetViewMode();
    const double hw = zoom.ClientWidth() * 0.5, hh = zoom.ClientHeight() * 0.5, scale = zoom.GetScaleExact();
    const VX_Point centre = zoom.GetCenter();
    // Plane 0 shows x and y, plane 1 x and z, plane 2 y and z; the centre's x and y stand for the
    // two view axes in each. Screen y grows downwards, hence the minus. With a client width of
    // 800, centre.x 10 and scale 2, a coordinate of 15 lands at 400 + 5 * 2 = 410.
    auto project = [&](const VX_Point& p0, double& x, double& y) {
        const VX_Point p = shifted ? p0 + offset : p0;
        x = hw + ((plane == 2 ? p.y : p.x) - centre.x) * scale;
        y = hh - ((plane == 0 ? p.y : p.z) - centre.y) * scale;
    };
    double firstX, firstY;
    project(pts[0], firstX, firstY);
    double fromX = firstX, fromY = firstY, lastX = firstX, lastY = firstY;
    // Pixels stay doubles until the bounds test has passed, because converting a far-off value to
    // int is undefined.
    double fromPX = std::floor(firstX), fromPY = std::floor(firstY);
    const double w = m_width, h = m_height;
    for (int i = 1; i < count; ++i) {
        project(pts[i], lastX, lastY);
        const double px = std::floor(lastX), py = std::floor(lastY);
        // Within the pixel of the point before, the segment leaves its end out and so draws
        // nothing; the next one starts from the same pixel either way.
        if (px == fromPX && py == fromPY)
            continue;
        // Both end pixels inside means the whole line is, so the loop without bounds checks may be
        // used; anything else goes through the clipping in Segment.
        if (px >= 0.0 && py >= 0.0 && px < w && py < h && fromPX >= 0.0 && fromPY >= 0.0 && fromPX < w &&
            fromPY < h)
            m_xor ? Run<true, true>(static_cast<int>(fromPX), static_cast<int>(fromPY), static_cast<int>(px),
                                    static_cast<int>(py))
                  : Run<false, true>(static_cast<int>(fromPX), static_cast<int>(fromPY), static_cast<int>(px),
                                     static_cast<int>(py));
        else
            Segment(fromX, fromY, lastX, lastY);
        fromX = lastX;
        fromY = lastY;
        fromPX = px;
        fromPY = py;
    }
    // lastX and lastY belong to the final point even if the loop passed it over, so the closing
    // test sees the true end.
    const bool closes =
        count > 2 && std::floor(lastX) == std::floor(firstX) && std::floor(lastY) == std::floor(firstY);
    if (!closes)
        Point(QPointF(lastX, lastY));
}

void VX_LineRaster::Point(const QPointF& p)
{
    // Compared as doubles before the cast, so huge coordinates are dropped rather than overflowing
    // int.
    const double x = std::floor(p.x()), y = std::floor(p.y());
    if (x < 0.0 || y < 0.0 || x >= m_width || y >= m_height)
        return;
    Plot(static_cast<int>(x), static_cast<int>(y));
}

void VX_LineRaster::NearestPoint(const QPointF& p)
{
    // Half a pixel plus the floor in Point rounds to nearest: 3.6 becomes 4.1 and then 4, while
    // 3.4 becomes 3.
    Point(QPointF(p.x() + 0.5, p.y() + 0.5));
}
