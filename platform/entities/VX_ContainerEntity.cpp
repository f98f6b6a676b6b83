/*
 * Makes a group of entities act as one by passing calls on to the members and merging their
 * answers. The list holds raw pointers: the destructor and Clear only unlink the members, and
 * FreeItems is the one method here that deletes them. A member's parent link is set when it enters
 * and cleared when it leaves, if it still points here. The container's box is the union of the
 * boxes its members hold, so theirs must be up to date before CalculateBorder runs. Adding,
 * inserting, replacing or removing a member does not rebuild it.
 */
#include "VX_ContainerEntity.h"

#include "VX_Text.h"

#include "VX_Archive.h"
#include "VX_BezierSegment.h"
#include "VX_EntityIO.h"
#include "VX_FieldReader.h"

#include <algorithm>
#include <string>

VX_ContainerEntity::VX_ContainerEntity(const VX_ContainerEntity& other) : VX_Entity(other)
{
    // The destructor of a half-built object does not run, and it would not delete members anyway,
    // so the clones made so far are freed here before the exception goes on.
    try {
        for (const VX_Entity* member : other.m_entities)
            AddEntity(member->Clone().release());
    } catch (...) {
        FreeItems();
        throw;
    }
}

void VX_ContainerEntity::CopyFrom(const VX_Entity& source)
{
    // The exact type is compared, not just the base class, which also makes the static_cast below
    // valid.
    if (typeid(*this) != typeid(source))
        throw std::invalid_argument("CopyFrom needs an object of the same kind");
    const auto& other = static_cast<const VX_ContainerEntity&>(source);
    VX_Entity::operator=(other);
    // The members stay the pool's objects: their states are copied, never their pointers.
    auto from = other.m_entities.begin();
    // Members are paired by position and the loop stops at the shorter list: with three here and
    // two in the source, the third keeps its state. For a full copy both lists must already match
    // in length and kinds.
    for (auto it = m_entities.begin(); it != m_entities.end() && from != other.m_entities.end(); ++it, ++from)
        (*it)->CopyFrom(**from);
}

// Each member is dereferenced here, so it must still be alive or have been removed before. The
// parent test leaves alone a member that has since been given to another container.
VX_ContainerEntity::~VX_ContainerEntity()
{
    for (VX_Entity* member : m_entities)
        if (member->GetParent() == this)
            member->SetParent(nullptr);
}

void VX_ContainerEntity::AddEntity(VX_Entity* entity)
{
    if (!entity)
        return;
    // The entity is not taken out of a container it was in before; the caller has to do that, or
    // both lists will hold it.
    entity->SetParent(this);
    m_entities.push_back(entity);
}

void VX_ContainerEntity::InsertEntity(VX_Entity* entity, VX_Entity* before)
{
    if (!entity)
        return;
    entity->SetParent(this);
    // When before is null or not a member, find gives the end and the entity is appended.
    m_entities.insert(std::find(m_entities.begin(), m_entities.end(), before), entity);
}

bool VX_ContainerEntity::ReplaceEntity(VX_Entity* old, VX_Entity* replacement)
{
    auto it = std::find(m_entities.begin(), m_entities.end(), old);
    if (it == m_entities.end() || !replacement)
        return false;
    // The old link is cleared before the new one is set, so replacing a member by itself still
    // leaves it linked. The old entity is not deleted.
    if (old->GetParent() == this)
        old->SetParent(nullptr);
    replacement->SetParent(this);
    *it = replacement;
    return true;
}

bool VX_ContainerEntity::RemoveEntity(VX_Entity* entity)
{
    auto it = std::find(m_entities.begin(), m_entities.end(), entity);
    if (it == m_entities.end())
        return false;
    if (entity->GetParent() == this)
        entity->SetParent(nullptr);
    // Only the list entry goes; the entity lives on and whoever owns it must still delete it.
    m_entities.erase(it);
    return true;
}

// Empties the list without deleting anything; use FreeItems when the members should be destroyed
// as well.
void VX_ContainerEntity::Clear()
{
    for (VX_Entity* member : m_entities)
        if (member->GetParent() == this)
            member->SetParent(nullptr);
    m_entities.clear();
}

// Works from the innermost members outwards, because CalculateBorder only collects the boxes the
// members already hold.
void VX_ContainerEntity::RegetBoxBorder()
{
    for (VX_Entity* member : m_entities) {
        if (member->IsContainer())
            static_cast<VX_ContainerEntity*>(member)->RegetBoxBorder();
        else
            member->CalculateBorder();
    }
    CalculateBorder();
}

