// Selection transforms, the copies a transform may act on, and the selection box queries.
#include "LumoraDoc.h"

#include <document/DocumentIds.h>
#include <document/VX_Action.h>

#include <VX_ContainerEntity.h>

#include <cmath>

namespace {

constexpr double kMinMove = 1e-5;
constexpr double kMinScale = 1e-8;
/// The lean repaints with its own hint; the views treat it like HINT_DOCUMENT_CHANGED.
constexpr long kHintLean = 8;

double ClampScale(double f)
{
    // The sign is kept for usable factors, so -1 passes unchanged, but 0 and -1e-9 both become
    // +1e-8. A factor of exactly zero would flatten the object beyond recovery by a later scale.
    return std::fabs(f) < kMinScale ? kMinScale : f;
}

} // namespace

CLumoraDoc::SelectionChange CLumoraDoc::TransformChange(bool redraw, long hint)
{
    SelectionChange how;
    // The transforms do not record undo themselves. A caller records the old state first, as
    // MirrorSelectionAboutCentre does.
    how.recordUndo = false;
    how.needsView = true;
    how.refresh = ChangeRefresh::Full;
    how.hint = redraw ? hint : 0;
    how.aroundMarker = redraw;
    return how;
}

void CLumoraDoc::MoveSelection(double dx, double dy, double dz, bool redraw)
{
    // The move is dropped only if all three distances are tiny; 0.5 in x with zero in y and z goes
    // through.
    if (std::fabs(dx) < kMinMove && std::fabs(dy) < kMinMove && std::fabs(dz) < kMinMove)
        return;
    SelectionChange how = TransformChange(redraw, HINT_DOCUMENT_CHANGED);
    how.spaceAreas = true;
    ChangeSelection(how, [&](VX_Entity& e) { e.Move(dx, dy, dz); });
}

void CLumoraDoc::ScaleSelection(const VX_Point& base, double sx, double sy, double sz, bool redraw)
{
    sx = ClampScale(sx);
    sy = ClampScale(sy);
    sz = ClampScale(sz);
    ChangeSelection(TransformChange(redraw, HINT_DOCUMENT_CHANGED),
                    [&](VX_Entity& e) { e.Scale(base, sx, sy, sz); });
}

void CLumoraDoc::RotateSelection(const VX_Point& centre, const double& angle, bool redraw, int plane)
{
    ChangeSelection(TransformChange(redraw, HINT_DOCUMENT_CHANGED),
                    [&](VX_Entity& e) { e.Rotate(centre, angle, plane); });
}

void CLumoraDoc::MirrorSelection(const VX_Point& p1, const VX_Point& p2, bool redraw)
{
    ChangeSelection(TransformChange(redraw, HINT_DOCUMENT_CHANGED), [&](VX_Entity& e) { e.Mirror(p1, p2); });
}

void CLumoraDoc::LeanSelection(const int& axis, const VX_Point& base, const double& factor, bool redraw,
                               int plane)
{
    ChangeSelection(TransformChange(redraw, kHintLean),
                    [&](VX_Entity& e) { e.Lean(axis, base, factor, plane); });
}

void CLumoraDoc::MirrorSelectionAboutCentre(bool vertical)
{
    // A refused mirror must not leave an undo step that changes nothing.
    if (m_SelectionList.empty() || m_EditState == 3)
        return;
    // This refers to the live box, which the transform may change, so both axis points are worked
    // out before the mirror runs.
    const VX_Rect& b = m_SelectionBox;
    VX_Point p1, p2;
    if (vertical) {
        // The vertical case flips top and bottom about a level line. A box of x 0 to 10 and y 0 to
        // 4 gives (-1, 2) and (11, 2); the extra 1 at each end keeps the points apart when the box
        // has no width.
        p1 = VX_Point(b.xmin - 1, (b.ymin + b.ymax) * 0.5);
        p2 = VX_Point(b.xmax + 1, (b.ymin + b.ymax) * 0.5);
    } else {
        p1 = VX_Point((b.xmin + b.xmax) * 0.5, b.ymin - 1);
        p2 = VX_Point((b.xmin + b.xmax) * 0.5, b.ymax + 1);
    }
    // The undo record has to be made while the objects still have their old shape.
    RecordModifyUndo();
    MirrorSelection(p1, p2, true);
}

