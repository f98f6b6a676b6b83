/*
 * Answers the small geometric questions of the surface code: where lines, circles, sectors and
 * outlines meet, on which side a point lies, how high a triangle is. Many plan tests first work on
 * the infinite line (Foot2D, LineIntersect2) and then keep what OnSegment2D accepts. The functions
 * that list crossings in a vector empty it first and order it with SortFrom, so results run from A
 * towards B. The two sector functions share SectorCrossings and differ only in the point test they
 * hand it.
 */
#include "SurfacePrimitives.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPoint = 1e-8;
constexpr double kParallel = 1e-5;
constexpr double kSideMargin = -1e-8;
constexpr double kThird = 0.3333333333333333;
// About 1.7e-10 below 2 pi, so a window that rounding leaves just short of a whole turn still
// counts as closed and gets no radial edges.
constexpr double kFullTurn = 6.283185307005053;

double Dist2D(const VX_Point& a, const VX_Point& b)
{
    return a.DistanceTo2D(b);
}

/// Foot of p on the line a b in plan, its height taken along a b (a when a b has no plan length).
VX_Point Foot2D(const VX_Point& p, const VX_Point& a, const VX_Point& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    if (len2 <= 0.0)
        return a;
    // The factor is not clamped, so the foot may lie beyond a or b. For a (0,0,0), b (10,0,5) and
    // p (4,3) it is 40 / 100 = 0.4 and the foot is (4,0,2).
    return a + (b - a) * (((p.x - a.x) * dx + (p.y - a.y) * dy) / len2);
}

/// p lies on the segment a b in plan, within the point tolerance.
bool OnSegment2D(const VX_Point& p, const VX_Point& a, const VX_Point& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = 0.0;
    if (len2 > 0.0)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
    return std::hypot(p.x - (a.x + dx * t), p.y - (a.y + dy * t)) <= kPoint;
}

double PlanAngle(const VX_Point& v)
{
    return VX_Point(v.x, v.y, 0.0).Angle();
}

/// Line A u + B v + C = 0 through two points of one projection.
bool LineIntersect2(double u1, double v1, double u2, double v2, double u3, double v3, double u4, double v4,
                    double& u, double& v)
{
    const double A1 = v2 - v1, B1 = u1 - u2, C1 = v1 * u2 - u1 * v2;
    const double A2 = v4 - v3, B2 = u3 - u4, C2 = v3 * u4 - u3 * v4;
    // The determinant is the cross product of the two directions, not normalised, so it shrinks
    // with the segments' lengths too.
    const double D = A1 * B2 - A2 * B1;
    if (std::abs(D) < kPoint)
        return false;
    u = (B1 * C2 - B2 * C1) / D;
    v = (A2 * C1 - A1 * C2) / D;
    return true;
}

/// Sorted from A by plan distance: the nearest remaining each time, a later one winning only
/// when nearer by more than the tolerance.
void SortFrom(const VX_Point& A, std::vector<VX_Point>& pts, double margin)
{
    for (std::size_t i = 0; i < pts.size(); ++i) {
        std::size_t best = i;
        for (std::size_t k = i + 1; k < pts.size(); ++k)
            if (Dist2D(A, pts[k]) < Dist2D(A, pts[best]) - margin)
                best = k;
        if (best != i)
            std::swap(pts[i], pts[best]);
    }
}

// Gathers the crossings of A B with both circles and, for an open window, with the two radial
// edges. `inside` decides which circle points belong to the sector; radial ones are checked
// against the edge C E.
template <typename InCircleSector>
int SectorCrossings(const VX_Point& A, const VX_Point& B, const VX_Point& C, double r, double R, double a1,
                    double a2, std::vector<VX_Point>& out, InCircleSector inside)
{
    out.clear();
    const VX_Point F = Foot2D(C, A, B);
    const double L = Dist2D(A, B);
    if (Dist2D(C, F) > R - kPoint || L < kPoint)
        return 0;
    const double f = Dist2D(C, F);
    const VX_Point d = B - A;
    // Half the chord of circle q as a fraction of A B, since d is not a unit vector. With f = 3, R
    // = 5 and L = 20 the half chord is 4 and w is 0.2. The clamp at 0 keeps rounding from giving a
    // negative root.
    auto w = [&](double q) { return std::sqrt(std::max(0.0, q * q - f * f)) / L; };
    auto tryCircle = [&](const VX_Point& p) {
        if (inside(p) && OnSegment2D(p, A, B))
            out.push_back(p);
    };
    tryCircle(F - d * w(R));
    // When the line misses circle r the clamped root would be 0 and report the foot as a crossing.
    if (f < r) {
        tryCircle(F - d * w(r));
        tryCircle(F + d * w(r));
    }
    tryCircle(F + d * w(R));
    if (std::abs(a2 - a1) < kFullTurn) {
        for (double a : {a1, a2}) {
            const VX_Point E(C.x + R * std::cos(a), C.y + R * std::sin(a), C.z);
            VX_Point X;
            if (LineIntersectXY(&A, &B, &C, &E, &X) && OnSegment2D(X, A, B) && OnSegment2D(X, C, E))
                out.push_back(X);
        }
    }
    SortFrom(A, out, kPoint);
    return static_cast<int>(out.size());
}

} // namespace

