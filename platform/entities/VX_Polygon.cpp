/*
 * Holds a closed polygon as local vertices plus a frame matrix, and answers drawing, snapping,
 * conversion and storage from the two. A regular polygon derives its vertices from the
 * construction record through BuildRegular, which has to run after each change of the record and
 * before the border is computed. A free polygon owns its vertex list and leaves the record unused.
 * World positions come from applying the frame, so transforms change the frame and not the
 * vertices.
 */
#include "VX_Polygon.h"

#include "VX_Archive.h"
#include "VX_BezierSegment.h"
#include "VX_FieldReader.h"
#include "VX_FieldWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

VX_Polygon::VX_Polygon()
{
    BuildRegular();
    CalculateBorder();
}

VX_Polygon::VX_Polygon(const PolygonData& data) : m_data(data)
{
    // Clamping comes before BuildRegular, which divides by the edge count and uses it as a size.
    m_data.m_edgeCount = std::clamp(m_data.m_edgeCount, MinEdges, MaxEdges);
    m_data.m_halfWidth = std::abs(m_data.m_halfWidth);
    m_data.m_halfHeight = std::abs(m_data.m_halfHeight);
    // The centre moves into the frame, and the record keeps the origin. The next line therefore
    // reads it from the argument, not from the member just cleared.
    m_data.m_centre = VX_Point();
    m_frame = VX_Matrix::Translation(data.m_centre.x, data.m_centre.y, data.m_centre.z);
    BuildRegular();
    CalculateBorder();
    ResetRotateBasePt();
}

VX_Polygon::VX_Polygon(std::vector<VX_Point> vertices)
    : m_type(EntityType::Polygon), m_vertices(std::move(vertices))
{
    // The edge from the last vertex to the first is implied everywhere in this class, so a stored
    // repeat would count as an extra vertex and a zero-length edge.
    if (m_vertices.size() >= 2 && m_vertices.front() == m_vertices.back())
        m_vertices.pop_back();
    CalculateBorder();
    ResetRotateBasePt();
}

void VX_Polygon::BuildRegular()
{
    const int n = m_data.m_edgeCount;
    m_vertices.clear();
    m_vertices.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Equal steps of the angle parameter: 4 edges from angle 0 with half sizes 10 and 5 give
        // (10, 0), (0, 5), (-10, 0), (0, -5).
        double a = m_data.m_startAngle + 2.0 * std::numbers::pi * i / n;
        m_vertices.emplace_back(m_data.m_halfWidth * std::cos(a), m_data.m_halfHeight * std::sin(a), 0.0);
    }
}

VX_Point VX_Polygon::LocalCentre() const
{
    // A regular polygon is built around the local origin, so nothing needs averaging. A free one
    // uses the mean of its vertices, which is not the centroid of its area.
    if (m_type == EntityType::RegularPolygon || m_vertices.empty())
        return {};
    VX_Point c;
    for (const VX_Point& v : m_vertices)
        c += v;
    return c / static_cast<double>(m_vertices.size());
}

bool VX_Polygon::SetEdgeNum(int n)
{
    if (m_type != EntityType::RegularPolygon || n < MinEdges || n > MaxEdges)
        return false;
    // The frame stays as it is, so the polygon keeps its place, turn and scale while its vertices
    // are rebuilt.
    m_data.m_edgeCount = n;
    BuildRegular();
    CalculateBorder();
    return true;
}

VX_Point VX_Polygon::GetVertex(int i) const
{
    if (i < 0 || i >= GetEdgeNum())
        return {};
    return m_frame.Apply(m_vertices[static_cast<std::size_t>(i)]);
}

bool VX_Polygon::SnapPolygonEndpoint(const VX_Point& p, VX_Point& out, int& first, int& second,
                                     double tol) const
{
    if (!SnapEndpoint(p, out, first, tol)) {
        first = second = -1;
        return false;
    }
    second = 0;
    return true;
}

