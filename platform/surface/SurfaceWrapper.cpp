/*
 * Wraps flat points and polylines onto a work piece in one of two ways. For a single surface,
 * BeginSingleSurface checks it and prepares the shared outline, the point and polyline methods
 * then pick the closed form by surface type, and EndSingleSurface drops that state, so the order
 * of calls matters. For several surfaces, SetPart comes first and BuildRegions once per object;
 * ProjectPolylines then cuts each path into segments, and ProjectSegment passes each one through
 * the regions it lies over.
 */
#include "SurfaceWrapper.h"

#include "Cone.h"
#include "Cylinder.h"
#include "InclinedPlane.h"
#include "Part.h"
#include "STLModel.h"
#include "Sphere.h"
#include "SurfacePrimitives.h"

#include <algorithm>
#include <cmath>

namespace {

// Shoelace sum, which needs a closed outline because the side from last to first point is not
// added here. A 2 by 3 rectangle sums to 12 and gives 6; the absolute value makes the direction of
// travel irrelevant, and an empty outline gives 0.
double PolygonArea(const std::vector<VX_Point>& outline)
{
    double twice = 0.0;
    for (std::size_t i = 0; i + 1 < outline.size(); ++i)
        twice += outline[i].x * outline[i + 1].y - outline[i + 1].x * outline[i].y;
    return std::abs(twice) * 0.5;
}

} // namespace

CSurfaceWrapper::CSurfaceWrapper() = default;

CSurfaceWrapper::~CSurfaceWrapper()
{
    FreeRegions();
}

void CSurfaceWrapper::SetPart(const CPart* part)
{
    // The regions point into the old part's surfaces, and the indexes are keyed by the addresses
    // of its models, so neither may outlive the change of part.
    FreeRegions();
    m_triangleIndexes.clear();
    m_part = part;
}

void CSurfaceWrapper::BuildRegions(const VX_Rect& objectBox)
{
    // Done before the early return, so a missing or empty part does not leave the previous
    // object's regions in place.
    FreeRegions();
    if (!m_part || m_part->IsEmpty())
        return;
    for (int i = 0; i < m_part->GetEntitySize(); ++i) {
        const CEntity* surface = m_part->GetEntity(i);
        const VX_BoxIndex* index = nullptr;
        if (surface->GetType() == eEntityType::STLModel)
            index = &TriangleIndex(static_cast<const CSTLModel&>(*surface));
        auto region = std::make_unique<CSurfaceRegion>(surface, objectBox, index);
        if (region->IsUsable())
            m_regions.push_back(std::move(region));
    }
}

void CSurfaceWrapper::FreeRegions()
{
    m_regions.clear();
}

const VX_BoxIndex& CSurfaceWrapper::TriangleIndex(const CSTLModel& model)
{
    // Built at the first request for a model and reused for later objects. The reference returned
    // stays good when other models are added, since std::map does not move its elements.
    auto [it, added] = m_triangleIndexes.try_emplace(&model);
    if (added) {
        const std::vector<CTriChip>& all = model.Triangles();
        std::vector<VX_BoxIndex::Item> items;
        items.reserve(all.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            const auto& v = all[i].m_v;
            // The initializer-list form of std::minmax returns values; the two-argument form would
            // return references.
            const auto [xmin, xmax] = std::minmax({v[0].x, v[1].x, v[2].x});
            const auto [ymin, ymax] = std::minmax({v[0].y, v[1].y, v[2].y});
            items.push_back({xmin, xmax, ymin, ymax, static_cast<std::uint32_t>(i)});
        }
        it->second.Build(std::move(items));
    }
    return it->second;
}

// --- one surface ---

