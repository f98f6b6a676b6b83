// Projection of a segment over an STL model: every triangle under it cuts out the piece of
// the segment over it on its plane, and the pieces are joined so that the chain follows the
// highest of them at every place along the segment, with vertical steps between pieces.

#include "SurfaceWrapper.h"

#include "SurfacePrimitives.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kEps = 1e-8;

VX_Point WithHeight(VX_Point p, double z)
{
    p.z = z;
    return p;
}

} // namespace

bool RaisePointToTriangle(const CTriChip& triangle, VX_Point& q)
{
    const auto& v = triangle.m_v;
    if (std::max({v[0].z, v[1].z, v[2].z}) < q.z)
        return true;
    const auto [xmin, xmax] = std::minmax({v[0].x, v[1].x, v[2].x});
    const auto [ymin, ymax] = std::minmax({v[0].y, v[1].y, v[2].y});
    if (q.x > xmax + kEps || q.x < xmin - kEps || q.y > ymax + kEps || q.y < ymin - kEps)
        return true;
    // Plan ratios: the height on the plane above q, whatever height q already has.
    return TriangleHeightAt(&v[0], &v[1], &v[2], &q);
}

bool CutSegmentByTriangle(const VX_Point& a, const VX_Point& b, const CTriChip& triangle,
                          const CSurfaceRegion::Outline& outline, CSurfaceWrapper::SegmentPiece& piece)
{
    using SegmentPiece = CSurfaceWrapper::SegmentPiece;
    // The piece lies on the triangle's plane, also where the segment is higher: an end kept at
    // its own height would tilt the piece above both the segment and the plane. The join keeps
    // whichever is higher.
    // A degenerate triangle raises nothing and so cuts no piece.
    bool planar = true;
    auto raised = [&](VX_Point p) {
        p.z = std::numeric_limits<double>::lowest();
        planar = RaisePointToTriangle(triangle, p) && planar;
        return p;
    };
    const bool aIn = IsPointInTriangle(a, triangle), bIn = IsPointInTriangle(b, triangle);
    if (aIn && bIn) {
        const SegmentPiece cut{raised(a), raised(b)};
        if (!planar)
            return false;
        piece = cut;
        return true;
    }
    std::vector<VX_Point> x;
    const int n = CountSegmentPolygonCrossings(a, b, outline, x);
    if (aIn) {
        if (n < 1)
            return false;
        const SegmentPiece cut{raised(a), x[n >= 2 ? 1 : 0]};
        if (!planar)
            return false;
        piece = cut;
        return true;
    }
    if (bIn) {
        if (n < 1)
            return false;
        const SegmentPiece cut{x[0], raised(b)};
        if (!planar)
            return false;
        piece = cut;
        return true;
    }
    if (n < 2)
        return false;
    piece = {x[0], x[1]};
    return true;
}

