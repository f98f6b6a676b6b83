#pragma once
// VX_Polyline: an ordered list of points, the unit of every path that is drawn, marked, cut or
// filled. A closed outline repeats its first point at the end. A value type.
// VX_PolylineList: the polylines of one path; the list owns them (values), so
// FreeVX_PolylineList only empties it.

#include "VX_Point.h"
#include "VX_Rect.h"

#include <span>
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

void MoveVX_PolylineList(VX_PolylineList& list, double dx, double dy, double dz = 0.0);
void ScaleVX_PolylineList(VX_PolylineList& list, const VX_Point& base, double sx, double sy, double sz);
/// Shear about base (see VX_Matrix::Lean).
void LeanVX_PolylineList(VX_PolylineList& list, int axis, const VX_Point& base, double factor, int plane);

/// Cuts the polylines, moved by `offset`, at the lines of a grid whose cells own
/// [x[k], x[k+1]) x [y[j], y[j+1]), the last column and row their far edges too, so a line
/// on a border goes to one cell only. Every path is cut as an open polyline, never clipped as
/// a polygon (that would add tile edges). Pieces keep direction and order and are appended to
/// cells[j * (x.size() - 1) + k] (`cells` is sized to fit); a closed polyline whose start and
/// end fall in one cell stays joined there. What lies outside the grid goes nowhere. Edges
/// must ascend, at least two each way. When `boxes` is given, each cell's box grows by the
/// points it receives (sized like `cells`).
void SplitVX_PolylineList(const VX_PolylineList& in, std::span<const double> x, std::span<const double> y,
                          std::vector<VX_PolylineList>& cells, const VX_Point& offset = {},
                          std::vector<VX_Rect>* boxes = nullptr);
/// The same for one rectangle, owning [xmin, xmax) x [ymin, ymax) and, when told, its far edges.
void SplitVX_PolylineList(const VX_PolylineList& in, VX_PolylineList& out, const VX_Rect& tile,
                          bool ownsXMax = false, bool ownsYMax = false);
