/*
 * Keeps an ellipse as semi-axes and angles about a local origin plus a frame matrix, and derives
 * the rest on demand. Arc() packs these members into a VX_ArcMath, which supplies the path, the
 * box, the end and middle points and the Bezier nodes. Editing angles or axes ends with a new box,
 * while a transform changes the frame and leaves fills and box to the base class.
 */
#include "VX_Ellipse.h"

#include "VX_Archive.h"
#include "VX_BezierSegment.h"
#include "VX_FieldReader.h"
#include "VX_FieldWriter.h"
#include "VX_Tolerance.h"

#include <cmath>
#include <numbers>

VX_Ellipse::VX_Ellipse() = default;

VX_Ellipse::VX_Ellipse(const EllipseData& d, int type)
    : m_type(type == EntityType::Ellipse ? EntityType::Ellipse : EntityType::EllipseArc), m_kind(d.m_kind),
      m_a(std::abs(d.m_a)), m_b(std::abs(d.m_b)), m_start(VX_NormalizeAngle(d.m_start)),
      m_end(VX_NormalizeAngle(d.m_end)),
      m_frame(VX_Matrix::Translation(d.m_centre.x, d.m_centre.y, d.m_centre.z))
{
    CalculateBorder();
    // Has to follow CalculateBorder, because the base point is the centre of the box.
    ResetRotateBasePt();
}

// The centre stays at its default: the position lives in the frame, not in the record.
EllipseData VX_Ellipse::GetLocalData() const
{
    EllipseData d;
    d.m_kind = m_kind;
    d.m_a = m_a;
    d.m_b = m_b;
    d.m_start = m_start;
    d.m_end = m_end;
    return d;
}

// Exact comparison works because the setters normalise both angles: a range of 0 to a full turn is
// stored as 0 and 0.
bool VX_Ellipse::IsFull() const
{
    return m_start == m_end;
}

void VX_Ellipse::GetSEAngle(double& start, double& end) const
{
    start = m_start;
    end = m_end;
}

void VX_Ellipse::SetSEAngle(double start, double end)
{
    m_start = VX_NormalizeAngle(start);
    m_end = VX_NormalizeAngle(end);
    CalculateBorder();
}

bool VX_Ellipse::SetEndpointPos(int index, const VX_Point& pos, double tol, bool onto)
{
    if (index != 0 && index != 1)
        return false;
    VX_Matrix inv;
    if (!m_frame.Inverse(inv) || m_a <= 0.0 || m_b <= 0.0)
        return false;
    VX_Point q = inv.Apply(pos);
    if (std::hypot(q.x, q.y) <= tol)
        return false;
    // Dividing by the semi-axes maps the ellipse to a unit circle, so t is the curve's parameter
    // and not the angle of the ray. With axes 4 and 2, the local point (4, 2) gives 45 degrees,
    // not about 27.
    double t = VX_NormalizeAngle(std::atan2(q.y / m_b, q.x / m_a));
    if (index == 0)
        m_start = t;
    else
        m_end = t;
    if (onto) {
        // k tells how far outside the ellipse the point lies. For (4, 2) on axes 4 and 2 it is
        // about 1.41; the axes become about 5.66 and 2.83, and the end at 45 degrees falls on the
        // point.
        const double k = std::hypot(q.x / m_a, q.y / m_b);
        m_a *= k;
        m_b *= k;
    }
    CalculateBorder();
    return true;
}

VX_ArcMath VX_Ellipse::Arc() const
{
    VX_ArcMath a;
    a.frame = m_frame;
    a.rx = m_a;
    a.ry = m_b;
    a.start = m_start;
    a.sweep = VX_SweepOf(m_start, m_end);
    return a;
}

std::unique_ptr<VX_Entity> VX_Ellipse::Clone() const
{
    return std::make_unique<VX_Ellipse>(*this);
}

int VX_Ellipse::GetType() const
{
    return m_type;
}

void VX_Ellipse::SaveText(VX_Archive& ar) const
{
    VX_Entity::SaveText(ar);
    VX_FieldWriter("ELLIPSE").Add(m_kind).Add(m_a).Add(m_b).Add(m_start).Add(m_end).WriteTo(ar);
    VX_FieldWriter("FRAME").Add(m_frame).WriteTo(ar);
}

