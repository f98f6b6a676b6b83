/*
 * Converts between world coordinates, with y pointing up, and client pixels, with y pointing down.
 * The state is the world point at the middle of the client area, the scale in pixels per world
 * unit and the client size; zooming and scrolling change only the first two. The _3D variants work
 * in the plane that the view mode selects.
 */
#include "CVXZoom.h"

#include <algorithm>
#include <cmath>

void CVXZoom::Initlize(int width, int height)
{
    // A negative size counts as 0, and ZoomToVX_Rect() refuses to fit anything while either side
    // is 0.
    m_width = std::max(0, width);
    m_height = std::max(0, height);
}

void CVXZoom::SetViewMode(int mode)
{
    if (mode >= 0 && mode <= 2)
        m_viewMode = mode;
}

void CVXZoom::SetScale(double pixelsPerMm)
{
    // NaN would pass through the clamp and spoil every later conversion; infinities are ignored as
    // well.
    if (!std::isfinite(pixelsPerMm))
        return;
    m_scale = std::clamp(pixelsPerMm, MinScale, MaxScale);
}

// Places plane coordinates in space with 0 on the axis looked along: (3, 4) becomes (3, 4, 0) in
// mode 0, (3, 0, 4) in mode 1 and (0, 3, 4) in mode 2.
VX_Point CVXZoom::D2ToD3(const VX_Point& p) const
{
    switch (m_viewMode) {
    case 1:
        return {p.x, 0.0, p.y};
    case 2:
        return {0.0, p.x, p.y};
    default:
        return {p.x, p.y, 0.0};
    }
}

namespace {
int ToPixel(double v)
{
    // Far outside the client area the value only has to stay far outside.
    constexpr double limit = 1e9;
    // Converting a double beyond the range of int is undefined, so the value is limited first; 1e9
    // still fits a 32-bit int.
    return static_cast<int>(std::lround(std::clamp(v, -limit, limit)));
}
} // namespace

QPoint CVXZoom::WPtoLP(const VX_Point& p) const
{
    QPointF f = WPtoLPF(p);
    return {ToPixel(f.x()), ToPixel(f.y())};
}

QRect CVXZoom::WPtoLP(const VX_Rect& r) const
{
    // The largest y is the upper edge on screen, so this corner becomes the top left. QRect counts
    // both corner pixels as inside.
    QPoint a = WPtoLP(VX_Point(r.xmin, r.ymax));
    QPoint b = WPtoLP(VX_Point(r.xmax, r.ymin));
    return QRect(a, b);
}

VX_Point CVXZoom::LPtoWP(const QPointF& c) const
{
    // With width 200, scale 2 and centre x 10, pixel 150 lies 50 right of the middle and gives 10
    // + 50 / 2 = 35. The y term is subtracted because pixels count downwards.
    return {m_center.x + (c.x() - m_width * 0.5) / m_scale, m_center.y - (c.y() - m_height * 0.5) / m_scale,
            0.0};
}

VX_Point CVXZoom::LPtoWP(const QPoint& c) const
{
    return LPtoWP(QPointF(c));
}

VX_Rect CVXZoom::LPtoWP(const QRect& c) const
{
    QRect n = c.normalized();
    VX_Point a = LPtoWP(QPointF(n.left(), n.top()));
    // QRect::right() is left + width - 1, so the far edge is computed from the width to cover the
    // last pixel entirely.
    VX_Point b = LPtoWP(QPointF(n.left() + n.width(), n.top() + n.height()));
    return VX_Rect::FromCorners(a, b);
}

QRect CVXZoom::WPtoLP_3D(const VX_Rect& box) const
{
    double h0, h1, v0, v1;
    box.GetPlaneRange(m_viewMode, h0, h1, v0, v1);
    return WPtoLP(VX_Rect(h0, h1, v0, v1));
}

VX_Rect CVXZoom::LPtoWP_3D(const QRect& client) const
{
    VX_Rect r = LPtoWP(client);
    VX_Point a = D2ToD3(VX_Point(r.xmin, r.ymin)), b = D2ToD3(VX_Point(r.xmax, r.ymax));
    return VX_Rect::FromCorners(a, b);
}

