/*
 * Finds what lies under a pixel by projecting every primitive to the screen and measuring there,
 * with no drawing involved. Begin copies the camera's axes and the pick point, the Line, Triangles
 * and Mesh calls reduce their input to tests that report a depth to Hit, and End sorts the names
 * found. Begin has to come first, since the projection uses what it stored.
 */
#include "GlPicker.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
double Dot(const CPoint3D& a, const CPoint3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
} // namespace

void CGlPicker::Begin(const GCamera& camera, int x, int y)
{
    m_target = camera.target();
    m_right = camera.right();
    m_up = camera.up();
    m_forward = camera.forward();
    m_scale = camera.scale();
    m_halfWidth = camera.width() / 2.0;
    m_halfHeight = camera.height() / 2.0;
    // The centre of the pixel: pixel i covers [i, i + 1).
    m_x = x + 0.5;
    m_y = y + 0.5;
    m_hits.clear();
}

CGlPicker::Screen CGlPicker::Project(const CPoint3D& p) const
{
    const CPoint3D d = p - m_target;
    // Screen y grows downwards, hence the minus. With a half width of 400 and a scale of 0.5, a
    // point 10 units to the right lands at x = 420. Depth stays in model units.
    return {m_halfWidth + Dot(d, m_right) / m_scale, m_halfHeight - Dot(d, m_up) / m_scale,
            Dot(d, m_forward)};
}

void CGlPicker::Hit(std::uint32_t name, double depth)
{
    auto [it, added] = m_hits.try_emplace(name, depth);
    if (!added)
        it->second = std::min(it->second, depth);
}

void CGlPicker::Line(const CPoint3D& p, const CPoint3D& q, std::uint32_t name)
{
    Segment(Project(p), Project(q), name);
}

void CGlPicker::Segment(const Screen& a, const Screen& b, std::uint32_t name)
{
    const double ex = b.x - a.x, ey = b.y - a.y, len2 = ex * ex + ey * ey;
    // Where the pick point falls along the segment, 0 at a and 1 at b. A segment seen end-on has
    // no length on the screen and counts as its end a.
    double t = len2 > 0 ? ((m_x - a.x) * ex + (m_y - a.y) * ey) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = a.x + ex * t - m_x, dy = a.y + ey * t - m_y;
    if (dx * dx + dy * dy <= Tolerance * Tolerance)
        Hit(name, a.depth + (b.depth - a.depth) * t);
}

void CGlPicker::Triangle(const Screen& a, const Screen& b, const Screen& c, std::uint32_t name)
{
    // Cheap rejection by the box widened by the tolerance.
    if (std::min({a.x, b.x, c.x}) > m_x + Tolerance || std::max({a.x, b.x, c.x}) < m_x - Tolerance ||
        std::min({a.y, b.y, c.y}) > m_y + Tolerance || std::max({a.y, b.y, c.y}) < m_y - Tolerance)
        return;
    // Twice the signed area; near zero the triangle is seen edge-on and the divisions below would
    // blow up.
    const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::abs(area) > 1e-12) {
        // Barycentric weights of the pick point; all of one sign inside, either winding.
        const double wa = ((b.x - m_x) * (c.y - m_y) - (b.y - m_y) * (c.x - m_x)) / area;
        const double wb = ((c.x - m_x) * (a.y - m_y) - (c.y - m_y) * (a.x - m_x)) / area;
        const double wc = 1.0 - wa - wb;
        if (wa >= 0 && wb >= 0 && wc >= 0) {
            // The projection is parallel, so depth is linear across the triangle and the same
            // weights give it exactly.
            Hit(name, wa * a.depth + wb * b.depth + wc * c.depth);
            return;
        }
    }
    // Outside, or seen edge-on: near enough to an edge.
    Segment(a, b, name);
    Segment(b, c, name);
    Segment(c, a, name);
}

void CGlPicker::Triangles(std::span<const CPoint3D> vertices, std::uint32_t name)
{
    // Written as i + 2 < size, since size - 2 would wrap round for an empty span.
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3)
        Triangle(Project(vertices[i]), Project(vertices[i + 1]), Project(vertices[i + 2]), name);
}

void CGlPicker::Mesh(std::span<const CTriChip> triangles, std::uint32_t name)
{
    for (const CTriChip& t : triangles)
        Triangle(Project(t.m_v[0]), Project(t.m_v[1]), Project(t.m_v[2]), name);
}

int CGlPicker::End(std::span<std::uint32_t, VX_Opengl::MaxHits> hits)
{
    std::vector<std::pair<double, std::uint32_t>> order;
    order.reserve(m_hits.size());
    for (const auto& [name, depth] : m_hits)
        order.emplace_back(depth, name);
    // The depth leads each pair, so it decides first; with too many hits the farthest are dropped.
    std::sort(order.begin(), order.end());
    const int n = static_cast<int>(std::min<std::size_t>(order.size(), hits.size()));
    for (int i = 0; i < n; ++i)
        hits[static_cast<std::size_t>(i)] = order[static_cast<std::size_t>(i)].second;
    m_hits.clear();
    return n;
}