VX_Point VecCross(VX_Point a, VX_Point b)
{
    return VX_Point::Cross(a, b);
}

double VecDot(VX_Point a, VX_Point b)
{
    return VX_Point::Dot(a, b);
}

VX_Point VecSub(VX_Point a, VX_Point b)
{
    return a - b;
}

double VecLength(VX_Point v)
{
    return v.GetLength();
}

VX_Point PlaneNormal(VX_Point p1, VX_Point p2, VX_Point p3)
{
    return VecCross(p1 - p2, p2 - p3);
}

bool ArePointsCollinear(VX_Point p1, VX_Point p2, VX_Point p3)
{
    // The cross product's length is twice the triangle's area, so this bounds an area, not an
    // offset: points 100 apart may deviate by about 1e-10 only. Coinciding points count as
    // collinear.
    return VecLength(VecCross(p1 - p2, p2 - p3)) < kPoint;
}

bool IsCoplanar3D(VX_Point p1, VX_Point p2, VX_Point p3, VX_Point p4)
{
    // The product is six times the tetrahedron's volume. When p1, p2 and p3 are collinear the
    // normal vanishes and p4 passes wherever it lies.
    return std::abs(VecDot(PlaneNormal(p1, p2, p3), p4 - p1)) < kPoint;
}

bool IsPointOnSegment3D(VX_Point p, VX_Point a, VX_Point b)
{
    if (VecLength(VecCross(p - a, p - b)) >= kPoint)
        return false;
    // Between a and b the two differences have opposite signs: x = 4 between 0 and 10 gives 6 * -4
    // = -24, x = 12 gives -2 * -12 = 24.
    return (b.x - p.x) * (a.x - p.x) < kPoint && (b.y - p.y) * (a.y - p.y) < kPoint &&
           (b.z - p.z) * (a.z - p.z) < kPoint;
}

// For coplanar points both cross products are normal to the common plane, so the result is
// positive with p1 and p2 on one side of the line p3 p4, negative on opposite sides and 0 when one
// is on it.
static double SideProduct(const VX_Point& p1, const VX_Point& p2, const VX_Point& p3, const VX_Point& p4)
{
    return VecDot(VecCross(p3 - p4, p1 - p4), VecCross(p3 - p4, p2 - p4));
}

bool ArePointsOnSameSide3D(VX_Point p1, VX_Point p2, VX_Point p3, VX_Point p4)
{
    return SideProduct(p1, p2, p3, p4) > kPoint;
}

bool ArePointsOnOppositeSides3D(VX_Point p1, VX_Point p2, VX_Point p3, VX_Point p4)
{
    return SideProduct(p1, p2, p3, p4) < -kPoint;
}

bool DoSegmentsIntersect3D(VX_Point a1, VX_Point a2, VX_Point b1, VX_Point b2)
{
    if (!IsCoplanar3D(a1, a2, b1, b2))
        return false;
    // Collinear segments need their own test: the side products are all 0 there, so the last line
    // would also report segments that lie apart.
    if (ArePointsCollinear(a1, a2, b1) && ArePointsCollinear(a1, a2, b2))
        return IsPointOnSegment3D(a1, b1, b2) || IsPointOnSegment3D(a2, b1, b2) ||
               IsPointOnSegment3D(b1, a1, a2) || IsPointOnSegment3D(b2, a1, a2);
    return !ArePointsOnSameSide3D(a1, a2, b1, b2) && !ArePointsOnSameSide3D(b1, b2, a1, a2);
}