// Counts the leaves only: two lines and a group of three give 5, and an empty group adds 0.
int VX_ContainerEntity::CountDeep() const
{
    int n = 0;
    for (const VX_Entity* member : m_entities)
        n += member->IsContainer() ? static_cast<const VX_ContainerEntity*>(member)->CountDeep() : 1;
    return n;
}

void VX_ContainerEntity::FreeItems()
{
    VX_EntityList members;
    // The list is emptied before the first delete, so this container never holds a pointer to a
    // deleted member.
    members.swap(m_entities);
    for (VX_Entity* member : members) {
        // Deleting a nested container would only unlink its members, so they have to be freed
        // first.
        if (member->IsContainer())
            static_cast<VX_ContainerEntity*>(member)->FreeItems();
        delete member;
    }
}

// A true answer is followed by a static_cast to VX_ContainerEntity in several methods here, so a
// class that returns true must derive from it.
bool VX_ContainerEntity::IsContainer() const
{
    return true;
}

bool VX_ContainerEntity::IsAtom() const
{
    return false;
}

// --- file form: the base fields, then one nested object block per member ---

void VX_ContainerEntity::SaveText(VX_Archive& ar) const
{
    VX_Entity::SaveText(ar);
    for (const VX_Entity* member : m_entities)
        WriteEntityBlock(ar, *member);
}

void VX_ContainerEntity::ReadText(VX_Archive& ar)
{
    // The members made so far belong to no pool yet: a damaged block must not leak them.
    try {
        VX_Entity::ReadText(ar);
    } catch (...) {
        FreeItems();
        throw;
    }
}

bool VX_ContainerEntity::ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar)
{
    if (key != "OBJ")
        return VX_Entity::ReadTextField(key, fields, ar);
    // The reader has already split the line, so the block's header line is put together again for
    // ReadEntityBlock.
    std::string objLine = "OBJ ";
    objLine += fields.Word();
    fields.ExpectEnd();
    // The list takes over the raw pointer; if a later line fails, ReadText frees it through
    // FreeItems.
    AddEntity(ReadEntityBlock(ar, objLine).release());
    return true;
}

// --- marking and fills: passed to the members ---

void VX_ContainerEntity::SetMarkMode(int mode)
{
    for (VX_Entity* member : m_entities)
        member->SetMarkMode(mode);
}

int VX_ContainerEntity::GetMarkMode() const
{
    // The first member speaks for the whole group, even if others have a different mode; an empty
    // group uses its own.
    return m_entities.empty() ? VX_Entity::GetMarkMode() : m_entities.front()->GetMarkMode();
}

void VX_ContainerEntity::GetEntityPath(VX_PolylineList& list, double chord) const
{
    for (const VX_Entity* member : m_entities)
        member->GetEntityPath(list, chord);
}

void VX_ContainerEntity::GetFillPath(int i, VX_PolylineList& list) const
{
    for (const VX_Entity* member : m_entities)
        member->GetFillPath(i, list);
}

void VX_ContainerEntity::SetFill(int i, const FillData& data)
{
    for (VX_Entity* member : m_entities)
        member->SetFill(i, data);
    // Fills can change the members' extent, so the group's box is collected again.
    CalculateBorder();
}

void VX_ContainerEntity::SetFillProperty(int i, const FillData& data)
{
    for (VX_Entity* member : m_entities)
        member->SetFillProperty(i, data);
}

bool VX_ContainerEntity::GetFillProperty(int i, FillData& data) const
{
    for (const VX_Entity* member : m_entities)
        if (member->GetFillProperty(i, data))
            return true;
    // Reached when no member has fill i; otherwise the first one that has it supplies the data.
    return false;
}

void VX_ContainerEntity::DeleteFill(int i)
{
    for (VX_Entity* member : m_entities)
        member->DeleteFill(i);
    CalculateBorder();
}

void VX_ContainerEntity::ReFill()
{
    for (VX_Entity* member : m_entities)
        member->ReFill();
    CalculateBorder();
}

void VX_ContainerEntity::IncreaseAngle(int i)
{
    for (VX_Entity* member : m_entities)
        member->IncreaseAngle(i);
    CalculateBorder();
}

// --- drawing: each member in its own pen ---

void VX_ContainerEntity::DrawDirect(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers,
                                    int mode) const
{
    for (const VX_Entity* member : m_entities)
        member->DrawDirect(dc, zoom, layers, mode);
}

void VX_ContainerEntity::DrawWithOffset(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers,
                                        double dx, double dy, double dz, int mode) const
{
    for (const VX_Entity* member : m_entities)
        member->DrawWithOffset(dc, zoom, layers, dx, dy, dz, mode);
}

// --- picking and snapping: the first member that answers, or the nearest snap ---

bool VX_ContainerEntity::Pick(const VX_Point& p, double tol) const
{
    return std::any_of(m_entities.begin(), m_entities.end(),
                       [&](const VX_Entity* member) { return member->Pick(p, tol); });
}

