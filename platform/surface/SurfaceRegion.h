#pragma once
// CSurfaceRegion: the plan record of one surface for the object being wrapped. It answers
// whether a flat segment (or a point, a segment of no length) lies over the surface, and keeps
// what the projections need: the plan outline (closed, last point repeats the first), the
// ladder's step outlines, and for an STL model the triangles near the object with their plan
// outlines and those under the last segment tested. It points into the surface and its
// triangles, which must outlive it; it lives for one object of one rebuild.
// User-interface thread.

#include "Entity.h"
#include "TriChip.h"

#include <VX_BoxIndex.h>
#include <VX_Point.h>
#include <VX_Rect.h>

#include <vector>

class CSTLModel;

class CSurfaceRegion
{
public:
    using Outline = std::vector<VX_Point>;

    /// Largest |x| and |y| of a usable outline point.
    static constexpr double MaxOutlineCoordinate = 9999999999.0;
    /// A plan outline of less area is taken for none: a zero-area outline would pass every
    /// point of its line as inside.
    static constexpr double MinOutlineArea = 1e-12;

    /// The region of the surface for an object whose plan box is `objectBox`. For an STL model,
    /// `triangleIndex` (the plan boxes of its triangles, ranked in model order) finds the near
    /// triangles; without it every triangle is tested.
    CSurfaceRegion(const CEntity* surface, const VX_Rect& objectBox,
                   const VX_BoxIndex* triangleIndex = nullptr);
    virtual ~CSurfaceRegion();
    CSurfaceRegion(const CSurfaceRegion&) = delete;
    CSurfaceRegion& operator=(const CSurfaceRegion&) = delete;

    /// Every point within MaxOutlineCoordinate in x and y; an empty outline is valid.
    static bool IsOutlineValid(const Outline& outline);
    /// The region can take part: its outline is valid, and a surface that needs an outline
    /// (all but a sphere and a standing cone) has one.
    bool IsUsable() const;
    /// The segment lies at least partly over the surface. For an STL model it also refills the
    /// triangles under the segment.
    bool IsSegmentOver(const VX_Point& a, const VX_Point& b);
    /// Crossings (0, 1 or 2, nearer a first) of the segment with the circle of the radius about
    /// the centre in plan; a tangent gives 0 with its foot in out[0].
    static int IsSegmentOverRound(const VX_Point& a, const VX_Point& b, const VX_Point& centre, double radius,
                                  VX_Point out[2]);
    /// Refills the triangles under the segment (and their outlines); true when there are any.
    bool SelectTrianglesUnderSegment(const VX_Point& a, const VX_Point& b);
    /// Seen from above the triangle is a line along X or Y (or the outline is missing).
    static bool IsTriangleVertical(const Outline* outline);
    /// The triangle's plan box meets the box, borders included.
    static bool TriangleOverlapsBox(const CTriChip& triangle, const VX_Rect& box);

    const CEntity* GetSurface() const { return m_surface; }
    const Outline& GetOutline() const { return m_outline; }
    /// Ladders: one per step, in step order; empty for a step of no area.
    const std::vector<Outline>& GetStepOutlines() const { return m_stepOutlines; }
    /// STL models: the triangles near the object, in model order, and their closed outlines.
    const std::vector<const CTriChip*>& GetNearTriangles() const { return m_nearTriangles; }
    const std::vector<Outline>& GetTriangleOutlines() const { return m_triangleOutlines; }
    /// STL models: those under the last segment tested, with their outlines, parallel.
    const std::vector<const CTriChip*>& GetTrianglesUnderSegment() const { return m_underSegment; }
    const std::vector<const Outline*>& GetOutlinesUnderSegment() const { return m_outlinesUnder; }

private:
    void BuildModel(const CSTLModel& model, const VX_Rect& objectBox, const VX_BoxIndex* index);
    bool IsOverOutline(const VX_Point& a, const VX_Point& b) const;

    const CEntity* m_surface;
    std::vector<const CTriChip*> m_underSegment;
    std::vector<const Outline*> m_outlinesUnder;
    std::vector<Outline> m_stepOutlines;
    Outline m_outline;
    std::vector<Outline> m_triangleOutlines;
    std::vector<const CTriChip*> m_nearTriangles;
    VX_BoxIndex m_nearIndex; ///< plan boxes of the near triangles, ranked by their place in the list
    std::vector<std::uint32_t> m_ranks;
    mutable std::vector<VX_Point> m_crossings; ///< scratch of the crossing tests
};