bool CSurfaceWrapper::BeginSingleSurface(const CEntity& surface)
{
    ClearOutline();
    // The lying-cone case below calls this method again with *m_coneAsCylinder as the surface;
    // resetting it then would destroy the argument in use.
    if (&surface != m_coneAsCylinder.get())
        m_coneAsCylinder.reset();
    switch (surface.GetType()) {
    case eEntityType::Cylinder: {
        const auto& c = static_cast<const CCylinder&>(surface);
        // Written as negated comparisons so that a NaN radius or height is refused too.
        if (!(c.Radius() > 0.0) || !(c.Height() > 0.0))
            return false;
        BuildCylinderOutline(c, m_outline);
        // Equal start and end angles give an outline without width, which the area test turns
        // down.
        return PolygonArea(m_outline) >= CSurfaceRegion::MinOutlineArea;
    }
    case eEntityType::InclinedPlane:
        BuildInclinedPlaneOutline(static_cast<const CInclinedPlane&>(surface), m_outline);
        return !m_outline.empty();
    case eEntityType::Sphere:
        return static_cast<const CSphere&>(surface).Radius() > 0.0;
    case eEntityType::Cone: {
        const auto& c = static_cast<const CCone&>(surface);
        const double r1 = c.TopRadius(), r2 = c.BottomRadius(), h = c.Height();
        // A standing cone needs only a slant length above zero; it fails when the radii are equal
        // and the height is 0.
        if (c.IsVertical())
            return std::hypot(r2 - r1, h) > 0.0;
        if (!(r2 > 0.0) || !(h > 0.0))
            return false;
        // A lying cone of equal radii has its apex at infinity: it is the cylinder.
        if (std::abs(r2 - r1) < 1e-9) {
            m_coneAsCylinder = std::make_unique<CCylinder>(c.Position(), r2, h, c.StartAngle(), c.EndAngle());
            m_coneAsCylinder->SetAxis(c.Axis());
            // The second pass builds the cylinder's outline and applies the cylinder's own checks.
            return BeginSingleSurface(*m_coneAsCylinder);
        }
        return r1 < r2;
    }
    default:
        return false;
    }
}

void CSurfaceWrapper::EndSingleSurface()
{
    ClearOutline();
    m_coneAsCylinder.reset();
}

void CSurfaceWrapper::WrapPointSingleSurface(const CEntity& surface, VX_Point& p)
{
    // Sends calls made with the original cone to its cylinder. The address test ends the recursion
    // once the cylinder itself is the argument.
    if (m_coneAsCylinder && &surface != m_coneAsCylinder.get()) {
        WrapPointSingleSurface(*m_coneAsCylinder, p);
        return;
    }
    // A point outside the wrapped region leaves q as it was, so p comes back unchanged.
    VX_Point q = p;
    switch (surface.GetType()) {
    case eEntityType::Cylinder:
        if (IsPointInConvexPolygon(p, m_outline))
            MapPointOnCylinder(p, static_cast<const CCylinder&>(surface), q);
        break;
    case eEntityType::InclinedPlane:
        if (IsPointInConvexPolygon(p, m_outline))
            MapPointOnInclinedPlane(p, static_cast<const CInclinedPlane&>(surface), q);
        break;
    case eEntityType::Sphere: {
        const auto& s = static_cast<const CSphere&>(surface);
        // The flat reach of the sphere is a quarter of its circumference: radius 10 takes in
        // points up to about 15.708 from the centre.
        if (IsPointWithinDistance(p, s.Centre(), s.Radius() * 1.57079632675))
            q = MapPointOnSphere(p, s);
        break;
    }
    case eEntityType::Cone: {
        const auto& c = static_cast<const CCone&>(surface);
        if (c.IsVertical()) {
            // Flat radius of the developed cone: the top radius plus the slant length. Radii 2 and
            // 5 with height 4 give 2 + 5 = 7.
            const double R = std::hypot(c.BottomRadius() - c.TopRadius(), c.Height()) + c.TopRadius();
            if (IsPointInDiskSector(p, c.Position(), R, c.StartAngle() * SurfaceAngles::DegToRad,
                                    c.EndAngle() * SurfaceAngles::DegToRad))
                MapPointOnVerticalCone(p, c, q);
        } else {
            // A lying cone has only the polyline path here, so the point travels as a polyline of
            // one point. Any other result than a single point leaves it flat.
            VX_PolylineList in{VX_Polyline({p})}, out;
            WrapPolylinesOnCone(in, c, out);
            if (!out.empty() && out.front().GetSize() == 1)
                q = out.front().Front();
        }
        break;
    }
    default:
        break;
    }
    p = q;
}