bool DoSegmentsCross3D(VX_Point a1, VX_Point a2, VX_Point b1, VX_Point b2)
{
    return IsCoplanar3D(a1, a2, b1, b2) && ArePointsOnOppositeSides3D(a1, a2, b1, b2) &&
           ArePointsOnOppositeSides3D(b1, b2, a1, a2);
}

bool LineIntersectXY(const VX_Point* p1, const VX_Point* p2, const VX_Point* p3, const VX_Point* p4,
                     VX_Point* result)
{
    double u, v;
    if (!LineIntersect2(p1->x, p1->y, p2->x, p2->y, p3->x, p3->y, p4->x, p4->y, u, v))
        return false;
    result->x = u, result->y = v;
    return true;
}

bool LineIntersectXZ(const VX_Point* p1, const VX_Point* p2, const VX_Point* p3, const VX_Point* p4,
                     VX_Point* result)
{
    double u, v;
    if (!LineIntersect2(p1->x, p1->z, p2->x, p2->z, p3->x, p3->z, p4->x, p4->z, u, v))
        return false;
    result->x = u, result->z = v;
    return true;
}

bool LineIntersectYZ(const VX_Point* p1, const VX_Point* p2, const VX_Point* p3, const VX_Point* p4,
                     VX_Point* result)
{
    double u, v;
    if (!LineIntersect2(p1->y, p1->z, p2->y, p2->z, p3->y, p3->z, p4->y, p4->z, u, v))
        return false;
    result->y = u, result->z = v;
    return true;
}

VX_Point LineIntersect3D(VX_Point p1, VX_Point p2, VX_Point p3, VX_Point p4)
{
    // For lines at one constant height the XZ and YZ projections are parallel, so XY alone sets x
    // and y, and z stays that of p1.
    VX_Point r = p1, t = p1;
    if (LineIntersectXY(&p1, &p2, &p3, &p4, &t))
        r.x = t.x, r.y = t.y;
    if (LineIntersectXZ(&p1, &p2, &p3, &p4, &t))
        r.x = t.x, r.z = t.z;
    if (LineIntersectYZ(&p1, &p2, &p3, &p4, &t))
        r.y = t.y, r.z = t.z;
    return r;
}

bool IsPointWithinDistance(const VX_Point& a, const VX_Point& b, double tol)
{
    return Dist2D(a, b) <= tol + kPoint;
}

int IntersectSegmentWithCircle(const VX_Point& a, const VX_Point& b, const VX_Point& centre, double R,
                               VX_Point out[2])
{
    const VX_Point foot = Foot2D(centre, a, b);
    const double d = Dist2D(centre, foot);
    if (d > R)
        return 0;
    if (d == R) {
        out[0] = foot;
        return 1;
    }
    const double L = Dist2D(a, b);
    if (L <= 0.0)
        return 0;
    const double h = std::sqrt(R * R - d * d);
    out[0] = foot - (b - a) * (h / L);
    out[1] = foot + (b - a) * (h / L);
    // Both points are on the line; those off the segment are now dropped. For centre (0,0), R = 5,
    // a (0,0) and b (10,0) they are (-5,0) and (5,0), so the second moves into out[0] and 1 is
    // returned.
    int count = 2;
    if (!OnSegment2D(out[1], a, b))
        count = 1;
    if (!OnSegment2D(out[0], a, b)) {
        --count;
        if (count > 0)
            out[0] = out[1];
    }
    return count;
}

bool IsPointInSector(const VX_Point& P, const VX_Point& apex, double rInner, double rOuter, double a1,
                     double a2)
{
    const double d = Dist2D(P, apex);
    if (d > rOuter + kPoint || d < rInner - kPoint)
        return false;
    if (P.IsSamePoint(apex))
        return true;
    // The angle is compared without wrapping, so the window has to be given within 0..2pi with a1
    // below a2; a window of 350 to 370 degrees would miss a point at 5.
    const double a = PlanAngle(P - apex);
    return a >= a1 - kPoint && a <= a2 + kPoint;
}

