#pragma once
// CSurfaceWrapper: wraps the flat selection onto the document's work piece for one rebuild of
// the 3-D preview; this half works on polylines and points (the document's half makes the
// objects). One surface: closed forms that keep flat lengths as arc lengths (sphere and cone in
// SurfaceWrapper_SphereCone.cpp, cylinder and inclined plane in SurfaceWrapper_CylinderPlane.cpp).
// Several surfaces, or a ladder or STL model: each object's paths are projected over the
// surface regions of that object: one per usable surface, in part order. The plan boxes of an STL model's
// triangles are indexed once per wrapper, so each object finds its near triangles without a scan; the part
// must not change while the wrapper lives. User-interface thread.

#include "SurfaceRegion.h"

#include <VX_BoxIndex.h>
#include <VX_Polyline.h>
#include <VX_Rect.h>

#include <map>
#include <memory>
#include <vector>

class CCone;
class CCylinder;
class CInclinedPlane;
class CLadderPlane;
class COnePlane;
class CPart;
class CSphere;
class CSTLModel;

class CSurfaceWrapper
{
public:
    CSurfaceWrapper();
    virtual ~CSurfaceWrapper();
    CSurfaceWrapper(const CSurfaceWrapper&) = delete;
    CSurfaceWrapper& operator=(const CSurfaceWrapper&) = delete;

    /// The work piece to wrap onto (not owned); the regions and indexes go.
    void SetPart(const CPart* part);
    const CPart* GetPart() const { return m_part; }

    /// Replaces the regions by those of the object whose plan box is `objectBox`.
    void BuildRegions(const VX_Rect& objectBox);
    void FreeRegions();
    const std::vector<std::unique_ptr<CSurfaceRegion>>& GetRegions() const { return m_regions; }

    // --- one surface: the closed forms ---
    /// Builds what wrapping onto `surface` needs (outline, signs). False when the surface cannot
    /// be wrapped onto (a degenerate cylinder, plane or cone): the objects are then copied flat.
    bool BeginSingleSurface(const CEntity& surface);
    /// Forgets what BeginSingleSurface built.
    void EndSingleSurface();
    /// Moves a dot's position onto the surface when it lies in the wrapped region.
    void WrapPointSingleSurface(const CEntity& surface, VX_Point& p);
    /// One wrapped polyline per input polyline, appended to `out`.
    void WrapPolylinesSingleSurface(const CEntity& surface, const VX_PolylineList& in, VX_PolylineList& out);

    void WrapPolylinesOnSphere(const VX_PolylineList& in, const CSphere& sphere, VX_PolylineList& out);
    /// Appends the points of the wrapped segment after a (not a itself).
    void WrapSegmentOnSphere(VX_Polyline& out, const VX_Point& a, const VX_Point& b, const CSphere& sphere);
    static VX_Point MapPointOnSphere(const VX_Point& p, const CSphere& sphere);

    void WrapPolylinesOnCone(const VX_PolylineList& in, const CCone& cone, VX_PolylineList& out);
    /// Appends the points of the wrapped segment after a. A lying cone's arguments are in its own
    /// frame (axis along +Y).
    void WrapSegmentOnCone(VX_Polyline& out, const VX_Point& a, const VX_Point& b, const CCone& cone,
                           double rIn, double rOut, double a1, double a2);
    void MapPointOnVerticalCone(const VX_Point& p, const CCone& cone, VX_Point& result) const;
    /// The point in the lying cone's own frame (axis along +Y from its position) mapped onto it,
    /// in that frame.
    void MapPointOnLyingCone(const VX_Point& p, const CCone& cone, VX_Point& result) const;

