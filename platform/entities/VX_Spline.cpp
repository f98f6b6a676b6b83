/*
 * Draws a uniform cubic B-spline by turning it into Bezier pieces. The control points and the
 * closed flag are the only shape data kept here; ToSegment derives the curve anew for each path,
 * border, end point or conversion request. With too few controls it gives an empty segment, and
 * CanToBezier reports the same limits.
 */
#include "VX_Spline.h"

#include "VX_Archive.h"
#include "VX_FieldReader.h"
#include "VX_FieldWriter.h"

VX_Spline::VX_Spline()
{
    CalculateBorder();
}

VX_Spline::VX_Spline(std::vector<VX_Point> controls, bool closed)
    : m_controls(std::move(controls)), m_closed(closed)
{
    CalculateBorder();
    ResetRotateBasePt();
}

VX_BezierSegment VX_Spline::ToSegment() const
{
    const std::size_t n = m_controls.size();
    std::vector<VX_Point> q;
    if (m_closed) {
        if (n < 3)
            return VX_BezierSegment();
        // Repeating the first three controls lets the spans run round the seam, one span per
        // control.
        q = m_controls;
        q.insert(q.end(), m_controls.begin(), m_controls.begin() + 3);
    } else {
        if (n < 2)
            return VX_BezierSegment();
        // With each end control present three times, the curve starts and ends exactly on it: the
        // first b0 is (c0 + 4 c0 + c0) / 6 = c0. Four controls give eight points and five spans.
        q.push_back(m_controls.front());
        q.push_back(m_controls.front());
        q.insert(q.end(), m_controls.begin(), m_controls.end());
        q.push_back(m_controls.back());
        q.push_back(m_controls.back());
    }
    // Span i over q[i..i+3] as a Bezier piece.
    std::vector<VX_BezierNode> nodes;
    // Cannot wrap below zero, as q holds at least six points here.
    const std::size_t spans = q.size() - 3;
    for (std::size_t i = 0; i < spans; ++i) {
        const VX_Point &p0 = q[i], &p1 = q[i + 1], &p2 = q[i + 2], &p3 = q[i + 3];
        VX_Point b0 = (p0 + p1 * 4.0 + p2) / 6.0;
        VX_Point b1 = (p1 * 2.0 + p2) / 3.0;
        VX_Point b2 = (p1 + p2 * 2.0) / 3.0;
        VX_Point b3 = (p1 + p2 * 4.0 + p3) / 6.0;
        if (i == 0)
            nodes.emplace_back(b0, b0, b1, VX_BezierNode::Smooth, VX_BezierNode::Cubic);
        else
            nodes.back().m_out = b1;
        // The b3 of a span equals the b0 of the next, so neighbours share one node and the next
        // span only fills in its outgoing handle.
        nodes.emplace_back(b3, b2, b3, VX_BezierNode::Smooth, VX_BezierNode::Cubic);
    }
    if (m_closed) {
        // The last span ends where the first begins.
        VX_BezierNode last = nodes.back();
        // The duplicate end node is dropped, and its incoming handle moves to the first node so
        // that the seam stays smooth.
        nodes.pop_back();
        nodes.front().m_in = last.m_in;
    }
    return VX_BezierSegment(std::move(nodes), m_closed);
}

std::unique_ptr<VX_Entity> VX_Spline::Clone() const
{
    return std::make_unique<VX_Spline>(*this);
}

int VX_Spline::GetType() const
{
    return EntityType::Spline;
}

void VX_Spline::SaveText(VX_Archive& ar) const
{
    VX_Entity::SaveText(ar);
    VX_FieldWriter w("SPLINE");
    w.AddFlag(m_closed).Add(m_controls.size());
    for (const VX_Point& p : m_controls)
        w.Add(p);
    w.WriteTo(ar);
}

bool VX_Spline::ReadTextField(std::string_view key, VX_FieldReader& f, VX_Archive& ar)
{
    if (key != "SPLINE")
        return VX_Entity::ReadTextField(key, f, ar);
    bool closed = f.Flag();
    std::size_t n = f.Count(3);
    std::vector<VX_Point> c;
    c.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        c.push_back(f.Point());
    // Assigned only after all points are read, so the old controls and flag stay in place until
    // then.
    m_controls = std::move(c);
    m_closed = closed;
    return true;
}

void VX_Spline::GetEntityPath(VX_PolylineList& list, double chord) const
{
    VX_BezierSegment s = ToSegment();
    if (s.GetSize() > 0)
        s.GetEntityPath(list, chord);
}

void VX_Spline::CalculateBorder()
{
    m_box = ToSegment().CurveBox();
    UnionFillBox(m_box);
}

bool VX_Spline::CanToBezier() const
{
    // Must keep the limits of ToSegment, since GetSegmentCounts and GetNewSegment rely on this
    // answer.
    return m_controls.size() >= (m_closed ? 3u : 2u);
}

int VX_Spline::GetSegmentCounts() const
{
    return CanToBezier() ? 1 : 0;
}

std::unique_ptr<VX_BezierSegment> VX_Spline::GetNewSegment(int i) const
{
    if (i != 0 || !CanToBezier())
        return nullptr;
    VX_BezierSegment seg = ToSegment();
    return MakeSegment(seg.GetNodes(), seg.IsClosed());
}

void VX_Spline::TransByMatrix(const VX_Matrix& matrix)
{
    // Moving the controls moves the curve exactly under an affine matrix, because the weights of
    // each curve point add up to one.
    for (VX_Point& p : m_controls)
        p = matrix.Apply(p);
    VX_Entity::TransByMatrix(matrix);
}

bool VX_Spline::GetEntityHead(VX_Point& head) const
{
    // Taken from the curve, not from the controls: a closed spline's first node is (c0 + 4 c1 +
    // c2) / 6, which need not be a control point.
    VX_BezierSegment s = ToSegment();
    return s.GetEntityHead(head);
}

bool VX_Spline::GetEntityTail(VX_Point& tail) const
{
    VX_BezierSegment s = ToSegment();
    return s.GetEntityTail(tail);
}