bool VX_Ellipse::ReadTextField(std::string_view key, VX_FieldReader& f, VX_Archive& ar)
{
    if (key == "ELLIPSE") {
        m_kind = f.Int();
        m_a = f.Double();
        m_b = f.Double();
        m_start = f.Double();
        m_end = f.Double();
        // The record goes straight into the members, past the abs and normalising of the
        // constructor, so the ranges are checked here.
        if (m_a < 0.0 || m_b < 0.0)
            throw VX_FormatError("an ellipse has a negative axis");
        if (m_start < 0.0 || m_start >= 2.0 * std::numbers::pi || m_end < 0.0 ||
            m_end >= 2.0 * std::numbers::pi)
            throw VX_FormatError("an ellipse angle is out of range");
        return true;
    }
    if (key == "FRAME") {
        m_frame = f.Matrix();
        return true;
    }
    return VX_Entity::ReadTextField(key, f, ar);
}

void VX_Ellipse::GetEntityPath(VX_PolylineList& list, double chord) const
{
    VX_Polyline pl;
    Arc().Flatten(chord, pl.Points(), true);
    list.push_back(std::move(pl));
}

void VX_Ellipse::CalculateBorder()
{
    m_box = Arc().Box();
    UnionFillBox(m_box);
}

bool VX_Ellipse::SnapEndpoint(const VX_Point& p, VX_Point& out, int& index, double tol) const
{
    VX_ArcMath a = Arc();
    VX_Point s = a.StartPoint(), e = a.EndPoint();
    // A whole ellipse has no end 1; de = -1 marks that and keeps it out of both tests. On a tie
    // the start wins.
    double ds = p.DistanceTo2D(s), de = IsFull() ? -1.0 : p.DistanceTo2D(e);
    if (ds <= tol && (de < 0.0 || ds <= de)) {
        out = s;
        index = 0;
        return true;
    }
    if (de >= 0.0 && de <= tol) {
        out = e;
        index = 1;
        return true;
    }
    return false;
}

bool VX_Ellipse::SnapMiddle(const VX_Point& p, VX_Point& out, int& index, double tol) const
{
    VX_ArcMath a = Arc();
    // Half the sweep angle, not half the length of the curve.
    VX_Point m = a.PointAt(a.start + a.sweep * 0.5);
    if (p.DistanceTo2D(m) > tol)
        return false;
    out = m;
    index = 0;
    return true;
}

bool VX_Ellipse::SnapCenter(const VX_Point& p, VX_Point& out, double tol) const
{
    VX_Point c = GetCenter();
    if (p.DistanceTo2D(c) > tol)
        return false;
    out = c;
    return true;
}

bool VX_Ellipse::CanToBezier() const
{
    return m_a > 0.0 || m_b > 0.0;
}

int VX_Ellipse::GetSegmentCounts() const
{
    return CanToBezier() ? 1 : 0;
}

std::unique_ptr<VX_BezierSegment> VX_Ellipse::GetNewSegment(int i) const
{
    if (i != 0 || !CanToBezier())
        return nullptr;
    VX_ArcMath a = Arc();
    std::vector<VX_BezierNode> nodes;
    VX_Point start = a.StartPoint();
    nodes.emplace_back(start);
    nodes.front().m_state = VX_BezierNode::Smooth;
    VX_Point firstOut;
    // Half the chord tolerance for the cubics, so that their flattening stays within it.
    a.ToBezier(VX_Tolerance::GetChord() * 0.5, nodes, firstOut);
    nodes.front().m_out = firstOut;
    bool closed = IsFull();
    if (closed) {
        // The last node lies on the first: it becomes the closing piece's end.
        nodes.front().m_in = nodes.back().m_in;
        // The closing cubic now ends at the first node, so that node takes its kind as well as its
        // incoming handle.
        nodes.front().m_kind = VX_BezierNode::Cubic;
        nodes.pop_back();
    }
    return MakeSegment(std::move(nodes), closed);
}

void VX_Ellipse::TransByMatrix(const VX_Matrix& matrix)
{
    // Multiplying from the left applies the new transform after the frame. It has to come before
    // the base call, which may hatch and measure the new outline.
    m_frame = matrix * m_frame;
    VX_Entity::TransByMatrix(matrix);
}

bool VX_Ellipse::GetEntityHead(VX_Point& head) const
{
    head = Arc().StartPoint();
    return true;
}

bool VX_Ellipse::GetEntityTail(VX_Point& tail) const
{
    tail = Arc().EndPoint();
    return true;
}