void VX_ContainerEntity::CalculateBorder()
{
    // Starts from a reset box, so the result can shrink as well as grow. Members without a valid
    // box are left out, and an empty group keeps the reset box.
    m_box.InitVX_Rect();
    for (const VX_Entity* member : m_entities) {
        VX_Rect box;
        member->GetBox(box);
        if (box.IsValidVX_Rect())
            m_box.UnionVX_Rect(box);
    }
}

bool VX_ContainerEntity::IsInWindow(const VX_Rect& window) const
{
    // all_of is true for an empty list, so without the first test an empty group would count as
    // inside every window.
    return !m_entities.empty() &&
           std::all_of(m_entities.begin(), m_entities.end(),
                       [&](const VX_Entity* member) { return member->IsInWindow(window); });
}

bool VX_ContainerEntity::IsPointOnEntity(const VX_Point& p, double tol) const
{
    return std::any_of(m_entities.begin(), m_entities.end(),
                       [&](const VX_Entity* member) { return member->IsPointOnEntity(p, tol); });
}

namespace {

// One member's answer. Snaps that yield no index or parameter leave those at 0.
struct SnapResult
{
    VX_Point point;
    int index = 0;
    double param = 0.0;
};

/// Runs `snap(member, result)` on every member and gives the answer nearest to p in plan.
template <typename Snap>
bool NearestSnap(const VX_EntityList& members, const VX_Point& p, VX_Point& out, int* index, double* param,
                 Snap snap)
{
    bool found = false;
    double bestDistance = 0.0;
    SnapResult best;
    for (const VX_Entity* member : members) {
        SnapResult candidate;
        if (!snap(member, candidate))
            continue;
        const double d = candidate.point.DistanceTo2D(p);
        // The strict comparison lets the earlier member win a tie: distances 0.5, 0.2, 0.2 pick
        // the second.
        if (!found || d < bestDistance) {
            found = true;
            bestDistance = d;
            best = candidate;
        }
    }
    // Without a hit the caller's outputs stay untouched. The index is the one the member gave,
    // counted within that member, and does not tell which member answered.
    if (found) {
        out = best.point;
        if (index)
            *index = best.index;
        if (param)
            *param = best.param;
    }
    return found;
}

} // namespace

bool VX_ContainerEntity::SnapEndpoint(const VX_Point& p, VX_Point& out, int& index, double tol) const
{
    return NearestSnap(m_entities, p, out, &index, nullptr, [&](const VX_Entity* e, SnapResult& c) {
        return e->SnapEndpoint(p, c.point, c.index, tol);
    });
}

bool VX_ContainerEntity::SnapMiddle(const VX_Point& p, VX_Point& out, int& index, double tol) const
{
    return NearestSnap(m_entities, p, out, &index, nullptr, [&](const VX_Entity* e, SnapResult& c) {
        return e->SnapMiddle(p, c.point, c.index, tol);
    });
}

bool VX_ContainerEntity::SnapCenter(const VX_Point& p, VX_Point& out, double tol) const
{
    return NearestSnap(m_entities, p, out, nullptr, nullptr,
                       [&](const VX_Entity* e, SnapResult& c) { return e->SnapCenter(p, c.point, tol); });
}

bool VX_ContainerEntity::SnapOnEntity(const VX_Point& p, VX_Point& out, int& index, double& param,
                                      double tol) const
{
    return NearestSnap(m_entities, p, out, &index, &param, [&](const VX_Entity* e, SnapResult& c) {
        return e->SnapOnEntity(p, c.point, c.index, c.param, tol);
    });
}

bool VX_ContainerEntity::SnapFillEndpoint(const VX_Point& p, VX_Point& out, int& index, double tol) const
{
    return NearestSnap(m_entities, p, out, &index, nullptr, [&](const VX_Entity* e, SnapResult& c) {
        return e->SnapFillEndpoint(p, c.point, c.index, tol);
    });
}

bool VX_ContainerEntity::SnapFillMiddle(const VX_Point& p, VX_Point& out, int& index, double tol) const
{
    return NearestSnap(m_entities, p, out, &index, nullptr, [&](const VX_Entity* e, SnapResult& c) {
        return e->SnapFillMiddle(p, c.point, c.index, tol);
    });
}

bool VX_ContainerEntity::SnapFillCenter(const VX_Point& p, VX_Point& out, double tol) const
{
    return NearestSnap(m_entities, p, out, nullptr, nullptr,
                       [&](const VX_Entity* e, SnapResult& c) { return e->SnapFillCenter(p, c.point, tol); });
}