void CLumoraDoc::GetSelectionPosition(double* x, double* y, double* z) const
{
    // Position means the centre in x and y but the lower face in z: x from 2 to 6 and z from 1 to
    // 3 give 4 and 1. The box dates from the last OnSelectionChanged.
    const bool any = !m_SelectionList.empty();
    const VX_Rect& b = m_SelectionBox;
    *x = any ? (b.xmin + b.xmax) * 0.5 : 0.0;
    *y = any ? (b.ymin + b.ymax) * 0.5 : 0.0;
    *z = any ? b.zmin : 0.0;
}

void CLumoraDoc::GetSelectionSize(double* x, double* y, double* z) const
{
    const bool any = !m_SelectionList.empty();
    const VX_Rect& b = m_SelectionBox;
    *x = any ? b.xmax - b.xmin : 0.0;
    *y = any ? b.ymax - b.ymin : 0.0;
    *z = any ? b.zmax - b.zmin : 0.0;
}

void CLumoraDoc::RenumberContainer(const VX_EntityList& members)
{
    for (VX_Entity* member : members) {
        // This call and AdoptContainerCopy recurse into each other, so groups within groups are
        // covered. Members are numbered before their group: with the serial at 10, two plain
        // members become 10 and 11 and the copied group 12.
        AdoptContainerCopy(member);
        member->InitId();
        member->SetEntityName(QString::number(NextEntityNumber()));
        AddToPool(member);
    }
}

void CLumoraDoc::AdoptContainerCopy(VX_Entity* copy)
{
    auto* container = dynamic_cast<VX_ContainerEntity*>(copy);
    if (!container)
        return;
    // A group's members are objects of their own with ids and names; the members of other
    // container copies only need an owner.
    if (copy->GetType() == EntityType::Group) {
        RenumberContainer(container->GetEntityList());
        return;
    }
    VX_EntityPool members;
    AddContainerToPool(container, members);
    for (VX_Entity* member : members) {
        member->InitId();
        AddToPool(member);
    }
}

void CLumoraDoc::AddTransformedCopies()
{
    if (!m_pCurrentAction || m_SelectionList.empty())
        return;
    VX_EntityList copies;
    // The clones are made before the tool clears the selection, which would empty the list being
    // walked. Each is released as a raw pointer and reaches the pool in AddCopiesAsSelection.
    for (const VX_Entity* e : m_SelectionList)
        copies.push_back(e->Clone().release());
    m_pCurrentAction->ClearSelection();
    AddCopiesAsSelection(copies);
}

void CLumoraDoc::AddCopiesAsSelection(const VX_EntityList& copies)
{
    VX_IndexList positions;
    for (VX_Entity* copy : copies) {
        if (!copy)
            continue;
        AdoptContainerCopy(copy);
        copy->InitId();
        copy->SetEntityName(QString::number(NextEntityNumber()));
        AddToPool(copy);
        AddRemoveEntity(copy, true);
        // The copy was just appended, so its position is the last one: two copies added to an
        // order of seven get 7 and 8.
        positions.push_back(static_cast<std::uint32_t>(m_EntityList.size() - 1));
        copy->SetSelected(false); // a copy carries its original's mark; it is in no list yet
        SelectEntity(copy, true);
    }
    // One record holds the positions of all the copies, so a single undo takes them out together.
    m_UndoManager.RecordUndoOperate(OpType::Added, nullptr, &positions, 1);
    OnSelectionChanged();
    UpdateBarButtons();
    UpdateViews(HINT_DOCUMENT_CHANGED, &m_SelectionArea);
    SetModifiedFlag();
}
