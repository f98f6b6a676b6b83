#pragma once
// CBox3D: the axis-aligned box of a surface, minimum and maximum corner in millimetres. A value.
// An empty box has its minimum above its maximum and grows with every point added.

#include "Point3D.h"

#include <algorithm>
#include <limits>

class CBox3D
{
public:
    CPoint3D m_min{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                   std::numeric_limits<double>::max()};
    CPoint3D m_max{-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                   -std::numeric_limits<double>::max()};

    bool IsEmpty() const { return m_min.x > m_max.x || m_min.y > m_max.y || m_min.z > m_max.z; }
    void Add(const CPoint3D& p)
    {
        m_min = {std::min(m_min.x, p.x), std::min(m_min.y, p.y), std::min(m_min.z, p.z)};
        m_max = {std::max(m_max.x, p.x), std::max(m_max.y, p.y), std::max(m_max.z, p.z)};
    }
    double Width() const { return m_max.x - m_min.x; }
    double Length() const { return m_max.y - m_min.y; }
    /// Extent along Z.
    double Height() const { return m_max.z - m_min.z; }
    CPoint3D Center() const { return (m_min + m_max) * 0.5; }
};