bool VX_ContainerEntity::SnapFillOnEntity(const VX_Point& p, VX_Point& out, int& index, double& param,
                                          double tol) const
{
    return NearestSnap(m_entities, p, out, &index, &param, [&](const VX_Entity* e, SnapResult& c) {
        return e->SnapFillOnEntity(p, c.point, c.index, c.param, tol);
    });
}

// --- Bezier conversion: the members' segments in member order ---

bool VX_ContainerEntity::CanToBezier() const
{
    // The emptiness test is needed because all_of alone would accept a group with nothing to
    // convert.
    return !m_entities.empty() && std::all_of(m_entities.begin(), m_entities.end(),
                                              [](const VX_Entity* e) { return e->CanToBezier(); });
}

int VX_ContainerEntity::GetSegmentCounts() const
{
    int n = 0;
    for (const VX_Entity* member : m_entities)
        n += member->GetSegmentCounts();
    return n;
}

// Numbers the members' segments as one run. With members of 2, 0 and 3 segments, i = 3 becomes 1
// after the first, stays 1 after the second, and the third returns its segment 1. The counts must
// therefore match what each member can deliver.
std::unique_ptr<VX_BezierSegment> VX_ContainerEntity::GetNewSegment(int i) const
{
    if (i < 0)
        return nullptr;
    for (const VX_Entity* member : m_entities) {
        const int n = member->GetSegmentCounts();
        if (i < n)
            return member->GetNewSegment(i);
        i -= n;
    }
    return nullptr;
}

void VX_ContainerEntity::TransByMatrix(const VX_Matrix& matrix)
{
    for (VX_Entity* member : m_entities)
        member->TransByMatrix(matrix);
    CalculateBorder();
}

bool VX_ContainerEntity::GetEntityHead(VX_Point& head) const
{
    return std::any_of(m_entities.begin(), m_entities.end(),
                       [&](const VX_Entity* e) { return e->GetEntityHead(head); });
}

bool VX_ContainerEntity::GetEntityTail(VX_Point& tail) const
{
    // Searches backwards, so the tail comes from the last member that has one, as the head comes
    // from the first.
    return std::any_of(m_entities.rbegin(), m_entities.rend(),
                       [&](const VX_Entity* e) { return e->GetEntityTail(tail); });
}

// --- variable content ---

namespace {

/// Visits the texts among the members at every depth until `visit` returns false.
template <class F> bool ForEachText(const VX_EntityList& members, F visit)
{
    // Texts are visited in member order, going into a nested container where it stands. A false
    // from the visitor ends the walk at every level, so a true result means that all texts were
    // visited.
    for (VX_Entity* e : members) {
        if (auto* text = dynamic_cast<VX_Text*>(e)) {
            if (!visit(*text))
                return false;
        } else if (auto* inner = dynamic_cast<VX_ContainerEntity*>(e)) {
            if (!ForEachText(inner->GetEntityList(), visit))
                return false;
        }
    }
    return true;
}

} // namespace

bool VX_ContainerEntity::UpdateContentBeforeMark(VX_ContentSources& sources, bool& changed)
{
    // A separate flag is used so that a changed already set by the caller does not cause a
    // rebuild. changed is only ever raised, never cleared, so the caller must initialise it.
    bool any = false;
    const bool ok =
        ForEachText(m_entities, [&](VX_Text& t) { return t.UpdateContentBeforeMark(sources, any); });
    // Checked even after a failure: the walk stops at the failing text, but earlier ones may
    // already have new content and a new size.
    if (any) {
        changed = true;
        CalculateBorder();
    }
    return ok;
}

bool VX_ContainerEntity::HasItemFromHost() const
{
    // The visitor returns false on the first text with such an item, which ends the walk early;
    // the outer negation turns that into true. A group without texts gives false.
    return !ForEachText(m_entities, [](VX_Text& t) { return !t.HasItemFromHost(); });
}

bool VX_ContainerEntity::HasVaryingItem() const
{
    return !ForEachText(m_entities, [](VX_Text& t) { return !t.HasVaryingItem(); });
}

bool VX_ContainerEntity::UpdateFromHost(VX_ContentSources& sources)
{
    const bool ok = ForEachText(m_entities, [&](VX_Text& t) { return t.UpdateFromHost(sources); });
    // The box is rebuilt whatever the result, since texts before a failing one may have been
    // updated.
    CalculateBorder();
    return ok;
}

bool VX_ContainerEntity::UpdateContentAfterMark()
{
    bool changed = false;
    ForEachText(m_entities, [&](VX_Text& t) {
        // The call has to stand left of the ||: the other way round, texts after the first changed
        // one would be skipped and not move on to their next content.
        changed = t.UpdateContentAfterMark() || changed;
        return true;
    });
    if (changed)
        CalculateBorder();
    return changed;
}
