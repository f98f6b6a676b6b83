#pragma once
// CPreviewWrapper: the object half of wrapping the flat selection onto the work piece. It walks
// the objects (containers by their members), wraps each marking atom onto the single surface by
// its closed form or over the surface regions, and appends the results to an output list it
// does not own: a dot as a clone at its new position, any other atom as a VX_MPLine with the
// object's pen, mark mode and fills. Automation objects, bitmaps and multi-lines are left out.
// One rebuild of the preview (or one attach); user-interface thread.

#include <SurfaceWrapper.h>
#include <VX_Entity.h>

class CCone;
class CCylinder;
class CInclinedPlane;
class CSphere;

class CPreviewWrapper : public CSurfaceWrapper
{
public:
    CPreviewWrapper(const CPart& part, VX_EntityList& output);

    /// The part's way: one surface by its closed form, several (or a ladder or STL model) over
    /// the regions.
    void WrapList(const VX_EntityList& list);

    void WrapListSingleSurface(const VX_EntityList& list);
    void WrapEntitySingleSurface(const VX_Entity* entity);
    void WrapListMultiSurface(const VX_EntityList& list);
    void WrapEntityMultiSurface(const VX_Entity* entity);

    void WrapOnCylinder(const VX_Entity& entity, const CCylinder& cylinder);
    void WrapOnSphere(const VX_Entity& entity, const CSphere& sphere);
    void WrapOnCone(const VX_Entity& entity, const CCone& cone);
    void WrapOnInclinedPlane(const VX_Entity& entity, const CInclinedPlane& plane);

private:
    /// Objects that no wrapping takes: automation objects, bitmaps and multi-lines.
    static bool IsWrapped(const VX_Entity* entity);
    void WrapOnSurface(const VX_Entity& entity, const CEntity& surface);
    /// A clone of the dot at `position`.
    void AppendDot(const VX_Entity& dot, const VX_Point& position);
    /// A VX_MPLine of the object's paths and enabled fills, each list passed through `wrap`.
    template <class Wrap> void AppendPaths(const VX_Entity& entity, Wrap wrap);

    const CPart& m_part;
    VX_EntityList& m_output;
};

/// The selection wrapped onto the part, as the preview is: new objects in `result`, which the
/// caller owns; none for an empty part. Non-zero on success.
int AttachObjects(const VX_EntityList& selection, VX_EntityList& result, const CPart& part);