    /// Appends the closed five-point developed outline; sets the cylinder sign.
    void BuildCylinderOutline(const CCylinder& cylinder, std::vector<VX_Point>& outline);
    void MapPointOnCylinder(const VX_Point& p, const CCylinder& cylinder, VX_Point& result) const;
    void WrapSegmentOnCylinder(VX_Polyline& out, const VX_Point& a, const VX_Point& b,
                               const CCylinder& cylinder, double step, bool includeStart) const;
    void WrapPolylinesOnCylinder(const VX_PolylineList& in, const CCylinder& cylinder, VX_PolylineList& out);

    /// Appends the closed five-point outline, or nothing for corners not apart in x and y; sets
    /// the slope factor.
    void BuildInclinedPlaneOutline(const CInclinedPlane& plane, std::vector<VX_Point>& outline);
    void MapPointOnInclinedPlane(const VX_Point& p, const CInclinedPlane& plane, VX_Point& result) const;
    void WrapPolylinesOnInclinedPlane(const VX_PolylineList& in, const CInclinedPlane& plane,
                                      VX_PolylineList& out);
    void ClearOutline();
    const std::vector<VX_Point>& GetOutline() const { return m_outline; }
    double GetCylinderSign() const { return m_cylinderSign; }
    double GetConeSign() const { return m_coneSign; }
    double GetSlopeFactor() const { return m_slopeFactor; }

    // --- several surfaces: projection over the regions built for the current object ---
    /// Each polyline at 6 decimals, points closer than 0.0001 to the previous one dropped,
    /// projected segment by segment and cleaned; one result per polyline, also when empty.
    void ProjectPolylines(const VX_PolylineList& in, VX_PolylineList& out);
    /// The segment projected over every region it lies over, in region order.
    void ProjectSegment(const VX_Point& a, const VX_Point& b, VX_Polyline& result);
    /// The segment over one region; `continuation` is 0 for the first pair of a pass.
    void ProjectSegmentOnRegion(const VX_Point& a, const VX_Point& b, const CSurfaceRegion& region,
                                int continuation, std::vector<VX_Point>& chain);
    /// A dot's position raised over the regions it lies in, in region order.
    void ProjectPoint(VX_Point& p);

    // Each projection appends the segment after the region: raised where it lies over the
    // surface, at its own heights elsewhere, with vertical steps at the borders; only heights
    // change and never downwards. `continuation` 0 makes a surface run include its start.
    void ProjectSegmentOnCylinder(const VX_Point& a, const VX_Point& b, const CSurfaceRegion& region,
                                  int continuation, std::vector<VX_Point>& chain);
    void ProjectSegmentOnSphere(const VX_Point& a, const VX_Point& b, const CSurfaceRegion& region,
                                int continuation, std::vector<VX_Point>& chain);
    void ProjectSegmentOnCone(const VX_Point& a, const VX_Point& b, const CSurfaceRegion& region,
                              int continuation, std::vector<VX_Point>& chain);
    void ProjectSegmentOnInclinedPlane(const VX_Point& a, const VX_Point& b, const CSurfaceRegion& region,
                                       int continuation, std::vector<VX_Point>& chain);
    void ProjectSegmentOnLadderPlane(const VX_Point& a, const VX_Point& b, const CSurfaceRegion& region,
                                     int continuation, std::vector<VX_Point>& chain);
    /// One step's pass over one segment.
    void ProjectSegmentOnStepPlane(const VX_Point& a, const VX_Point& b, const COnePlane& step,
                                   const CSurfaceRegion::Outline& outline, std::vector<VX_Point>& chain);
    void ProjectSegmentOnMesh(const VX_Point& a, const VX_Point& b, const CSurfaceRegion& region,
                              int continuation, std::vector<VX_Point>& chain);

    /// Surface runs: raised samples from x (or one step after it) up to and including y.
    void SampleSegmentOnCylinder(const VX_Point& x, const VX_Point& y, const CCylinder& cylinder,
                                 std::vector<VX_Point>& chain, bool includeStart) const;
    void SampleSegmentOnSphere(const VX_Point& x, const VX_Point& y, const CSphere& sphere,
                               std::vector<VX_Point>& chain, bool includeStart) const;
    /// `p` and `q` are the ends of the segment projected, for the flat heights of a standing
    /// cone's piece that lies outside its sector.
    void SampleSegmentOnCone(const VX_Point& x, const VX_Point& y, const CCone& cone,
                             std::vector<VX_Point>& chain, bool includeStart, const VX_Point& p,
                             const VX_Point& q) const;