VX_Rect CVXZoom::GetVisibleRect() const
{
    return LPtoWP(QRect(0, 0, m_width, m_height));
}

// Gives 0 for an exact fit, 1 when the scale was raised to the minimum, -1 when it was lowered to
// the maximum, and 2 when nothing was changed. The centre moves in the first three cases.
int CVXZoom::ZoomToVX_Rect(const VX_Rect& r)
{
    if (!r.IsValidVX_Rect() || m_width <= 0 || m_height <= 0)
        return 2;
    m_center = {(r.xmin + r.xmax) * 0.5, (r.ymin + r.ymax) * 0.5, 0.0};
    double w = r.Width(), h = r.Height();
    // The tighter direction decides: a 100 by 50 rectangle in a 400 by 300 client gives min(4, 6)
    // = 4. A side of zero length is left out, and a single point takes a scale above the maximum
    // so that it ends in the limit branch below.
    double scale;
    if (w <= 0.0 && h <= 0.0)
        scale = MaxScale * 2.0;
    else if (w <= 0.0)
        scale = m_height / h;
    else if (h <= 0.0)
        scale = m_width / w;
    else
        scale = std::min(m_width / w, m_height / h);
    if (scale < MinScale) {
        m_scale = MinScale;
        return 1;
    }
    if (scale > MaxScale) {
        m_scale = MaxScale;
        return -1;
    }
    m_scale = scale;
    return 0;
}

int CVXZoom::ZoomOnPoint(const QPoint& client, int inOut)
{
    double next = inOut == 0 ? m_scale * ZoomStep : m_scale / ZoomStep;
    // At a limit nothing moves, and the result has the same sign as in ZoomToVX_Rect().
    if (inOut == 0 && m_scale >= MaxScale)
        return -1;
    if (inOut != 0 && m_scale <= MinScale)
        return 1;
    next = std::clamp(next, MinScale, MaxScale);
    // Keep the world point under the client point in place.
    VX_Point fixedPoint = LPtoWP(client);
    m_scale = next;
    // Example for one axis: centre 10, scale 2, and a pixel 50 right of the middle show 35. At
    // scale 4 that pixel would show 22.5, so the centre moves by 12.5 to 22.5 and the pixel shows
    // 35 again.
    VX_Point moved = LPtoWP(client);
    m_center += fixedPoint - moved;
    return 0;
}

// The amount is in world units and is not divided by the scale, unlike in MovePanel(). Line and
// page codes move the centre by it; the thumb and end codes set the centre outright.
void CVXZoom::ScrollH(int code, int amount)
{
    switch (code) {
    case LineLeft:
    case PageLeft:
        m_center.x -= amount;
        break;
    case LineRight:
    case PageRight:
        m_center.x += amount;
        break;
    case ThumbTrack:
        m_center.x = amount;
        break;
    case Left:
    case Right:
        // Converted before negating, since negating the smallest int would overflow.
        m_center.x = -static_cast<double>(amount);
        break;
    default:
        break;
    }
}

// The signs are the reverse of ScrollH(), because scrolling down means going to smaller world y.
void CVXZoom::ScrollV(int code, int amount)
{
    switch (code) {
    case LineLeft:
    case PageLeft:
        m_center.y += amount;
        break;
    case LineRight:
    case PageRight:
        m_center.y -= amount;
        break;
    case ThumbTrack:
        m_center.y = -static_cast<double>(amount);
        break;
    case Left:
    case Right:
        m_center.y = amount;
        break;
    default:
        break;
    }
}

void CVXZoom::MovePanel(int dx, int dy)
{
    // The picture follows the drag, so the centre moves the other way: at scale 2, dragging 10
    // pixels right lowers x by 5, and 10 pixels down raises y by 5.
    m_center.x -= dx / m_scale;
    m_center.y += dy / m_scale;
}