bool IsPointInDiskSector(const VX_Point& P, const VX_Point& apex, double r, double a1, double a2)
{
    if (Dist2D(P, apex) > r + kPoint)
        return false;
    if (P.IsSamePoint(apex))
        return true;
    const double a = PlanAngle(P - apex);
    return a >= a1 - kPoint && a <= a2 + kPoint;
}

bool AreDirectionsParallel(const VX_Point& u, const VX_Point& v)
{
    return std::abs(u.x * v.y - u.y * v.x) < kParallel;
}

double CrossProductZ(const VX_Point& a, const VX_Point& b, const VX_Point& c)
{
    return (a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x);
}

bool DoSegmentsIntersect(const VX_Point& p1, const VX_Point& p2, const VX_Point& p3, const VX_Point& p4)
{
    // The box tests also settle collinear segments that lie apart, for which the products below
    // are 0 and would pass.
    if (std::max(p1.x, p2.x) < std::min(p3.x, p4.x) || std::max(p3.x, p4.x) < std::min(p1.x, p2.x))
        return false;
    if (std::max(p1.y, p2.y) < std::min(p3.y, p4.y) || std::max(p3.y, p4.y) < std::min(p1.y, p2.y))
        return false;
    // The operands are swapped between the two factors, so the product is positive when p3 and p4
    // lie on opposite sides of p1 p2 and 0 when one is on its line.
    if (CrossProductZ(p3, p2, p1) * CrossProductZ(p2, p4, p1) < 0.0)
        return false;
    return CrossProductZ(p4, p2, p3) * CrossProductZ(p1, p4, p3) >= 0.0;
}

int CountSegmentPolygonCrossings(const VX_Point& A, const VX_Point& B, const std::vector<VX_Point>& outline,
                                 std::vector<VX_Point>& out)
{
    out.clear();
    const VX_Point D = B - A;
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        const VX_Point& e0 = outline[i];
        const VX_Point& e1 = outline[i + 1];
        const double edge = Dist2D(e0, e1);
        if (edge < kPoint || !DoSegmentsIntersect(A, B, e0, e1))
            continue;
        // Parallel lines have no single crossing, so an overlap is given by the ends of either
        // segment that lie on the other, up to four for one edge.
        if (AreDirectionsParallel(D, e1 - e0)) {
            if (OnSegment2D(A, e0, e1))
                out.push_back(A);
            if (OnSegment2D(B, e0, e1))
                out.push_back(B);
            if (OnSegment2D(e0, A, B))
                out.push_back(e0);
            if (OnSegment2D(e1, A, B))
                out.push_back(e1);
            continue;
        }
        VX_Point X;
        if (VX_Point::LineIntersect(D, A, e0, e1, X) == 2 && OnSegment2D(X, A, B)) {
            X.z = e0.z + (e1.z - e0.z) * Dist2D(e0, X) / edge;
            out.push_back(X);
        }
    }
    SortFrom(A, out, 0.0); // ties keep their order
    // A crossing at a corner is found on both edges that share it; sorting brings the two
    // together, as std::unique compares neighbours only.
    out.erase(std::unique(out.begin(), out.end(),
                          [](const VX_Point& prev, const VX_Point& p) { return p.IsSamePoint(prev); }),
              out.end());
    if (out.size() >= 2 && Dist2D(A, out[1]) < Dist2D(A, out[0]))
        std::swap(out[0], out[1]);
    return static_cast<int>(out.size());
}

bool IsPointInConvexPolygon(const VX_Point& P, const std::vector<VX_Point>& outline)
{
    const std::size_t n = outline.size();
    if (n < 2)
        return false;
    double gx = 0.0, gy = 0.0;
    for (std::size_t i = 0; i + 1 < n; ++i)
        gx += outline[i].x, gy += outline[i].y;
    // The mean of the corners, without the repeated last one, lies inside a convex outline. P must
    // be on its side of every edge, whichever way the outline winds; a product of 0, P on an
    // edge's line, passes.
    const VX_Point G(gx / double(n - 1), gy / double(n - 1));
    for (std::size_t i = 1; i < n; ++i)
        if (CrossProductZ(P, outline[i], outline[i - 1]) * CrossProductZ(G, outline[i], outline[i - 1]) < 0.0)
            return false;
    return true;
}

