// Combine, break apart, group, ungroup and convert to curve: each builds its new objects
// first and then hands the new order and selection to the structural change protocol, so a
// failure leaves the job untouched and one undo step reverses the whole operation.
#include <document/LumoraDoc.h>

#include <document/DocumentIds.h>
#include <document/VX_Action.h>

#include <VX_Bezier.h>
#include <VX_BezierSegment.h>
#include <VX_Group.h>

#include <unordered_set>

namespace {

/// Appends every segment of the source to the path; false when it gave none.
bool AppendSegments(const VX_Entity& source, VX_Bezier& path)
{
    bool any = false;
    for (int i = 0; i < source.GetSegmentCounts(); ++i) {
        if (auto segment = source.GetNewSegment(i)) {
            path.AddSegmentToBezier(std::move(segment));
            any = true;
        }
    }
    return any;
}

void FinishShape(VX_Entity& e)
{
    e.CalculateBorder();
    e.ResetRotateBasePt();
}

} // namespace

VX_EntityList CLumoraDoc::OrderWithout(const VX_EntityList& order,
                                       const std::unordered_set<const VX_Entity*>& gone,
                                       const VX_EntityList& added)
{
    VX_EntityList out;
    for (VX_Entity* e : order)
        if (!gone.count(e))
            out.push_back(e);
    out.insert(out.end(), added.begin(), added.end());
    return out;
}

void CLumoraDoc::AdoptNewEntity(VX_Entity* entity)
{
    entity->InitId();
    entity->SetEntityName(QString::number(NextEntityNumber()));
    int pen = 0;
    QRgb colour = 0;
    GetCurrentLayerColor(pen, colour);
    entity->SetLayer(pen, colour);
    AddToPool(entity);
}

void CLumoraDoc::CommitStructureChange(VX_EntityList order, const VX_EntityList& selection)
{
    VX_EntityList removed;
    VX_IndexList removedAt;
    std::uint32_t pos = 0;
    for (VX_Entity* e : m_EntityList) {
        if (e->IsSelected()) {
            removed.push_back(e);
            removedAt.push_back(pos);
        }
        ++pos;
    }
    const VX_Rect before = m_SelectionArea;
    EndToolSelection();
    for (VX_Entity* e : removed)
        e->SetSelected(false);
    m_SelectionList.clear();

    m_EntityList = std::move(order);
    InvalidateBoxIndex();
    for (VX_Entity* e : selection)
        e->SetSelected(true);
    m_SelectionList = selection;
    VX_IndexList addedAt;
    pos = 0;
    for (const VX_Entity* e : m_EntityList) {
        if (e->IsSelected())
            addedAt.push_back(pos);
        ++pos;
    }
    m_UndoManager.RecordUndoOperate(OpType::Removed, &removed, &removedAt, 1);
    m_UndoManager.RecordUndoOperate(OpType::Added, nullptr, &addedAt, 1);
    m_UndoManager.RecordUndoOperate(OpType::Compound, nullptr, nullptr, 1);
    SetModifiedFlag();

    Notify([&](CDocumentListener& l) { l.EntityRowsRebuilt(*this, m_EntityList); });
    RefreshEditTool();
    OnSelectionChanged();
    UpdateBarButtons();
    // The area the change touched: where the sources were and where the results are.
    VX_Rect area = before;
    area.UnionVX_Rect(m_SelectionArea);
    UpdateViews(HINT_DOCUMENT_CHANGED, &area);
}

void CLumoraDoc::CombineSelection()
{
    if (m_SelectionList.empty() || m_EditState == 3)
        return;
    auto path = std::make_unique<VX_Bezier>();
    bool any = false;
    for (const VX_Entity* e : m_SelectionList)
        if (e)
            any = AppendSegments(*e, *path) || any;
    if (!any)
        return;
    FinishShape(*path);
    VX_Entity* raw = path.release(); // the pool owns it
    AdoptNewEntity(raw);
    const std::unordered_set<const VX_Entity*> gone(m_SelectionList.begin(), m_SelectionList.end());
    CommitStructureChange(OrderWithout(m_EntityList, gone, {raw}), {raw});
}

