#pragma once
// GCamera: the orthographic camera of the 3-D view. It looks at a target along a unit direction,
// with right and up axes on screen and a scale in millimetres per pixel. Screen pixels have their
// origin at the top left, y down. Pure math, so the view's navigation is tested without OpenGL.

#include "Box3D.h"
#include "Point3D.h"

#include <array>

class GCamera
{
public:
    /// Standard views of set_view_type.
    enum ViewType
    {
        Front = 0,
        Rear = 1,
        Top = 2,
        Bottom = 3,
        Right = 4,
        Left = 5
    };

    /// Fits the box into the screen, centred, in the present orientation; remembered so that a
    /// later set_view_type fits it again. An empty or flat box still gives a usable scale.
    void zoom_all(double xmin, double ymin, double zmin, double xmax, double ymax, double zmax);
    /// Turns to a standard view (others are ignored) and fits the remembered box.
    void set_view_type(int type);
    int view_type() const { return m_viewType; }

    /// The screen's size in pixels (at least 1 × 1).
    void set_screen(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }

    /// The point shown at the screen's centre.
    const CPoint3D& target() const { return m_target; }
    const CPoint3D& right() const { return m_right; }
    const CPoint3D& up() const { return m_up; }
    /// Into the screen, away from the viewer.
    CPoint3D forward() const;
    /// Millimetres per pixel.
    double scale() const { return m_scale; }
    /// Depth of the visible slab either side of the target, millimetres.
    double depth() const { return m_depth; }

    /// Turns about the target by a drag of the pointer: x about world Z, y about the right axis.
    void orbit(double dxPixels, double dyPixels);
    /// Moves the view with the pointer: what was under it stays under it.
    void pan(double dxPixels, double dyPixels);
    /// Zooms by the factor (> 1 enlarges) keeping the point under (sx, sy) in place.
    void zoom(double factor, double sx, double sy);

    /// A world point on screen: x, y in pixels and z the depth along forward() from the target.
    CPoint3D project(const CPoint3D& p) const;
    /// The ray under a screen point: its origin on the plane through the target across the view,
    /// and forward() as its direction.
    void screen_ray(double sx, double sy, CPoint3D& origin, CPoint3D& direction) const;
    /// Where the ray under a screen point meets z = 0, or the view plane through the target when
    /// the ray runs along z = 0.
    CPoint3D screen_to_ground(double sx, double sy) const;
    /// World to clip space, column-major, for a shader.
    std::array<float, 16> view_projection() const;

private:
    void Fit();

    CBox3D m_fitBox;
    CPoint3D m_target;
    CPoint3D m_right{1, 0, 0};
    CPoint3D m_up{0, 1, 0};
    double m_scale = 1.0;
    double m_depth = 1000.0;
    int m_width = 1;
    int m_height = 1;
    int m_viewType = Top;
};
