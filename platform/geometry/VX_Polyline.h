#pragma once
// VX_Polyline: an ordered list of points, the unit of every path that is drawn, marked, cut or
// filled. A closed outline repeats its first point at the end. A value type.
// VX_PolylineList: the polylines of one path; the list owns them (values), so
// FreeVX_PolylineList only empties it.

#include "VX_Point.h"
#include "VX_Rect.h"

#include <vector>

class VX_Polyline
{
public:
    VX_Polyline() = default;
    explicit VX_Polyline(std::vector<VX_Point> points) : m_points(std::move(points)) {}

    std::vector<VX_Point>& Points() { return m_points; }
    const std::vector<VX_Point>& Points() const { return m_points; }
    int GetSize() const { return static_cast<int>(m_points.size()); }
    bool IsEmpty() const { return m_points.empty(); }
    void AddPoint(const VX_Point& p) { m_points.push_back(p); }
    const VX_Point& Front() const { return m_points.front(); }
    const VX_Point& Back() const { return m_points.back(); }

    /// Length in space along the points.
    double Length() const;
    /// Closed: at least three points and the last coincides with the first.
    bool IsClosed() const;
    /// Adds the first point at the end unless the polyline already ends there.
    void Close();
    void Reverse();
    VX_Rect GetBox() const;
    void Move(const VX_Point& d);
    /// Some part of the polyline lies in the plan rectangle (touching counts).
    bool IsInteractVX_Rect(const VX_Rect& rect) const;
    /// Nearest point of the polyline to p in plan; its distance, the segment index and the
    /// parameter 0..1 on that segment. A negative distance when the polyline is empty.
    double NearestPoint(const VX_Point& p, VX_Point* nearest = nullptr, int* segment = nullptr,
                        double* t = nullptr) const;
    /// The point half way along the polyline's length.
    VX_Point MiddlePoint() const;

private:
    std::vector<VX_Point> m_points;
};

using VX_PolylineList = std::vector<VX_Polyline>;

/// Empties the list (the polylines are values it owns).
inline void FreeVX_PolylineList(VX_PolylineList& list)
{
    list.clear();
}
/// Box of every point of the list (empty for an empty list).
VX_Rect GetVX_PolylineListBox(const VX_PolylineList& list);