bool VX_Polygon::SetEndpointPos(int first, int /*second*/, const VX_Point& pos, double tol)
{
    if (first < 0 || first >= GetEdgeNum())
        return false;
    VX_Matrix inv;
    // A frame without an inverse, such as one flattened to a line, gives no local position for the
    // pointer, so the drag is refused.
    if (!m_frame.Inverse(inv))
        return false;
    VX_Point q = inv.Apply(pos);
    if (m_type == EntityType::Polygon) {
        // Only x and y follow the pointer; the vertex keeps its local z.
        m_vertices[static_cast<std::size_t>(first)] = {q.x, q.y,
                                                       m_vertices[static_cast<std::size_t>(first)].z};
        CalculateBorder();
        return true;
    }
    const VX_Point v = m_vertices[static_cast<std::size_t>(first)];
    double lv = std::hypot(v.x, v.y), lq = std::hypot(q.x, q.y);
    // Both lengths are local. A vertex on the centre has no direction and would make the division
    // below fail, and a target on the centre would shrink the polygon to nothing.
    if (lv <= tol || lq <= tol)
        return false;
    double turn = std::atan2(q.y, q.x) - std::atan2(v.y, v.x);
    double f = lq / lv;
    // The scaling acts first, then the rotation. Dragging local vertex (10, 0) to (0, 20) gives a
    // quarter turn and factor 2: the vertex goes to (20, 0), then to (0, 20).
    VX_Matrix local = VX_Matrix::Rotation(VX_Point(), turn, 0) * VX_Matrix::Scaling(VX_Point(), f, f, 1.0);
    // Multiplied on the right, the change acts in local coordinates before the old frame, so the
    // record and vertices stay valid.
    m_frame = m_frame * local;
    CalculateBorder();
    return true;
}

std::unique_ptr<VX_Entity> VX_Polygon::Clone() const
{
    return std::make_unique<VX_Polygon>(*this);
}

int VX_Polygon::GetType() const
{
    return m_type;
}

void VX_Polygon::SaveText(VX_Archive& ar) const
{
    VX_Entity::SaveText(ar);
    if (m_type == EntityType::RegularPolygon) {
        // The centre is not written, because the FRAME line carries it. ReadTextField must take
        // the fields in this same order.
        VX_FieldWriter("REGULAR")
            .Add(m_data.m_reserved)
            .Add(m_data.m_edgeCount)
            .Add(m_data.m_startAngle)
            .Add(m_data.m_halfWidth)
            .Add(m_data.m_halfHeight)
            .WriteTo(ar);
    } else {
        VX_FieldWriter w("VERTICES");
        w.Add(m_vertices.size());
        for (const VX_Point& v : m_vertices)
            w.Add(v);
        w.WriteTo(ar);
    }
    VX_FieldWriter("FRAME").Add(m_frame).WriteTo(ar);
}

bool VX_Polygon::ReadTextField(std::string_view key, VX_FieldReader& f, VX_Archive& ar)
{
    if (key == "REGULAR") {
        if (m_type != EntityType::RegularPolygon)
            throw VX_FormatError("a free polygon holds a regular polygon's record");
        m_data.m_reserved = f.Int();
        m_data.m_edgeCount = f.IntIn(MinEdges, MaxEdges);
        m_data.m_startAngle = f.Double();
        m_data.m_halfWidth = f.Double();
        m_data.m_halfHeight = f.Double();
        if (m_data.m_halfWidth < 0.0 || m_data.m_halfHeight < 0.0)
            throw VX_FormatError("a polygon has a negative size");
        // The file holds no vertices for a regular polygon, so they are rebuilt from the record at
        // once.
        BuildRegular();
        return true;
    }
    if (key == "VERTICES") {
        if (m_type != EntityType::Polygon)
            throw VX_FormatError("a regular polygon holds a vertex list");
        std::size_t n = f.Count(3);
        std::vector<VX_Point> v;
        v.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            v.push_back(f.Point());
        // The list is replaced only after every point has been read, so an exception on the way
        // leaves the old one intact.
        m_vertices = std::move(v);
        return true;
    }
    if (key == "FRAME") {
        m_frame = f.Matrix();
        return true;
    }
    return VX_Entity::ReadTextField(key, f, ar);
}

