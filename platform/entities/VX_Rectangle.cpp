/*
 * Describes a rectangle by width, height, four roundness fractions and a frame matrix, with the
 * local origin at the bottom-left corner. Corners are numbered top-left, bottom-left,
 * bottom-right, top-right throughout. Pieces turns these values into straight sides and quarter
 * arcs, from which the path, the border and the Bezier segment are all made, so they share one
 * start point and direction. Transforms alter only the frame, while a corner drag alters size and
 * frame together.
 */
#include "VX_Rectangle.h"

#include "VX_Archive.h"
#include "VX_BezierSegment.h"
#include "VX_FieldReader.h"
#include "VX_FieldWriter.h"
#include "VX_Tolerance.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
}

VX_Rectangle::VX_Rectangle()
{
    CalculateBorder();
}

VX_Rectangle::VX_Rectangle(const RectangleData& d)
{
    VX_Rect r;
    // The box around the given points makes their order irrelevant, and the sides come out
    // non-negative.
    for (const VX_Point& p : d.m_corners)
        r.UnionVX_Rect(p);
    m_w = r.Width();
    m_h = r.Height();
    m_frame = VX_Matrix::Translation(r.xmin, r.ymin, d.m_corners[0].z);
    // Also computes the border, so size and frame must be set before it.
    SetRoundness(d.m_round[0], d.m_round[1], d.m_round[2], d.m_round[3]);
    ResetRotateBasePt();
}

void VX_Rectangle::GetRoundness(double& tl, double& bl, double& br, double& tr) const
{
    tl = m_round[0];
    bl = m_round[1];
    br = m_round[2];
    tr = m_round[3];
}

void VX_Rectangle::SetRoundness(double tl, double bl, double br, double tr)
{
    // The finite test is needed because clamp would let a NaN through. An infinite value becomes
    // 0, not 1.
    auto c = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    m_round = {c(tl), c(bl), c(br), c(tr)};
    CalculateBorder();
}

double VX_Rectangle::Radius(int corner) const
{
    // Roundness is a fraction of half the shorter side: 0.5 on 40 x 20 gives 5, and 1 gives 10.
    // Two neighbouring arcs therefore never overlap, and the radii follow when the size changes.
    return m_round[static_cast<std::size_t>(corner)] * std::min(m_w, m_h) * 0.5;
}

VX_Point VX_Rectangle::GetCorner(int i) const
{
    static constexpr double cx[4] = {0, 0, 1, 1}, cy[4] = {1, 0, 0, 1};
    i = std::clamp(i, 0, 3);
    return m_frame.Apply(VX_Point(cx[i] * m_w, cy[i] * m_h, 0.0));
}

// Runs down the left side, then along the bottom, up the right side and back along the top. Line
// ends are local and still need the frame, while arcs carry it with them.
std::vector<VX_Rectangle::Piece> VX_Rectangle::Pieces() const
{
    const double w = m_w, h = m_h;
    const double rTL = Radius(0), rBL = Radius(1), rBR = Radius(2), rTR = Radius(3);
    std::vector<Piece> out;
    auto line = [&out](VX_Point a, VX_Point b) {
        Piece p;
        p.a = a;
        p.b = b;
        out.push_back(p);
    };
    auto arc = [&out, this](VX_Point c, double r, double start) {
        // A square corner yields no arc; its two sides simply meet.
        if (r <= 0.0)
            return;
        Piece p;
        p.isArc = true;
        p.arc.frame = m_frame;
        p.arc.centre = c;
        p.arc.rx = p.arc.ry = r;
        p.arc.start = start;
        p.arc.sweep = kPi / 2.0;
        out.push_back(p);
    };
    // Sides are added even at zero length, so the first piece is a line and callers may read its
    // start point. On 40 x 20 with radius 5 this side runs from (0, 15) to (0, 5), and the next
    // arc around (5, 5) leads on to (5, 0).
    line({0, h - rTL}, {0, rBL});
    arc({rBL, rBL}, rBL, kPi);
    line({rBL, 0}, {w - rBR, 0});
    arc({w - rBR, rBR}, rBR, 1.5 * kPi);
    line({w, rBR}, {w, h - rTR});
    arc({w - rTR, h - rTR}, rTR, 0.0);
    line({w - rTR, h}, {rTL, h});
    arc({rTL, h - rTL}, rTL, 0.5 * kPi);
    return out;
}

