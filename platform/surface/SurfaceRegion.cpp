/*
 * Works out the plan outline a surface covers and tells whether a segment passes over it. The
 * constructor builds the outline once, by surface type; a sphere and a vertical cone get none and
 * are tested against their circle instead. Of a triangle model only the triangles near the object
 * box are kept, with an index of their own. IsSegmentOver picks the test and, for a model, also
 * refills the list of triangles under the segment, which holds until the next call. The surface
 * and the model's triangles are held by pointer, so they must outlive the region and stay in
 * place.
 */
#include "SurfaceRegion.h"

#include "Cone.h"
#include "Cylinder.h"
#include "InclinedPlane.h"
#include "LadderPlane.h"
#include "STLModel.h"
#include "Sphere.h"
#include "SurfacePrimitives.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kNotAbove180 = 179.99999999;
constexpr double kPi = 3.141592653589793;

double PlanArea(const CSurfaceRegion::Outline& o)
{
    double twice = 0.0;
    // Shoelace sum, which needs the outline closed; the absolute value makes either winding count
    // alike.
    for (std::size_t i = 0; i + 1 < o.size(); ++i)
        twice += o[i].x * o[i + 1].y - o[i + 1].x * o[i].y;
    return std::abs(twice) * 0.5;
}

/// The outline, or none when it has (nearly) no area.
CSurfaceRegion::Outline Present(CSurfaceRegion::Outline o)
{
    // Written as a negated >= so that an area that is not a number also clears the outline.
    if (!(PlanArea(o) >= CSurfaceRegion::MinOutlineArea))
        o.clear();
    return o;
}

CSurfaceRegion::Outline Rounded(std::initializer_list<VX_Point> pts)
{
    CSurfaceRegion::Outline o(pts);
    for (VX_Point& p : o)
        p.RoundingUp(6);
    return o;
}

CSurfaceRegion::Outline Rect(double x0, double y0, double x1, double y1, double z)
{
    return {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, {x0, y0, z}};
}

void Angles(double startDeg, double endDeg, double& a1, double& a2)
{
    a1 = startDeg * SurfaceAngles::DegToRad;
    a2 = endDeg * SurfaceAngles::DegToRad;
    // Past 180 degrees a lying surface turns back underneath, so its plan reaches furthest at 180.
    // A window of 0 to 270 would otherwise end at cos 270 = 0, on the axis, instead of at -1, the
    // far side.
    if (startDeg <= kNotAbove180 && a2 >= kPi)
        a2 = kPi;
}

/// The lying revolved outline: radius r0 at P, r1 at P + D h.
CSurfaceRegion::Outline Lying(const CPoint3D& P, const CPoint3D& axis, double h, double r0, double r1,
                              double startDeg, double endDeg)
{
    double a1, a2;
    Angles(startDeg, endDeg, a1, a2);
    const VX_Point D = axis.GetNormal();
    VX_Point u = D;
    u.Rotate(VX_Point(), -SurfaceAngles::QuarterTurn, 0);
    const VX_Point T = P + D * h;
    const VX_Point u0 = u * r0, u1 = u * r1;
    // A point at angle a lies r cos a across the axis in plan, so the window's two ends give the
    // long sides: 0 to 180 degrees with r = 5 runs from +5 to -5. The first corner is repeated to
    // close the outline.
    return Rounded({P + u0 * std::cos(a1), T + u1 * std::cos(a1), T + u1 * std::cos(a2),
                    P + u0 * std::cos(a2), P + u0 * std::cos(a1)});
}

} // namespace

CSurfaceRegion::CSurfaceRegion(const CEntity* surface, const VX_Rect& objectBox,
                               const VX_BoxIndex* triangleIndex)
    : m_surface(surface)
{
    if (!surface)
        return;
    switch (surface->GetType()) {
    case eEntityType::Cylinder: {
        const auto& c = static_cast<const CCylinder&>(*surface);
        m_outline = Present(
            Lying(c.Position(), c.Axis(), c.Height(), c.Radius(), c.Radius(), c.StartAngle(), c.EndAngle()));
        break;
    }
    case eEntityType::Cone: {
        const auto& c = static_cast<const CCone&>(*surface);
        // A vertical cone gets no outline; IsUsable and IsSegmentOver ask IsVertical again to
        // allow for that.
        if (!c.IsVertical())
            m_outline = Present(Lying(c.Position(), c.Axis(), c.Height(), c.BottomRadius(), c.TopRadius(),
                                      c.StartAngle(), c.EndAngle()));
        break;
    }
    case eEntityType::InclinedPlane: {
        const auto& p = static_cast<const CInclinedPlane&>(*surface);
        const double x1 = p.Corner0().x, y1 = p.Corner0().y;
        const double x2 = x1 + (p.Corner1().x - x1), y2 = y1 + (p.Corner1().y - y1);
        m_outline = Present(Rounded({{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}}));
        break;
    }
    case eEntityType::LadderPlane: {
        const auto& l = static_cast<const CLadderPlane&>(*surface);
        double xmin = 1e10, ymin = 1e10, xmax = -1e10, ymax = -1e10;
        for (int i = 0; i < l.GetPlaneArraySize(); ++i) {
            const COnePlane& s = *l.GetPlane(i);
            const VX_Point& o = s.m_origin;
            xmin = std::min(xmin, o.x), xmax = std::max(xmax, o.x + s.m_length);
            ymin = std::min(ymin, o.y), ymax = std::max(ymax, o.y + s.m_width);
            // One entry per step, even when Present empties it, so the index matches that of
            // GetPlane.
            m_stepOutlines.push_back(Present(Rect(o.x, o.y, o.x + s.m_length, o.y + s.m_width, o.z)));
        }
        Outline o = Rect(xmin, ymin, xmax, ymax, 0.0);
        for (VX_Point& p : o)
            p.RoundingUp(6);
        m_outline = Present(std::move(o));
        break;
    }
    case eEntityType::STLModel:
        BuildModel(static_cast<const CSTLModel&>(*surface), objectBox, triangleIndex);
        break;
    case eEntityType::Sphere:
        break;
    }
}