    /// The surface's height over s, or s's own when that is higher (or s is beyond the rim).
    static void CylinderHeightAt(const VX_Point& s, const CCylinder& cylinder, VX_Point& d);
    static void SphereHeightAt(const VX_Point& s, const CSphere& sphere, VX_Point& d);
    static void ConeHeightAt(const VX_Point& s, const CCone& cone, VX_Point& d);
    static void InclinedPlaneHeightAt(const VX_Point& s, const CInclinedPlane& plane, VX_Point& d);

    /// A piece of a segment over a mesh, start nearer the segment's start.
    struct SegmentPiece
    {
        VX_Point start;
        VX_Point end;
    };
    /// Joins the piece into the ordered pieces of one segment where it lies higher; true when
    /// the list changed.
    static bool JoinSegmentPieces(const SegmentPiece& piece, std::vector<SegmentPiece>& pieces);

    /// Dot projections: q rises to the surface under it, never down.
    void ProjectPointOnCylinder(const CCylinder& cylinder, VX_Point& q,
                                const CSurfaceRegion::Outline& outline);
    static void ProjectPointOnSphere(const CSphere& sphere, VX_Point& q);
    static void ProjectPointOnCone(const CCone& cone, VX_Point& q);
    static void ProjectPointOnInclinedPlane(const CInclinedPlane& plane, VX_Point& q,
                                            const CSurfaceRegion::Outline& outline);
    static void ProjectPointOnLadderPlane(const CLadderPlane& ladder, VX_Point& q);
    static void ProjectPointOnMesh(const std::vector<const CTriChip*>& triangles, VX_Point& q);

    /// Smallest sampling step, and most samples of one segment: a zero radius or a huge
    /// segment must not loop for ever.
    static constexpr double MinStep = 1e-4;
    static constexpr double MaxSamples = 1000000.0;

private:
    const VX_BoxIndex& TriangleIndex(const CSTLModel& model);
    void WrapPolylinesOnLyingCone(const VX_PolylineList& in, const CCone& cone, VX_PolylineList& out);
    /// A lying cone's angle window and cone sign.
    void LyingConeWindow(const CCone& cone, double& aLo, double& aHi);

    const CPart* m_part = nullptr;
    std::vector<std::unique_ptr<CSurfaceRegion>> m_regions;
    std::map<const CSTLModel*, VX_BoxIndex> m_triangleIndexes;
    std::vector<VX_Point> m_outline; ///< the single surface's developed plan outline, closed
    double m_cylinderSign = 1.0;     ///< +1 the upper side of the cylinder is marked, -1 the lower
    double m_slopeFactor = 1.0;      ///< cosine of the inclined plane's slope
    double m_coneSign = 1.0;         ///< +1 a lying cone's upper side is marked, -1 its lower
    std::vector<VX_Point> m_crossings;
    std::unique_ptr<CCylinder> m_coneAsCylinder; ///< a lying cone of equal radii, wrapped as this
};

/// The part of the segment over the triangle, its ends on the triangle's plane where they lie
/// over it; false (piece untouched) when the segment has no such part.
bool CutSegmentByTriangle(const VX_Point& a, const VX_Point& b, const CTriChip& triangle,
                          const CSurfaceRegion::Outline& outline, CSurfaceWrapper::SegmentPiece& piece);
/// Raises q to the triangle's plane above it when that is higher; false for a degenerate
/// triangle (a side shorter than 1e-5 in plan).
bool RaisePointToTriangle(const CTriChip& triangle, VX_Point& q);