void CLumoraDoc::BreakApartSelection()
{
    if (m_SelectionList.empty() || !m_SelectionList.front() || m_EditState == 3)
        return;
    const VX_Entity* source = m_SelectionList.front();
    VX_EntityList parts;
    for (int i = 0; i < source->GetSegmentCounts(); ++i) {
        auto segment = source->GetNewSegment(i);
        if (!segment)
            continue;
        auto* part = new VX_Bezier(std::move(segment)); // the pool owns it
        FinishShape(*part);
        parts.push_back(part);
    }
    if (parts.empty())
        return;
    for (VX_Entity* part : parts)
        AdoptNewEntity(part);
    // Only the first object breaks apart; the others stay selected in place.
    const std::unordered_set<const VX_Entity*> gone{source};
    VX_EntityList selection;
    for (VX_Entity* e : m_SelectionList)
        if (e != source)
            selection.push_back(e);
    selection.insert(selection.end(), parts.begin(), parts.end());
    CommitStructureChange(OrderWithout(m_EntityList, gone, parts), selection);
}

void CLumoraDoc::GroupSelection()
{
    if (m_SelectionList.empty() || m_EditState == 3)
        return;
    auto* group = new VX_Group; // the pool owns it
    for (VX_Entity* e : m_SelectionList)
        if (e)
            group->AddEntity(e); // members keep their own pens
    AdoptNewEntity(group);
    FinishShape(*group);
    const std::unordered_set<const VX_Entity*> gone(m_SelectionList.begin(), m_SelectionList.end());
    CommitStructureChange(OrderWithout(m_EntityList, gone, {group}), {group});
}

void CLumoraDoc::UngroupSelection()
{
    if (m_SelectionList.empty() || m_EditState == 3)
        return;
    std::unordered_set<const VX_Entity*> groups;
    for (const VX_Entity* e : m_SelectionList)
        if (e && e->GetType() == EntityType::Group)
            groups.insert(e);
    if (groups.empty())
        return;
    // The members take the group's place in the order and in the selection; a group keeps
    // its member list, so undo can bring it back whole. Inner groups stay groups.
    auto expand = [&groups](const VX_EntityList& list) {
        VX_EntityList out;
        for (VX_Entity* e : list) {
            if (!groups.count(e)) {
                out.push_back(e);
                continue;
            }
            for (VX_Entity* member : static_cast<const VX_ContainerEntity*>(e)->GetEntityList())
                if (member)
                    out.push_back(member);
        }
        return out;
    };
    VX_EntityList order = expand(m_EntityList);
    VX_EntityList selection = expand(m_SelectionList);
    for (const VX_Entity* g : groups)
        for (VX_Entity* member : static_cast<const VX_ContainerEntity*>(g)->GetEntityList())
            if (member)
                member->SetParent(nullptr);
    CommitStructureChange(std::move(order), selection);
}

void CLumoraDoc::ConvertSelectionToCurve()
{
    if (m_SelectionList.empty() || m_EditState == 3)
        return;
    std::unordered_set<const VX_Entity*> gone;
    VX_EntityList paths;
    VX_EntityList selection;
    for (VX_Entity* e : m_SelectionList) {
        if (!e)
            continue;
        if (!e->CanToBezier() || e->GetType() == EntityType::Bezier) {
            selection.push_back(e);
            continue;
        }
        auto path = std::make_unique<VX_Bezier>();
        if (!AppendSegments(*e, *path)) {
            selection.push_back(e);
            continue;
        }
        FinishShape(*path);
        gone.insert(e);
        paths.push_back(path.release()); // the pool owns it
    }
    if (paths.empty())
        return;
    for (VX_Entity* p : paths)
        AdoptNewEntity(p);
    selection.insert(selection.end(), paths.begin(), paths.end());
    CommitStructureChange(OrderWithout(m_EntityList, gone, paths), selection);
}
