#pragma once
// VX_LineRaster: draws one-pixel polylines straight into the QImage of a painter, for the
// common case of the view's back buffer (no clipping, no transform, no antialiasing, a solid
// cosmetic pen, plain copying or the XOR raster operation). Qt's general path costs about a
// microsecond per call, too much for a job of 100,000 objects. When the painter is in any
// other state IsUsable() is false and the caller draws through QPainter.
//
// Each segment is drawn without its end pixel and the polyline's last point once (unless it
// closes on its first point), so that in XOR no pixel is drawn twice and a second draw erases.
// User-interface thread; one raster per painter state.

#include <QPointF>
#include <QRectF>
#include <QRgb>

#include <cstdint>

class CVXZoom;
class QPainter;
class VX_Point;

class VX_LineRaster
{
public:
    explicit VX_LineRaster(QPainter* dc);
    /// The same for a painter whose pen is left aside: every line is drawn in `colour`
    /// (opaque), as with a solid one-pixel cosmetic pen of it. For drawing many objects of
    /// several pens without setting the painter's pen for each.
    VX_LineRaster(QPainter* dc, QRgb colour);

    bool IsUsable() const { return m_bits != nullptr; }
    /// The rectangle (pixel coordinates) lies inside the image.
    bool Contains(const QRectF& r) const
    {
        return r.left() >= 0.0 && r.top() >= 0.0 && r.right() < m_width && r.bottom() < m_height;
    }
    /// The rectangle lies wholly outside the image, a pixel away at least.
    bool Misses(const QRectF& r) const
    {
        return r.right() < -1.0 || r.bottom() < -1.0 || r.left() > m_width + 1.0 || r.top() > m_height + 1.0;
    }
    /// The colour from now on (made opaque).
    void SetColour(QRgb colour) { m_src = colour | 0xff000000u; }
    QRgb Colour() const { return m_src; }
    /// Whether lines are drawn in XOR (NOT source XOR destination) from now on.
    void SetXor(bool x) { m_xor = x; }
    void Polyline(const QPointF* points, int count);
    /// Polyline of space points projected through the zoom's plane, each moved by `offset`
    /// first, with the same pixels as projecting them into Polyline; a point in the same pixel
    /// as the one drawn before is passed over, so that sub-pixel segments cost next to nothing.
    void ProjectedPolyline(const VX_Point* points, int count, const CVXZoom& zoom, const VX_Point& offset);
    void Point(const QPointF& p);
    /// The pixel nearest to p, the one QPainter::drawPoint lights with a one-pixel pen.
    void NearestPoint(const QPointF& p);

private:
    /// Takes the image and raster operation of the painter; false (unusable) for any other state.
    bool TakeDevice(QPainter* dc);
    void Plot(int x, int y)
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return;
        std::uint32_t& d = m_bits[static_cast<std::ptrdiff_t>(y) * m_stride + x];
        d = m_xor ? (~(m_src ^ d) | 0xff000000u) : m_src;
    }
    /// From (x0, y0) to (x1, y1), pixel coordinates, the end pixel left out.
    void Segment(double x0, double y0, double x1, double y1);
    /// Bresenham from pixel a to pixel b, b left out.
    void Run(int ax, int ay, int bx, int by);
    /// The same; Inside: both ends are in the image, so every pixel is.
    template <bool Xor, bool Inside> void Run(int ax, int ay, int bx, int by);

    std::uint32_t* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::ptrdiff_t m_stride = 0; ///< in pixels
    std::uint32_t m_src = 0;
    bool m_xor = false;
};
