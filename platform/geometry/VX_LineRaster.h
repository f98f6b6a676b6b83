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

#include <cstdint>

class QPainter;

class VX_LineRaster
{
public:
    explicit VX_LineRaster(QPainter* dc);

    bool IsUsable() const { return m_bits != nullptr; }
    void Polyline(const QPointF* points, int count);
    void Point(const QPointF& p);

private:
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

    std::uint32_t* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::ptrdiff_t m_stride = 0; ///< in pixels
    std::uint32_t m_src = 0;
    bool m_xor = false;
};
