/*
 * Keeps a view as a target point, right and up axes and a scale, and converts between world
 * points, pixels and clip space. Fit derives target, scale and depth from the remembered box;
 * orbiting, panning and zooming then change the view but not that box. A new screen size does not
 * refit, so it has to be set before a fit that should use it.
 */
#include "GCamera.h"

#include <algorithm>
#include <cmath>

namespace {
double Dot(const CPoint3D& a, const CPoint3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
CPoint3D Cross(const CPoint3D& a, const CPoint3D& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
CPoint3D Unit(const CPoint3D& v)
{
    const double l = std::sqrt(Dot(v, v));
    return l > 0 ? v / l : v;
}
// Rodrigues' turn of v about the unit axis k.
CPoint3D Turn(const CPoint3D& v, const CPoint3D& k, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return v * c + Cross(k, v) * s + k * (Dot(k, v) * (1 - c));
}
constexpr double MinScale = 1e-6;
constexpr double MaxScale = 1e6;
} // namespace

CPoint3D GCamera::forward() const
{
    // With right +X and up +Y this gives -Z, looking down from above.
    return Cross(m_up, m_right);
}

void GCamera::zoom_all(double xmin, double ymin, double zmin, double xmax, double ymax, double zmax)
{
    m_fitBox = CBox3D();
    m_fitBox.Add({std::min(xmin, xmax), std::min(ymin, ymax), std::min(zmin, zmax)});
    m_fitBox.Add({std::max(xmin, xmax), std::max(ymin, ymax), std::max(zmin, zmax)});
    Fit();
}

void GCamera::set_view_type(int type)
{
    static const CPoint3D axes[6][2] = {
        {{1, 0, 0}, {0, 0, 1}},  // front: from -Y
        {{-1, 0, 0}, {0, 0, 1}}, // rear: from +Y
        {{1, 0, 0}, {0, 1, 0}},  // top: from +Z
        {{1, 0, 0}, {0, -1, 0}}, // bottom: from -Z
        {{0, 1, 0}, {0, 0, 1}},  // right: from +X
        {{0, -1, 0}, {0, 0, 1}}, // left: from -X
    };
    if (type < 0 || type > 5)
        return;
    m_viewType = type;
    m_right = axes[type][0];
    m_up = axes[type][1];
    Fit();
}

void GCamera::set_screen(int width, int height)
{
    // Fit and view_projection divide by the size, so zero must not get through.
    m_width = std::max(1, width);
    m_height = std::max(1, height);
}

void GCamera::Fit()
{
    if (m_fitBox.IsEmpty()) {
        // Scale and depth keep their last values when there is no box to fit.
        m_target = {};
        return;
    }
    m_target = m_fitBox.Center();
    double across = 0, upward = 0, deep = 0;
    // The three low bits of i pick minimum or maximum on X, Y and Z, which visits all eight
    // corners.
    for (int i = 0; i < 8; ++i) {
        const CPoint3D c{i & 1 ? m_fitBox.m_max.x : m_fitBox.m_min.x,
                         i & 2 ? m_fitBox.m_max.y : m_fitBox.m_min.y,
                         i & 4 ? m_fitBox.m_max.z : m_fitBox.m_min.z};
        const CPoint3D d = c - m_target;
        across = std::max(across, std::abs(Dot(d, m_right)));
        upward = std::max(upward, std::abs(Dot(d, m_up)));
        deep = std::max(deep, std::sqrt(Dot(d, d)));
    }
    // The larger ratio wins so that both directions fit: half extents of 100 and 50 on a 400 x 100
    // screen give 0.5 and 1, hence 1 mm per pixel.
    const double s = std::max(2 * across / m_width, 2 * upward / m_height);
    m_scale = std::clamp(s > 0 ? s : 1.0, MinScale, MaxScale);
    // deep is the distance to the farthest corner, so the slab still holds the box after it is
    // orbited about the centre.
    m_depth = std::max(1000.0, 4 * deep);
}

void GCamera::orbit(double dxPixels, double dyPixels)
{
    constexpr double RadPerPixel = 0.01;
    const CPoint3D z{0, 0, 1};
    // Both axes turn about world Z first, which leaves the tilt of the right axis unchanged; the
    // up axis then tilts about the new right axis. A drag of 100 pixels is one radian.
    m_right = Unit(Turn(m_right, z, -dxPixels * RadPerPixel));
    m_up = Unit(Turn(m_up, z, -dxPixels * RadPerPixel));
    m_up = Unit(Turn(m_up, m_right, -dyPixels * RadPerPixel));
    // Keep the frame orthonormal against rounding.
    m_up = Unit(m_up - m_right * Dot(m_up, m_right));
}

void GCamera::pan(double dxPixels, double dyPixels)
{
    // Screen y runs down while the up axis runs up, hence the opposite signs.
    m_target = m_target - m_right * (dxPixels * m_scale) + m_up * (dyPixels * m_scale);
}

void GCamera::zoom(double factor, double sx, double sy)
{
    // Written as a negation so that NaN is refused as well.
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    CPoint3D before, dir;
    screen_ray(sx, sy, before, dir);
    m_scale = std::clamp(m_scale / factor, MinScale, MaxScale);
    CPoint3D after;
    screen_ray(sx, sy, after, dir);
    // Shifts the target by what the point under the pointer moved. When the clamp holds the scale
    // at its limit, both points agree and nothing shifts.
    m_target = m_target + (before - after);
}

CPoint3D GCamera::project(const CPoint3D& p) const
{
    const CPoint3D d = p - m_target;
    return {m_width / 2.0 + Dot(d, m_right) / m_scale, m_height / 2.0 - Dot(d, m_up) / m_scale,
            Dot(d, forward())};
}

void GCamera::screen_ray(double sx, double sy, CPoint3D& origin, CPoint3D& direction) const
{
    origin = m_target + m_right * ((sx - m_width / 2.0) * m_scale) + m_up * ((m_height / 2.0 - sy) * m_scale);
    direction = forward();
}

CPoint3D GCamera::screen_to_ground(double sx, double sy) const
{
    CPoint3D o, f;
    screen_ray(sx, sy, o, f);
    if (std::abs(f.z) < 1e-9)
        return o;
    // With o.z = 50 and f.z = -1 the ray advances 50 and lands at height 0.
    CPoint3D g = o - f * (o.z / f.z);
    g.z = 0; // on the ground exactly: no "-0.0000" in the status text
    return g;
}

std::array<float, 16> GCamera::view_projection() const
{
    // Half the screen's width in millimetres maps to 1 in clip space, and so does m_depth along
    // the view.
    const double ax = 2.0 / (m_scale * m_width), ay = 2.0 / (m_scale * m_height), az = 1.0 / m_depth;
    const CPoint3D f = forward();
    const double rows[3][3] = {{m_right.x * ax, m_right.y * ax, m_right.z * ax},
                               {m_up.x * ay, m_up.y * ay, m_up.z * ay},
                               {f.x * az, f.y * az, f.z * az}};
    std::array<float, 16> m{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m[c * 4 + r] = static_cast<float>(rows[r][c]);
        // The fourth column moves the target to the clip-space origin.
        m[12 + r] = static_cast<float>(
            -(rows[r][0] * m_target.x + rows[r][1] * m_target.y + rows[r][2] * m_target.z));
    }
    m[15] = 1.0f;
    return m;
}