bool CSurfaceWrapper::JoinSegmentPieces(const SegmentPiece& piece, std::vector<SegmentPiece>& pieces)
{
    if (pieces.empty())
        return false;
    // Positions along the segment are plan distances from its start, which only ever changes
    // height.
    const VX_Point O = pieces.front().start;
    auto pos = [&](const VX_Point& p) { return O.DistanceTo2D(p); };
    const VX_Point &Ns = piece.start, &Ne = piece.end;
    const double d0 = pos(Ns), d1 = pos(Ne), dd = d1 - d0, dz = Ne.z - Ns.z;
    if (std::abs(dd) < kEps)
        return false;
    auto hN = [&](double t) { return Ns.z + (t - d0) * dz / dd; };
    bool changed = false;
    std::size_t i = 0;
    while (i < pieces.size()) {
        const SegmentPiece P = pieces[i];
        const VX_Point &Ps = P.start, &Pe = P.end;
        const double a0 = pos(Ps), a1 = pos(Pe), la = a1 - a0, pz = Pe.z - Ps.z;
        if (a0 > d1 - kEps) {
            ++i;
            continue;
        }
        if (std::abs(la) < kEps) {
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (a1 < d0 + kEps) {
            ++i;
            continue;
        }
        auto hP = [&](double t) { return Ps.z + (t - a0) * pz / la; };
        enum Side
        {
            Before,
            Same,
            Inside
        };
        const Side s = a0 < d0 - kEps ? Before : std::abs(a0 - d0) < kEps ? Same : Inside;
        const Side e = a1 > d1 + kEps             ? Before
                       : std::abs(a1 - d1) < kEps ? Same
                                                  : Inside; // Before: P ends after N
        const double nStart = s == Inside ? hN(a0) : Ns.z, pStart = s == Inside ? Ps.z : hP(d0);
        double nEnd, pEnd;
        if (e == Before || (e == Same && s != Inside))
            nEnd = Ne.z, pEnd = hP(d1);
        else
            nEnd = hN(a1), pEnd = Pe.z;
        const bool aboveStart = nStart - pStart > kEps, aboveEnd = nEnd - pEnd > kEps;
        const bool meet = s == Same && e == Same ? DoSegmentsCross3D(Ns, Ne, Ps, Pe)
                                                 : DoSegmentsIntersect3D(Ns, Ne, Ps, Pe);

        // P's own start where N begins over it.
        const VX_Point startAtN = s == Same ? WithHeight(Ps, Ns.z) : WithHeight(Ps, hN(a0));
        // Where N's end leaves P: N's height there.
        const double endZ = e == Same ? Ne.z : hN(a1);
        std::vector<SegmentPiece> rows;
        if (meet && (aboveStart || aboveEnd)) {
            const VX_Point X = LineIntersect3D(Ns, Ne, Ps, Pe);
            if (aboveStart) {
                if (s == Before)
                    rows = {{Ps, WithHeight(Ns, hP(d0))}, {Ns, X}, {X, Pe}};
                else
                    rows = {{startAtN, X}, {X, Pe}};
            } else if (e == Before) {
                rows = {{Ps, X}, {X, Ne}, {WithHeight(Ne, hP(d1)), Pe}};
            } else {
                rows = {{Ps, X}, {X, WithHeight(Pe, endZ)}};
            }
        } else if (!meet && (aboveStart || (aboveEnd && !(s == Before && e == Inside)))) {
            if (s == Before)
                rows = {{Ps, WithHeight(Ns, hP(d0))}, {Ns, Ne}};
            else
                rows = {{startAtN, Ne}};
            if (e == Before)
                rows.push_back({WithHeight(Ne, hP(d1)), Pe});
            else
                rows.back().end = WithHeight(Pe, endZ);
        }
        if (rows.empty()) {
            ++i;
            continue;
        }
        changed = true;
        pieces[i] = rows.front();
        pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(i) + 1, rows.begin() + 1, rows.end());
        i += rows.size();
    }
    return changed;
}

void CSurfaceWrapper::ProjectSegmentOnMesh(const VX_Point& a, const VX_Point& b, const CSurfaceRegion& region,
                                           int, std::vector<VX_Point>& chain)
{
    std::vector<SegmentPiece> pieces{{a, b}};
    const auto& triangles = region.GetTrianglesUnderSegment();
    const auto& outlines = region.GetOutlinesUnderSegment();
    bool changed = false;
    SegmentPiece cut;
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        const CTriChip* t = triangles[i];
        if (!t || !(std::max({t->m_v[0].z, t->m_v[1].z, t->m_v[2].z}) > 0.0))
            continue;
        if (i >= outlines.size() || !outlines[i])
            continue;
        if (CutSegmentByTriangle(a, b, *t, *outlines[i], cut) && JoinSegmentPieces(cut, pieces))
            changed = true;
    }
    // Nothing higher under the segment: it stays as it came.
    if (!changed) {
        chain.push_back(a);
        chain.push_back(b);
        return;
    }
    std::vector<VX_Point> line;
    for (const SegmentPiece& p : pieces)
        if (p.start.DistanceTo(p.end) > kEps) {
            line.push_back(p.start);
            line.push_back(p.end);
        }
    RemoveDuplicatePoints(line);
    RemoveCollinearPoints(line);
    chain.insert(chain.end(), line.begin(), line.end());
}
