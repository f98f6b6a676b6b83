/*
 * Implements outline, drawing, snapping, conversion and storage on one list of polylines held in
 * world coordinates. There is no frame matrix, so a transform rewrites the points themselves. Snap
 * indices run on across the whole list instead of restarting in each polyline. Empty polylines
 * stay in the list but are skipped for paths, segments, head and tail.
 */
#include "VX_PolylineEntity.h"

#include "VX_Archive.h"
#include "VX_BezierSegment.h"
#include "VX_FieldReader.h"
#include "VX_FieldWriter.h"

#include <QPainter>

int VX_PolylineEntity::GetPointCount() const
{
    int n = 0;
    // The repeated first point of a closed polyline counts too, so a closed square adds 5.
    for (const VX_Polyline& pl : m_lines)
        n += pl.GetSize();
    return n;
}

void VX_PolylineEntity::SaveText(VX_Archive& ar) const
{
    VX_Entity::SaveText(ar);
    // One PL line for each polyline, empty ones included, so the list comes back with the same
    // entries in the same order.
    for (const VX_Polyline& pl : m_lines) {
        VX_FieldWriter w("PL");
        w.Add(pl.Points().size());
        for (const VX_Point& p : pl.Points())
            w.Add(p);
        w.WriteTo(ar);
    }
}

bool VX_PolylineEntity::ReadTextField(std::string_view key, VX_FieldReader& f, VX_Archive& ar)
{
    if (key != "PL")
        return VX_Entity::ReadTextField(key, f, ar);
    std::size_t n = f.Count(3);
    VX_Polyline pl;
    pl.Points().reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        pl.AddPoint(f.Point());
    // Appends, so each PL line adds a polyline in file order.
    m_lines.push_back(std::move(pl));
    return true;
}

void VX_PolylineEntity::GetEntityPath(VX_PolylineList& list, double /*chord*/) const
{
    for (const VX_Polyline& pl : m_lines)
        if (!pl.IsEmpty())
            list.push_back(pl);
}

void VX_PolylineEntity::DrawWithOffset(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers,
                                       double dx, double dy, double dz, int mode) const
{
    if (!dc)
        return;
    // In Current mode the painter's pen is used as the caller left it. In other modes the pen
    // change is enclosed in save and restore, which must stay paired under the same condition.
    const bool ownPen = mode != VX_DrawMode::Current;
    if (ownPen) {
        dc->save();
        QPen pen;
        SetDrawInfo(dc, mode, pen, DrawColor(layers));
    }
    const VX_Point offset(dx, dy, dz);
    DrawPolylines(dc, zoom, m_lines, offset);
    for (int i = 0; i < VX_FillCount; ++i)
        if (const FillSlot* s = GetFillSlot(i); s && s->m_exists)
            DrawPolylines(dc, zoom, s->m_path, offset);
    if (ownPen)
        dc->restore();
}

bool VX_PolylineEntity::DrawInRaster(VX_LineRaster& raster, const CVXZoom& zoom,
                                     const VX_LayerManager* /*layers*/) const
{
    // The fills in the outline's pen, as DrawWithOffset draws them.
    DrawPolylines(raster, zoom, m_lines);
    for (int i = 0; i < VX_FillCount; ++i)
        if (const FillSlot* s = GetFillSlot(i); s && s->m_exists)
            DrawPolylines(raster, zoom, s->m_path);
    return true;
}

void VX_PolylineEntity::CalculateBorder()
{
    m_box = GetVX_PolylineListBox(m_lines);
    // The fills are added to the finished outline box; the assignment above would wipe them out in
    // the reverse order.
    UnionFillBox(m_box);
}

bool VX_PolylineEntity::SnapEndpoint(const VX_Point& p, VX_Point& out, int& index, double tol) const
{
    double best = -1.0;
    int k = 0;
    for (const VX_Polyline& pl : m_lines) {
        for (const VX_Point& q : pl.Points()) {
            double d = p.DistanceTo2D(q);
            if (d <= tol && (best < 0.0 || d < best)) {
                best = d;
                out = q;
                index = k;
            }
            // Counts every vertex, hit or not. With polylines of 3 and 4 points, the second one
            // starts at index 3.
            ++k;
        }
    }
    return best >= 0.0;
}

bool VX_PolylineEntity::SnapMiddle(const VX_Point& p, VX_Point& out, int& index, double tol) const
{
    double best = -1.0;
    int k = 0;
    for (const VX_Polyline& pl : m_lines) {
        const std::vector<VX_Point>& pts = pl.Points();
        // The index counts edges here, so polylines of 3 and 4 points give 0 to 1 and 2 to 4. It
        // can't be used as a vertex index. Starting at 1 leaves out polylines with fewer than two
        // points.
        for (std::size_t i = 1; i < pts.size(); ++i, ++k) {
            VX_Point m = (pts[i - 1] + pts[i]) * 0.5;
            double d = p.DistanceTo2D(m);
            if (d <= tol && (best < 0.0 || d < best)) {
                best = d;
                out = m;
                index = k;
            }
        }
    }
    return best >= 0.0;
}

bool VX_PolylineEntity::CanToBezier() const
{
    return GetSegmentCounts() > 0;
}

int VX_PolylineEntity::GetSegmentCounts() const
{
    int n = 0;
    // Must skip the same polylines as GetNewSegment, or the indices below this count would not all
    // yield a segment.
    for (const VX_Polyline& pl : m_lines)
        n += pl.IsEmpty() ? 0 : 1;
    return n;
}

std::unique_ptr<VX_BezierSegment> VX_PolylineEntity::GetNewSegment(int i) const
{
    int k = 0;
    for (const VX_Polyline& pl : m_lines) {
        if (pl.IsEmpty())
            continue;
        // k advances for each non-empty polyline, so i numbers those alone. A negative or too
        // large i matches none and ends in null.
        if (k++ != i)
            continue;
        const std::vector<VX_Point>& pts = pl.Points();
        const bool closed = pl.IsClosed();
        std::vector<VX_BezierNode> nodes;
        nodes.reserve(pts.size());
        // Leaves out the closing repeat: a closed square of 5 points gives 4 nodes, an open line
        // of 5 points gives 5. Adding on the left avoids unsigned underflow for a size of 0.
        for (std::size_t j = 0; j + (closed ? 1 : 0) < pts.size(); ++j)
            nodes.emplace_back(pts[j]);
        return MakeSegment(std::move(nodes), closed);
    }
    return nullptr;
}

void VX_PolylineEntity::TransByMatrix(const VX_Matrix& matrix)
{
    for (VX_Polyline& pl : m_lines)
        for (VX_Point& q : pl.Points())
            q = matrix.Apply(q);
    VX_Entity::TransByMatrix(matrix);
}

bool VX_PolylineEntity::GetEntityHead(VX_Point& head) const
{
    for (const VX_Polyline& pl : m_lines) {
        if (!pl.IsEmpty()) {
            head = pl.Front();
            return true;
        }
    }
    return false;
}

bool VX_PolylineEntity::GetEntityTail(VX_Point& tail) const
{
    // Searched from the back, so head and tail may belong to different polylines.
    for (auto it = m_lines.rbegin(); it != m_lines.rend(); ++it) {
        if (!it->IsEmpty()) {
            tail = it->Back();
            return true;
        }
    }
    return false;
}
