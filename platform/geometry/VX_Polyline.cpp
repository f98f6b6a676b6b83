#include "VX_Polyline.h"

#include <algorithm>

double VX_Polyline::Length() const
{
    double len = 0.0;
    for (std::size_t i = 1; i < m_points.size(); ++i)
        len += m_points[i].DistanceTo(m_points[i - 1]);
    return len;
}

bool VX_Polyline::IsClosed() const
{
    return m_points.size() >= 3 && m_points.front().IsSamePoint(m_points.back());
}

void VX_Polyline::Close()
{
    if (m_points.size() >= 2 && !(m_points.front() == m_points.back()))
        m_points.push_back(m_points.front());
}

void VX_Polyline::Reverse()
{
    std::reverse(m_points.begin(), m_points.end());
}

VX_Rect VX_Polyline::GetBox() const
{
    VX_Rect r;
    for (const VX_Point& p : m_points)
        r.UnionVX_Rect(p);
    return r;
}

void VX_Polyline::Move(const VX_Point& d)
{
    for (VX_Point& p : m_points)
        p += d;
}

namespace {
// Segment a b meets the plan rectangle (Liang-Barsky clipping).
bool SegmentMeetsRect(const VX_Point& a, const VX_Point& b, const VX_Rect& r)
{
    double t0 = 0.0, t1 = 1.0;
    double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - r.xmin, r.xmax - a.x, a.y - r.ymin, r.ymax - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}
} // namespace

bool VX_Polyline::IsInteractVX_Rect(const VX_Rect& rect) const
{
    if (m_points.size() == 1)
        return rect.Contains(m_points.front());
    for (std::size_t i = 1; i < m_points.size(); ++i)
        if (SegmentMeetsRect(m_points[i - 1], m_points[i], rect))
            return true;
    return false;
}

double VX_Polyline::NearestPoint(const VX_Point& p, VX_Point* nearest, int* segment, double* t) const
{
    if (m_points.empty())
        return -1.0;
    VX_Point q(p.x, p.y, 0.0);
    double best = -1.0;
    if (m_points.size() == 1) {
        const VX_Point& a = m_points.front();
        best = q.DistanceTo2D(a);
        if (nearest)
            *nearest = a;
        if (segment)
            *segment = 0;
        if (t)
            *t = 0.0;
        return best;
    }
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        VX_Point a(m_points[i - 1].x, m_points[i - 1].y, 0.0), b(m_points[i].x, m_points[i].y, 0.0);
        VX_Point n;
        double u;
        double d = VX_Point::PtDistToSegment(q, a, b, &n, &u);
        if (best < 0.0 || d < best) {
            best = d;
            if (nearest)
                *nearest = m_points[i - 1] + (m_points[i] - m_points[i - 1]) * u;
            if (segment)
                *segment = static_cast<int>(i - 1);
            if (t)
                *t = u;
        }
    }
    return best;
}

VX_Point VX_Polyline::MiddlePoint() const
{
    if (m_points.empty())
        return {};
    double half = Length() * 0.5, run = 0.0;
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        double l = m_points[i].DistanceTo(m_points[i - 1]);
        if (run + l >= half && l > 0.0)
            return m_points[i - 1] + (m_points[i] - m_points[i - 1]) * ((half - run) / l);
        run += l;
    }
    return m_points.front();
}

VX_Rect GetVX_PolylineListBox(const VX_PolylineList& list)
{
    VX_Rect r;
    for (const VX_Polyline& pl : list)
        for (const VX_Point& p : pl.Points())
            r.UnionVX_Rect(p);
    return r;
}
