#pragma once
// CVXZoom: the mapping between world millimetres and client pixels of one view. It holds the
// projection plane (view mode 0 XY, 1 XZ, 2 YZ), the world point at the client centre, the
// scale in pixels per millimetre and the client size. Client y grows downwards, world
// vertical axes upwards. Projection coordinates: x is the plane's horizontal axis (X, X, Y),
// y its vertical axis (Y, Z, Z). A value type owned by its view; user-interface thread.

#include "VX_Point.h"
#include "VX_Rect.h"

#include <QPoint>
#include <QPointF>
#include <QRect>

class CVXZoom
{
public:
    /// Scroll codes of ScrollH/ScrollV (the scroll-bar codes of the view).
    enum ScrollCode
    {
        LineLeft = 0, ///< also line up
        LineRight = 1,
        PageLeft = 2,
        PageRight = 3,
        ThumbPosition = 4,
        ThumbTrack = 5,
        Left = 6, ///< also top
        Right = 7,
        EndScroll = 8,
    };
    static constexpr double MinScale = 0.01;    ///< pixels per mm: the largest range shown
    static constexpr double MaxScale = 10000.0; ///< pixels per mm: the smallest range shown
    static constexpr double ZoomStep = 1.25;
    static constexpr double DefaultScale = 4.0;

    CVXZoom() = default;

    /// Binds the zoom to a client area of width x height pixels; keeps centre and scale.
    void Initlize(int width, int height);
    int ClientWidth() const { return m_width; }
    int ClientHeight() const { return m_height; }

    int GetViewMode() const { return m_viewMode; }
    /// 0 XY, 1 XZ, 2 YZ; any other value is ignored.
    void SetViewMode(int mode);

    /// Pixels per millimetre (single precision, as the rulers and tools read it).
    float GetScale() const { return static_cast<float>(m_scale); }
    double GetScaleExact() const { return m_scale; }
    /// Sets the scale, clamped to MinScale..MaxScale.
    void SetScale(double pixelsPerMm);
    /// World point (projection coordinates) shown at the client centre.
    VX_Point GetCenter() const { return m_center; }
    void SetCenter(const VX_Point& projected) { m_center = {projected.x, projected.y, 0.0}; }

    // --- projection plane <-> space ---
    /// Space point to projection coordinates (x horizontal, y vertical, z 0).
    VX_Point D3ToD2(const VX_Point& p) const
    {
        return m_viewMode == 1   ? VX_Point(p.x, p.z)
               : m_viewMode == 2 ? VX_Point(p.y, p.z)
                                 : VX_Point(p.x, p.y);
    }
    /// Projection coordinates to a space point whose third coordinate is 0.
    VX_Point D2ToD3(const VX_Point& p) const;

    // --- projection coordinates <-> client pixels ---
    QPoint WPtoLP(const VX_Point& projected) const;
    QPointF WPtoLPF(const VX_Point& p) const
    {
        return {m_width * 0.5 + (p.x - m_center.x) * m_scale, m_height * 0.5 - (p.y - m_center.y) * m_scale};
    }
    QRect WPtoLP(const VX_Rect& projected) const;
    VX_Point LPtoWP(const QPoint& client) const;
    VX_Point LPtoWP(const QPointF& client) const;
    VX_Rect LPtoWP(const QRect& client) const;

    // --- space <-> client pixels, through the projection plane ---
    QPoint WPtoLP_3D(const VX_Point& p) const { return WPtoLP(D3ToD2(p)); }
    QPointF WPtoLPF_3D(const VX_Point& p) const { return WPtoLPF(D3ToD2(p)); }
    /// Box of a space box's projection.
    QRect WPtoLP_3D(const VX_Rect& box) const;
    VX_Point LPtoWP_3D(const QPoint& client) const { return D2ToD3(LPtoWP(client)); }
    VX_Rect LPtoWP_3D(const QRect& client) const;

    /// The visible part of the projection plane.
    VX_Rect GetVisibleRect() const;

    /// Shows the projection rectangle as large as fits, centred. 0 done, 1 the rectangle is
    /// too large (the scale is held at MinScale), -1 too small (held at MaxScale), 2 nothing
    /// done (an invalid rectangle or no client area).
    int ZoomToVX_Rect(const VX_Rect& projected);
    /// One zoom step about a client point, which stays where it is: inOut 0 zooms in, 1 out.
    /// 0 done, 1 zooming out is at the largest range, -1 zooming in is at the smallest range.
    int ZoomOnPoint(const QPoint& client, int inOut);
    /// Scrolls by a scroll code; `amount` in millimetres, as the view's scroll bars give it
    /// (their position runs with the horizontal axis and against the vertical one): line and
    /// page codes move the centre by the amount (left/up codes towards smaller horizontal and
    /// larger vertical values); the thumb-track code places the centre at the scroll position
    /// (x = amount, y = -amount); the end codes, whose amount points back from that end, at
    /// x = -amount, y = amount.
    void ScrollH(int code, int amount);
    void ScrollV(int code, int amount);
    /// Pans by a mouse drag of dx, dy pixels: the picture follows the mouse.
    void MovePanel(int dx, int dy);

    /// The area drawn since the last reset (projection coordinates); objects add their boxes.
    void ResetInvalidateRect() const { m_invalid.InitVX_Rect(); }
    const VX_Rect& GetInvalidateRect() const { return m_invalid; }
    void AddInvalidateRect(const VX_Rect& projected) const { m_invalid.UnionVX_Rect(projected); }

private:
    int m_viewMode = 0;
    int m_width = 0;
    int m_height = 0;
    double m_scale = DefaultScale;
    VX_Point m_center;
    mutable VX_Rect m_invalid;
};