void VX_Rectangle::CornerEnds(int i, VX_Point& onVertical, VX_Point& onHorizontal) const
{
    // With radius 0 both points fall on the corner itself.
    const double w = m_w, h = m_h, r = Radius(i);
    VX_Point v, hz;
    switch (i) {
    case 0:
        v = {0, h - r}, hz = {r, h};
        break;
    case 1:
        v = {0, r}, hz = {r, 0};
        break;
    case 2:
        v = {w, r}, hz = {w - r, 0};
        break;
    default:
        v = {w, h - r}, hz = {w - r, h};
        break;
    }
    onVertical = m_frame.Apply(v);
    onHorizontal = m_frame.Apply(hz);
}

bool VX_Rectangle::SetEndpointPos(int index, const VX_Point& pos, double tol)
{
    if (index < 0 || index > 3)
        return false;
    VX_Matrix inv;
    if (!m_frame.Inverse(inv))
        return false;
    static constexpr double cx[4] = {0, 0, 1, 1}, cy[4] = {1, 0, 0, 1};
    // The diagonally opposite corner stays fixed: 0 pairs with 2, 1 with 3.
    const int opp = (index + 2) % 4;
    VX_Point o(cx[opp] * m_w, cy[opp] * m_h, 0.0);
    VX_Point q = inv.Apply(pos);
    double w = std::abs(q.x - o.x), h = std::abs(q.y - o.y);
    if (w <= tol || h <= tol)
        return false;
    // The origin moves to the new lower-left corner in local coordinates. Dragging corner 1 of a
    // 40 x 20 rectangle to local (-10, -5) keeps (40, 20) fixed, shifts the origin by (-10, -5)
    // and gives 50 x 25. If the pointer passes the fixed corner, the minimum and the absolute
    // values keep the sides positive, but the dragged corner then has another number.
    m_frame = m_frame * VX_Matrix::Translation(std::min(q.x, o.x), std::min(q.y, o.y), 0.0);
    m_w = w;
    m_h = h;
    CalculateBorder();
    return true;
}

void VX_Rectangle::DrawBoxWithOffset(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers,
                                     double dx, double dy, int mode) const
{
    DrawWithOffset(dc, zoom, layers, dx, dy, 0.0, mode);
}

std::unique_ptr<VX_Entity> VX_Rectangle::Clone() const
{
    return std::make_unique<VX_Rectangle>(*this);
}

int VX_Rectangle::GetType() const
{
    return EntityType::Rectangle;
}

void VX_Rectangle::SaveText(VX_Archive& ar) const
{
    VX_Entity::SaveText(ar);
    VX_FieldWriter("RECT")
        .Add(m_w)
        .Add(m_h)
        .Add(m_round[0])
        .Add(m_round[1])
        .Add(m_round[2])
        .Add(m_round[3])
        .WriteTo(ar);
    VX_FieldWriter("FRAME").Add(m_frame).WriteTo(ar);
}

bool VX_Rectangle::ReadTextField(std::string_view key, VX_FieldReader& f, VX_Archive& ar)
{
    if (key == "RECT") {
        m_w = f.Double();
        m_h = f.Double();
        // GetNewSegment and Pieces count on sides that are not negative, as the constructor and
        // the corner drag supply them.
        if (m_w < 0.0 || m_h < 0.0)
            throw VX_FormatError("a rectangle has a negative side");
        for (double& r : m_round) {
            r = f.Double();
            if (r < 0.0 || r > 1.0)
                throw VX_FormatError("a corner roundness is out of range");
        }
        return true;
    }
    if (key == "FRAME") {
        m_frame = f.Matrix();
        return true;
    }
    return VX_Entity::ReadTextField(key, f, ar);
}

void VX_Rectangle::GetEntityPath(VX_PolylineList& list, double chord) const
{
    VX_Polyline pl;
    std::vector<VX_Point>& pts = pl.Points();
    const std::vector<Piece> pieces = Pieces();
    // Only this start point is added by hand; each piece then contributes what follows it.
    pts.push_back(m_frame.Apply(pieces.front().a));
    for (const Piece& p : pieces) {
        if (p.isArc)
            p.arc.Flatten(chord, pts, false);
        else
            pts.push_back(m_frame.Apply(p.b));
    }
    // The outline ends exactly where it started.
    pts.back() = pts.front();
    list.push_back(std::move(pl));
}

void VX_Rectangle::CalculateBorder()
{
    VX_Rect r;
    for (const Piece& p : Pieces()) {
        if (p.isArc) {
            // Uses the arc's own extent, since its end points alone would miss a bulge when the
            // frame is turned.
            r.UnionVX_Rect(p.arc.Box());
        } else {
            r.UnionVX_Rect(m_frame.Apply(p.a));
            r.UnionVX_Rect(m_frame.Apply(p.b));
        }
    }
    UnionFillBox(r);
    m_box = r;
}