void VX_Polygon::EndReadText()
{
    // A regular polygon has vertices from construction on, so this rejects a free one whose list
    // is still empty after reading.
    if (m_vertices.empty())
        throw VX_FormatError("a polygon has no vertices");
    VX_Entity::EndReadText();
}

void VX_Polygon::GetEntityPath(VX_PolylineList& list, double /*chord*/) const
{
    if (m_vertices.empty())
        return;
    VX_Polyline pl;
    pl.Points().reserve(m_vertices.size() + 1);
    for (const VX_Point& v : m_vertices)
        pl.AddPoint(m_frame.Apply(v));
    pl.AddPoint(pl.Front());
    list.push_back(std::move(pl));
}

void VX_Polygon::CalculateBorder()
{
    VX_Rect r;
    for (const VX_Point& v : m_vertices)
        r.UnionVX_Rect(m_frame.Apply(v));
    UnionFillBox(r);
    m_box = r;
}

bool VX_Polygon::SnapEndpoint(const VX_Point& p, VX_Point& out, int& index, double tol) const
{
    // A negative value means nothing found yet. The strict comparison lets the lower index win a
    // tie, and without a hit out and index stay untouched.
    double best = -1.0;
    for (int i = 0; i < GetEdgeNum(); ++i) {
        VX_Point v = GetVertex(i);
        double d = p.DistanceTo2D(v);
        if (d <= tol && (best < 0.0 || d < best)) {
            best = d;
            out = v;
            index = i;
        }
    }
    return best >= 0.0;
}

bool VX_Polygon::SnapMiddle(const VX_Point& p, VX_Point& out, int& index, double tol) const
{
    double best = -1.0;
    const int n = GetEdgeNum();
    for (int i = 0; i < n; ++i) {
        // The modulo closes the outline: with 5 vertices, edge 4 runs from vertex 4 to vertex 0.
        // The index returned is that of the edge's first vertex.
        VX_Point m = (GetVertex(i) + GetVertex((i + 1) % n)) * 0.5;
        double d = p.DistanceTo2D(m);
        if (d <= tol && (best < 0.0 || d < best)) {
            best = d;
            out = m;
            index = i;
        }
    }
    return best >= 0.0;
}

bool VX_Polygon::SnapCenter(const VX_Point& p, VX_Point& out, double tol) const
{
    VX_Point c = m_frame.Apply(LocalCentre());
    if (p.DistanceTo2D(c) > tol)
        return false;
    out = c;
    return true;
}

bool VX_Polygon::CanToBezier() const
{
    return !m_vertices.empty();
}

int VX_Polygon::GetSegmentCounts() const
{
    return m_vertices.empty() ? 0 : 1;
}

std::unique_ptr<VX_BezierSegment> VX_Polygon::GetNewSegment(int i) const
{
    if (i != 0 || m_vertices.empty())
        return nullptr;
    std::vector<VX_BezierNode> nodes;
    nodes.reserve(m_vertices.size());
    // The nodes carry no closing repeat, as the segment is made closed.
    for (const VX_Point& v : m_vertices)
        nodes.emplace_back(m_frame.Apply(v));
    return MakeSegment(std::move(nodes), true);
}

void VX_Polygon::TransByMatrix(const VX_Matrix& matrix)
{
    m_frame = matrix * m_frame;
    VX_Entity::TransByMatrix(matrix);
}

bool VX_Polygon::GetEntityHead(VX_Point& head) const
{
    if (m_vertices.empty())
        return false;
    head = GetVertex(0);
    return true;
}

bool VX_Polygon::GetEntityTail(VX_Point& tail) const
{
    return GetEntityHead(tail);
}