CSurfaceRegion::~CSurfaceRegion() = default;

void CSurfaceRegion::BuildModel(const CSTLModel& model, const VX_Rect& objectBox, const VX_BoxIndex* index)
{
    const std::vector<CTriChip>& all = model.Triangles();
    VX_Rect box;
    auto take = [&](const CTriChip& t) {
        if (!TriangleOverlapsBox(t, objectBox))
            return;
        // A triangle and its closed outline share one position in the two lists, which is also the
        // rank given to m_nearIndex below.
        m_nearTriangles.push_back(&t);
        m_triangleOutlines.push_back({t.m_v[0], t.m_v[1], t.m_v[2], t.m_v[0]});
        for (const VX_Point& p : t.m_v)
            box.UnionVX_Rect(p);
    };
    if (index) {
        std::vector<std::uint32_t> ranks;
        index->Query(objectBox, ranks);
        // The ranks are taken as positions in the model's list; one beyond its end is skipped, and
        // take tests the box again.
        for (std::uint32_t r : ranks)
            if (r < all.size())
                take(all[r]);
    } else {
        for (const CTriChip& t : all)
            take(t);
    }
    std::vector<VX_BoxIndex::Item> items;
    items.reserve(m_nearTriangles.size());
    for (std::size_t i = 0; i < m_nearTriangles.size(); ++i) {
        const auto& v = m_nearTriangles[i]->m_v;
        const auto [xmin, xmax] = std::minmax({v[0].x, v[1].x, v[2].x});
        const auto [ymin, ymax] = std::minmax({v[0].y, v[1].y, v[2].y});
        items.push_back({xmin, xmax, ymin, ymax, static_cast<std::uint32_t>(i)});
    }
    m_nearIndex.Build(std::move(items));
    // An empty box keeps its huge bounds, which the validity test refuses.
    m_outline = Present(Rect(box.xmin, box.ymin, box.xmax, box.ymax, 0.0));
}

bool CSurfaceRegion::IsOutlineValid(const Outline& outline)
{
    // An empty outline passes, so emptiness is left to IsUsable; a coordinate that is not a number
    // fails the comparison.
    return std::all_of(outline.begin(), outline.end(), [](const VX_Point& p) {
        return std::abs(p.x) <= MaxOutlineCoordinate && std::abs(p.y) <= MaxOutlineCoordinate;
    });
}

bool CSurfaceRegion::IsUsable() const
{
    if (!m_surface || !IsOutlineValid(m_outline))
        return false;
    switch (m_surface->GetType()) {
    case eEntityType::Sphere:
        return true;
    case eEntityType::Cone:
        return static_cast<const CCone&>(*m_surface).IsVertical() || !m_outline.empty();
    default:
        return !m_outline.empty();
    }
}

bool CSurfaceRegion::IsOverOutline(const VX_Point& a, const VX_Point& b) const
{
    if (m_outline.empty())
        return false;
    // Without a crossing the segment lies wholly inside or wholly outside, so testing a alone
    // decides. m_crossings is scratch that this const method overwrites, so calls on one region
    // must not run at the same time.
    return CountSegmentPolygonCrossings(a, b, m_outline, m_crossings) > 0 ||
           IsPointInConvexPolygon(a, m_outline);
}