void CSurfaceWrapper::WrapPolylinesSingleSurface(const CEntity& surface, const VX_PolylineList& in,
                                                 VX_PolylineList& out)
{
    if (m_coneAsCylinder && &surface != m_coneAsCylinder.get()) {
        WrapPolylinesSingleSurface(*m_coneAsCylinder, in, out);
        return;
    }
    switch (surface.GetType()) {
    case eEntityType::Cylinder:
        WrapPolylinesOnCylinder(in, static_cast<const CCylinder&>(surface), out);
        break;
    case eEntityType::InclinedPlane:
        WrapPolylinesOnInclinedPlane(in, static_cast<const CInclinedPlane&>(surface), out);
        break;
    case eEntityType::Sphere:
        WrapPolylinesOnSphere(in, static_cast<const CSphere&>(surface), out);
        break;
    case eEntityType::Cone:
        WrapPolylinesOnCone(in, static_cast<const CCone&>(surface), out);
        break;
    default:
        // Unsupported types pass the paths through flat, so there is still one output per input.
        out.insert(out.end(), in.begin(), in.end());
        break;
    }
}

// --- several surfaces ---

void CSurfaceWrapper::ProjectPolylines(const VX_PolylineList& in, VX_PolylineList& out)
{
    for (const VX_Polyline& source : in) {
        VX_Polyline result;
        bool havePrev = false;
        VX_Point prev;
        for (VX_Point p : source.Points()) {
            p.RoundingUp(6);
            if (!havePrev) {
                // A polyline of one point never reaches ProjectSegment, so its result is empty.
                prev = p;
                havePrev = true;
            } else if (!(prev.DistanceTo(p) < 0.0001)) {
                // The distance is measured from the last point kept, not the last one read, so
                // small steps add up: points 0.00006 apart on a line are used every second time.
                ProjectSegment(prev, p, result);
                prev = p;
            }
        }
        // Neighbouring segments both add the point they share, so duplicates must go before the
        // collinear points are looked for.
        RemoveDuplicatePoints(&result);
        RemoveCollinearPoints(&result);
        out.push_back(std::move(result));
    }
}

void CSurfaceWrapper::ProjectSegment(const VX_Point& a, const VX_Point& b, VX_Polyline& result)
{
    // All regions are tested against the original segment. That holds for the later passes as
    // well, because projection changes heights and not plan positions.
    std::vector<CSurfaceRegion*> over;
    for (const auto& region : m_regions)
        if (region->IsSegmentOver(a, b))
            over.push_back(region.get());
    if (over.empty()) {
        result.AddPoint(a);
        result.AddPoint(b);
        return;
    }
    // Each region works on the chain the previous one left, so heights build up in region order;
    // the two vectors swap roles at each pass.
    std::vector<VX_Point> chain{a, b}, next;
    for (CSurfaceRegion* region : over) {
        next.swap(chain);
        chain.clear();
        for (VX_Point& p : next)
            p.RoundingUp(6);
        // Only the first pair passes 0 and so includes its start. With a chain a, m, b, the pair
        // (m, b) passes 1, since m was already added as the end of (a, m).
        for (std::size_t i = 0; i + 1 < next.size(); ++i)
            ProjectSegmentOnRegion(next[i], next[i + 1], *region, i == 0 ? 0 : 1, chain);
    }
    result.Points().insert(result.Points().end(), chain.begin(), chain.end());
}