bool VX_Rectangle::SnapEndpoint(const VX_Point& p, VX_Point& out, int& index, double tol) const
{
    double best = -1.0;
    for (int i = 0; i < 4; ++i) {
        VX_Point e[2];
        CornerEnds(i, e[0], e[1]);
        for (int k = 0; k < 2; ++k) {
            double d = p.DistanceTo2D(e[k]);
            if (d <= tol && (best < 0.0 || d < best)) {
                best = d;
                out = e[k];
                // Indices run from 0 to 7, two per corner, with the end on the vertical side
                // first: corner 2 has 4 and 5. SetEndpointPos takes corner numbers, which are this
                // index divided by 2. On a square corner both ends tie and the even index wins.
                index = 2 * i + k;
            }
        }
    }
    return best >= 0.0;
}

bool VX_Rectangle::SnapMiddle(const VX_Point& p, VX_Point& out, int& index, double tol) const
{
    // Middles of the four sides: left, bottom, right, top.
    const VX_Point mids[4] = {{0, m_h * 0.5}, {m_w * 0.5, 0}, {m_w, m_h * 0.5}, {m_w * 0.5, m_h}};
    double best = -1.0;
    for (int i = 0; i < 4; ++i) {
        // A radius is at most half the shorter side, so these points lie on the outline however
        // round the corners are.
        VX_Point m = m_frame.Apply(mids[i]);
        double d = p.DistanceTo2D(m);
        if (d <= tol && (best < 0.0 || d < best)) {
            best = d;
            out = m;
            index = i;
        }
    }
    return best >= 0.0;
}

bool VX_Rectangle::SnapCenter(const VX_Point& p, VX_Point& out, double tol) const
{
    VX_Point c = m_frame.Apply(VX_Point(m_w * 0.5, m_h * 0.5, 0.0));
    if (p.DistanceTo2D(c) > tol)
        return false;
    out = c;
    return true;
}

bool VX_Rectangle::CanToBezier() const
{
    return true;
}

int VX_Rectangle::GetSegmentCounts() const
{
    return 1;
}

std::unique_ptr<VX_BezierSegment> VX_Rectangle::GetNewSegment(int i) const
{
    if (i != 0)
        return nullptr;
    const std::vector<Piece> pieces = Pieces();
    std::vector<VX_BezierNode> nodes;
    nodes.emplace_back(m_frame.Apply(pieces.front().a));
    for (const Piece& p : pieces) {
        if (p.isArc) {
            VX_Point firstOut;
            // Kept as an index because adding nodes may reallocate the vector and invalidate a
            // reference.
            const std::size_t before = nodes.size() - 1; // the node at the arc's start
            p.arc.ToBezier(VX_Tolerance::GetChord() * 0.5, nodes, firstOut);
            // The arc's first outgoing handle belongs to a node that already exists, so it is set
            // afterwards.
            nodes[before].m_out = firstOut;
        } else {
            VX_Point b = m_frame.Apply(p.b);
            // Skips sides of no length: on 40 x 20 with full roundness the left side runs from (0,
            // 10) to (0, 10) and would double the node.
            if (!nodes.back().m_anchor.IsSamePoint(b))
                nodes.emplace_back(b);
        }
    }
    // The last node is back on the first: it ends the closing piece.
    VX_BezierNode last = nodes.back();
    // The size test keeps the single node of a rectangle without extent.
    if (nodes.size() > 1 && last.m_anchor.IsSamePoint(nodes.front().m_anchor)) {
        nodes.pop_back();
        // The first node was created without knowing the piece that arrives at it, so it takes
        // over the incoming handle and kind from the removed duplicate.
        nodes.front().m_in = last.m_in;
        nodes.front().m_kind = last.m_kind;
    }
    return MakeSegment(std::move(nodes), true);
}

void VX_Rectangle::TransByMatrix(const VX_Matrix& matrix)
{
    // Multiplied on the left, the transform acts after the present frame; sides and roundness keep
    // their local values.
    m_frame = matrix * m_frame;
    VX_Entity::TransByMatrix(matrix);
}

bool VX_Rectangle::GetEntityHead(VX_Point& head) const
{
    // This is the upper end of the left side, just below the top-left rounding, and matches the
    // first point of the path.
    head = m_frame.Apply(Pieces().front().a);
    return true;
}

bool VX_Rectangle::GetEntityTail(VX_Point& tail) const
{
    return GetEntityHead(tail);
}