bool CSurfaceRegion::IsSegmentOver(const VX_Point& a, const VX_Point& b)
{
    if (!m_surface)
        return false;
    VX_Point out[2];
    switch (m_surface->GetType()) {
    case eEntityType::Cylinder:
    case eEntityType::InclinedPlane:
    case eEntityType::LadderPlane:
        return IsOverOutline(a, b);
    case eEntityType::Cone: {
        const auto& c = static_cast<const CCone&>(*m_surface);
        if (!c.IsVertical())
            return IsOverOutline(a, b);
        // The circle test counts only crossings, so a segment wholly inside is caught by the
        // distance of a; a mere touch is not over.
        return IsSegmentOverRound(a, b, c.Position(), c.BottomRadius(), out) > 0 ||
               a.DistanceTo2D(c.Position()) < c.BottomRadius();
    }
    case eEntityType::Sphere: {
        const auto& s = static_cast<const CSphere&>(*m_surface);
        return IsSegmentOverRound(a, b, s.Centre(), s.Radius(), out) > 0 ||
               a.DistanceTo2D(s.Centre()) < s.Radius();
    }
    case eEntityType::STLModel:
        // For a model, being over the outline is not enough: the segment must also meet one of the
        // triangles kept.
        if (IsOverOutline(a, b))
            return SelectTrianglesUnderSegment(a, b);
        // Every test replaces the triangles under the segment.
        m_underSegment.clear();
        m_outlinesUnder.clear();
        return false;
    }
    return false;
}

int CSurfaceRegion::IsSegmentOverRound(const VX_Point& a, const VX_Point& b, const VX_Point& centre,
                                       double radius, VX_Point out[2])
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    VX_Point F = a;
    // With no plan length F stays at a and the result is 0; the caller's own distance test then
    // decides.
    if (len2 > 0.0)
        F = a + (b - a) * (((centre.x - a.x) * dx + (centre.y - a.y) * dy) / len2);
    const double d = F.DistanceTo2D(centre);
    if (d > radius)
        return 0;
    // A tangent counts as no crossing here, though out[0] receives the touching point.
    if (d == radius) {
        out[0] = F;
        return 0;
    }
    if (len2 <= 0.0)
        return 0;
    // Half the chord as a fraction of the segment: radius 5, d = 3 and a plan length of 16 give 4
    // / 16 = 0.25.
    const double t = std::sqrt(radius * radius - d * d) / std::sqrt(len2);
    const VX_Point X0 = F - (b - a) * t, X1 = F + (b - a) * t;
    auto onSegment = [&](const VX_Point& p) {
        return VX_Point::PtDistToSegment(VX_Point(p.x, p.y), VX_Point(a.x, a.y), VX_Point(b.x, b.y)) <= 1e-8;
    };
    out[0] = X0;
    out[1] = X1;
    int count = 2;
    if (!onSegment(X1))
        count = 1;
    if (!onSegment(X0)) {
        --count;
        if (count > 0)
            out[0] = X1;
    }
    return count;
}

bool CSurfaceRegion::SelectTrianglesUnderSegment(const VX_Point& a, const VX_Point& b)
{
    m_underSegment.clear();
    m_outlinesUnder.clear();
    // Only triangles whose plan box meets the segment's can lie under it; the ascending ranks
    // keep the model's order.
    m_nearIndex.Query(VX_Rect(std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)),
                      m_ranks);
    for (std::uint32_t i : m_ranks) {
        // A reference, because its address goes into m_outlinesUnder; m_triangleOutlines must not
        // grow while those addresses are in use.
        const Outline& o = m_triangleOutlines[i];
        if (IsTriangleVertical(&o))
            continue;
        if (CountSegmentPolygonCrossings(a, b, o, m_crossings) > 0 ||
            IsPointInTriangle(a, *m_nearTriangles[i])) {
            m_underSegment.push_back(m_nearTriangles[i]);
            m_outlinesUnder.push_back(&o);
        }
    }
    return !m_underSegment.empty();
}

// Three corners sharing one x or one y within 1e-8 count as vertical; so does a missing or short
// outline, which makes the caller skip it.
bool CSurfaceRegion::IsTriangleVertical(const Outline* outline)
{
    if (!outline || outline->size() < 3)
        return true;
    const VX_Point &p0 = (*outline)[0], &p1 = (*outline)[1], &p2 = (*outline)[2];
    return (std::abs(p0.x - p1.x) < 1e-8 && std::abs(p0.x - p2.x) < 1e-8) ||
           (std::abs(p0.y - p1.y) < 1e-8 && std::abs(p0.y - p2.y) < 1e-8);
}

bool CSurfaceRegion::TriangleOverlapsBox(const CTriChip& t, const VX_Rect& box)
{
    const auto [xmin, xmax] = std::minmax({t.m_v[0].x, t.m_v[1].x, t.m_v[2].x});
    const auto [ymin, ymax] = std::minmax({t.m_v[0].y, t.m_v[1].y, t.m_v[2].y});
    // Compares plan boxes, so touching counts and a triangle can pass though only its box meets
    // the other.
    return xmin <= box.xmax && xmax >= box.xmin && ymin <= box.ymax && ymax >= box.ymin;
}