bool IsPointInTriangle(const VX_Point& P, const CTriChip& triangle)
{
    const auto& v = triangle.m_v;
    const auto [xmin, xmax] = std::minmax({v[0].x, v[1].x, v[2].x});
    const auto [ymin, ymax] = std::minmax({v[0].y, v[1].y, v[2].y});
    if (P.x < xmin || P.x > xmax || P.y < ymin || P.y > ymax)
        return false;
    const VX_Point G((v[0].x + v[1].x + v[2].x) * kThird, (v[0].y + v[1].y + v[2].y) * kThird);
    for (int i = 0; i < 3; ++i) {
        const VX_Point& a = v[i];
        const VX_Point& b = v[(i + 1) % 3];
        if (CrossProductZ(P, a, b) * CrossProductZ(G, a, b) < kSideMargin)
            return false;
    }
    return true;
}

// Q must already lie over the triangle: the ratios below come from unsigned distances, and nothing
// here checks it.
bool TriangleHeightAt(const VX_Point* v1, const VX_Point* v2, const VX_Point* v3, VX_Point* Q)
{
    if (!v1 || !v2 || !v3 || !Q)
        return false;
    if (std::max({v1->z, v2->z, v3->z}) < Q->z)
        return false;
    const VX_Point &A = *v1, &B = *v2, &C = *v3;
    if (Dist2D(A, B) < kParallel || Dist2D(A, C) < kParallel || Dist2D(B, C) < kParallel)
        return false;
    // The line from A through Q has no direction when Q is at A.
    if (Dist2D(*Q, A) <= kPoint) {
        Q->z = std::max(Q->z, A.z);
        return true;
    }
    VX_Point T;
    if (VX_Point::LineIntersect(*Q - A, A, B, C, T) != 2)
        return true;
    // M is where the line from A through Q meets B C, and the height is then taken between A and
    // M. With A (0,0,0), B (10,0,10), C (0,10,10) and Q (2,2) this gives s = 0.5, M (5,5,10), u =
    // 0.4 and a height of 4.
    const double s = Dist2D(B, T) / Dist2D(B, C);
    VX_Point M = B + (C - B) * s;
    const double u = Dist2D(*Q, A) / Dist2D(M, A);
    M = A + (M - A) * u;
    Q->z = std::max(Q->z, M.z);
    return true;
}

int IntersectSegmentWithDiskSector(const VX_Point& A, const VX_Point& B, const VX_Point& C, double r,
                                   double R, double a1, double a2, std::vector<VX_Point>& out)
{
    return SectorCrossings(A, B, C, r, R, a1, a2, out,
                           [&](const VX_Point& p) { return IsPointInDiskSector(p, C, R, a1, a2); });
}

int IntersectSegmentWithAnnularSector(const VX_Point& A, const VX_Point& B, const VX_Point& C, double r,
                                      double R, double a1, double a2, std::vector<VX_Point>& out)
{
    return SectorCrossings(A, B, C, r, R, a1, a2, out,
                           [&](const VX_Point& p) { return IsPointInSector(p, C, r, R, a1, a2); });
}

void RemoveDuplicatePoints(std::vector<VX_Point>& points)
{
    if (points.size() < 2)
        return;
    std::size_t kept = 0;
    bool haveRef = false;
    VX_Point ref;
    for (const VX_Point& p : points) {
        // Clearing the reference after a drop is what lets the next point through unexamined: five
        // equal points leave three.
        if (haveRef && (p - ref).GetLength() < kPoint) {
            haveRef = false;
            continue;
        }
        points[kept++] = p;
        ref = p;
        haveRef = true;
    }
    points.resize(kept);
}

void RemoveDuplicatePoints(VX_Polyline* line)
{
    if (line)
        RemoveDuplicatePoints(line->Points());
}

void RemoveCollinearPoints(std::vector<VX_Point>& points)
{
    if (points.size() < 3)
        return;
    // The kept points so far; the last is the middle still on trial, the one before it the first.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const VX_Point p = points[i];
        // (0,0), (1,0), (2,0), (2,1) becomes (0,0), (2,0), (2,1): the third point replaces the
        // second, still on trial, and the fourth is added.
        if (kept >= 2 && ArePointsCollinear(points[kept - 1], points[kept - 2], p))
            points[kept - 1] = p;
        else
            points[kept++] = p;
    }
    points.resize(kept);
}

void RemoveCollinearPoints(VX_Polyline* line)
{
    if (line)
        RemoveCollinearPoints(line->Points());
}
