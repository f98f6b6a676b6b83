/*
 * Each source object is taken as const and yields at most one new object, so the flat selection
 * stays as it was. WrapList picks the single-surface or the region way by the part's surface
 * count; both recurse through containers down to atoms and end in AppendDot or AppendPaths, which
 * differ only in the wrapping function they are given. The surface setup in the base class is
 * shared state built and released around each atom, so the begin, wrap and end calls must stay in
 * that order.
 */
#include "PreviewWrapper.h"

#include <Cone.h>
#include <Cylinder.h>
#include <InclinedPlane.h>
#include <Part.h>
#include <Sphere.h>
#include <VX_ContainerEntity.h>
#include <VX_Dot.h>
#include <VX_MPLine.h>

CPreviewWrapper::CPreviewWrapper(const CPart& part, VX_EntityList& output) : m_part(part), m_output(output)
{
    SetPart(&part);
}

void CPreviewWrapper::WrapList(const VX_EntityList& list)
{
    // A part without surfaces goes the single-surface way too, which returns at once because the
    // count is not 1, so nothing is appended.
    if (m_part.GetEntitySize() < 2)
        WrapListSingleSurface(list);
    else
        WrapListMultiSurface(list);
}

bool CPreviewWrapper::IsWrapped(const VX_Entity* entity)
{
    return entity && entity->IsAtom() && entity->GetType() != EntityType::MultiLine &&
           entity->GetType() != EntityType::Bitmap;
}

void CPreviewWrapper::WrapListSingleSurface(const VX_EntityList& list)
{
    if (list.empty() || m_part.GetEntitySize() != 1)
        return;
    const eEntityType type = m_part.GetEntity(0)->GetType();
    // These two count as one surface but have no case in WrapEntitySingleSurface; without this
    // detour their objects would drop out of the result.
    if (type == eEntityType::STLModel || type == eEntityType::LadderPlane) {
        WrapListMultiSurface(list);
        return;
    }
    for (const VX_Entity* e : list) {
        if (!e)
            continue;
        if (e->IsContainer())
            WrapListSingleSurface(static_cast<const VX_ContainerEntity*>(e)->GetEntityList());
        else
            WrapEntitySingleSurface(e);
    }
}

void CPreviewWrapper::WrapEntitySingleSurface(const VX_Entity* entity)
{
    // Checked again because this method is public and can be entered without the list walk.
    if (!IsWrapped(entity) || m_part.GetEntitySize() != 1)
        return;
    const CEntity* surface = m_part.GetEntity(0);
    switch (surface->GetType()) {
    case eEntityType::Cylinder:
        WrapOnCylinder(*entity, static_cast<const CCylinder&>(*surface));
        break;
    case eEntityType::Sphere:
        WrapOnSphere(*entity, static_cast<const CSphere&>(*surface));
        break;
    case eEntityType::Cone:
        WrapOnCone(*entity, static_cast<const CCone&>(*surface));
        break;
    case eEntityType::InclinedPlane:
        WrapOnInclinedPlane(*entity, static_cast<const CInclinedPlane&>(*surface));
        break;
    // Any other surface type appends nothing, unlike a listed surface that fails to set up, whose
    // objects are appended flat.
    default:
        break;
    }
}

void CPreviewWrapper::WrapOnCylinder(const VX_Entity& entity, const CCylinder& cylinder)
{
    WrapOnSurface(entity, cylinder);
}

void CPreviewWrapper::WrapOnSphere(const VX_Entity& entity, const CSphere& sphere)
{
    WrapOnSurface(entity, sphere);
}

void CPreviewWrapper::WrapOnCone(const VX_Entity& entity, const CCone& cone)
{
    WrapOnSurface(entity, cone);
}

void CPreviewWrapper::WrapOnInclinedPlane(const VX_Entity& entity, const CInclinedPlane& plane)
{
    WrapOnSurface(entity, plane);
}

void CPreviewWrapper::WrapOnSurface(const VX_Entity& entity, const CEntity& surface)
{
    // A surface that cannot be wrapped onto leaves the object flat rather than unmarked.
    const bool wrappable = BeginSingleSurface(surface);
    if (entity.GetType() == EntityType::Point) {
        VX_Point p = static_cast<const VX_Dot&>(entity).GetPosition();
        if (wrappable)
            WrapPointSingleSurface(surface, p);
        // Without a wrappable surface p still holds the dot's own position, so the clone lands
        // where the original is.
        AppendDot(entity, p);
    } else {
        AppendPaths(entity, [&](const VX_PolylineList& in, VX_PolylineList& out) {
            if (wrappable)
                WrapPolylinesSingleSurface(surface, in, out);
            else
                out.insert(out.end(), in.begin(), in.end());
        });
    }
    EndSingleSurface();
}

void CPreviewWrapper::WrapListMultiSurface(const VX_EntityList& list)
{
    for (const VX_Entity* e : list) {
        if (!e)
            continue;
        if (e->IsContainer())
            WrapListMultiSurface(static_cast<const VX_ContainerEntity*>(e)->GetEntityList());
        else
            WrapEntityMultiSurface(e);
    }
}

void CPreviewWrapper::WrapEntityMultiSurface(const VX_Entity* entity)
{
    if (!IsWrapped(entity))
        return;
    VX_Rect box;
    entity->GetBox(box);
    // The regions are built from this atom's box alone and must exist before any projection; the
    // next atom gets its own set.
    BuildRegions(box);
    if (entity->GetType() == EntityType::Point) {
        VX_Point p = static_cast<const VX_Dot*>(entity)->GetPosition();
        ProjectPoint(p);
        AppendDot(*entity, p);
    } else {
        AppendPaths(*entity,
                    [&](const VX_PolylineList& in, VX_PolylineList& out) { ProjectPolylines(in, out); });
    }
    FreeRegions();
}

void CPreviewWrapper::AppendDot(const VX_Entity& dot, const VX_Point& position)
{
    std::unique_ptr<VX_Entity> clone = dot.Clone();
    static_cast<VX_Dot&>(*clone).SetPosition(position);
    // The border is calculated after the move so that it belongs to the new position.
    clone->CalculateBorder();
    m_output.push_back(clone.release());
}

template <class Wrap> void CPreviewWrapper::AppendPaths(const VX_Entity& entity, Wrap wrap)
{
    VX_PolylineList flat;
    entity.GetEntityPath(flat);
    MPLineData data;
    // The outline and the fills below pass through the same function, so both end up on the same
    // surface.
    wrap(flat, data.m_lines);
    auto line = std::make_unique<VX_MPLine>(data);
    line->SetLayer(entity.GetLayerID(), entity.GetColor());
    line->SetMarkMode(entity.GetMarkMode());
    // Slot numbers are kept: an object with only fill 1 enabled gives a line with only fill 1 set.
    for (int i = 0; i < 3; ++i) {
        FillData fill;
        if (!entity.GetFillProperty(i, fill))
            continue;
        line->SetFillProperty(i, fill);
        VX_PolylineList* paths = line->GetFillPathList(i);
        // The fill's settings are already copied at this point; mode 0 merely has no paths to
        // wrap.
        if (fill.m_fillMode == 0 || !paths)
            continue;
        VX_PolylineList flatFill;
        entity.GetFillPath(i, flatFill);
        wrap(flatFill, *paths);
    }
    line->CalculateBorder();
    m_output.push_back(line.release());
}
