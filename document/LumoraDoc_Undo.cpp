// Undo and redo: what each kind of record means to the document and how it is reversed.
#include "LumoraDoc.h"

#include <document/DocumentIds.h>
#include <document/VX_Action.h>

#include <algorithm>
#include <unordered_set>

namespace {

// The objects of `order` at the given positions, in one walk of the order; positions outside
// the order are dropped.
VX_EntityList EntitiesAt(const VX_EntityList& order, const VX_IndexList& positions)
{
    VX_IndexList sorted = positions;
    std::sort(sorted.begin(), sorted.end());
    VX_EntityList out;
    auto next = sorted.begin();
    std::uint32_t pos = 0;
    for (auto it = order.begin(); it != order.end() && next != sorted.end(); ++it, ++pos)
        for (; next != sorted.end() && *next == pos; ++next)
            out.push_back(*it);
    return out;
}

} // namespace

void CLumoraDoc::RecordAddUndo()
{
    const VX_IndexList last{static_cast<std::uint32_t>(m_EntityList.size() - 1)};
    if (!m_EntityList.empty())
        m_UndoManager.RecordUndoOperate(OpType::Added, nullptr, &last, 1);
    SetModifiedFlag();
}

int CLumoraDoc::RecordModifyUndo(int op)
{
    if (m_SelectionList.empty())
        return 0;
    std::unordered_set<const VX_Entity*> outside(m_SelectionList.begin(), m_SelectionList.end());
    VX_EntityList ordered;
    for (VX_Entity* e : m_EntityList)
        if (outside.erase(e))
            ordered.push_back(e);
    // Selected objects outside the order (none in practice) keep their place at the end.
    for (VX_Entity* e : m_SelectionList)
        if (outside.count(e))
            ordered.push_back(e);
    m_SelectionList = std::move(ordered);
    NoteIndexChanged(m_SelectionList);
    m_UndoManager.RecordUndoOperate(op, &m_SelectionList, nullptr, 1);
    SetModifiedFlag();
    return static_cast<int>(m_SelectionList.size());
}

int CLumoraDoc::RecordModifyUndo(const VX_EntityList& objects, int op)
{
    if (objects.empty())
        return 0;
    NoteIndexChanged(objects);
    m_UndoManager.RecordUndoOperate(op, &objects, nullptr, 1);
    SetModifiedFlag();
    return static_cast<int>(objects.size());
}

void CLumoraDoc::RemoveFromOrder(const std::function<bool(VX_Entity&)>& pick, const RemovalRecorder& record)
{
    // Removed objects are recorded in document order, so that each keeps its own position.
    VX_EntityList removed;
    VX_IndexList positions;
    std::vector<VX_EntityList::iterator> places;
    std::uint32_t pos = 0;
    for (auto it = m_EntityList.begin(); it != m_EntityList.end(); ++it, ++pos) {
        if (pick(**it)) {
            removed.push_back(*it);
            positions.push_back(pos);
            places.push_back(it);
        }
    }
    // The index finds them by their places in the order as it stands.
    NoteIndexRemoved(removed);
    for (const auto& it : places)
        m_EntityList.erase(it);
    record(removed, positions);
    SetModifiedFlag();
    for (auto p = positions.rbegin(); p != positions.rend(); ++p)
        Notify([&](CDocumentListener& l) { l.EntityRowDeleted(*this, static_cast<int>(*p)); });
    EndToolSelection();
    RefreshEditTool();
    OnSelectionChanged();
    UpdateBarButtons();
    UpdateViews(HINT_DOCUMENT_CHANGED, &m_SelectionArea);
}

void CLumoraDoc::DeleteSelection()
{
    // A line or curve being drawn ends first and is then the selection that goes.
    if (m_pCurrentAction)
        m_pCurrentAction->EndObject();
    if (m_EditState == 3 || m_SelectionList.empty())
        return;
    RemoveFromOrder(
        [](VX_Entity& e) {
            if (!e.IsSelected())
                return false;
            e.SetSelected(false);
            return true;
        },
        [this](const VX_EntityList& removed, const VX_IndexList& positions) {
            m_UndoManager.RecordUndoOperate(OpType::Removed, &removed, &positions, 1);
        });
}

void CLumoraDoc::RemoveEntitiesForUndo(const VX_EntityList* entities, bool toUndo, int user)
{
    const BoxIndexGuard staleIndex(this);
    if (!entities || entities->empty())
        return;
    const std::unordered_set<const VX_Entity*> wanted(entities->begin(), entities->end());
    RemoveFromOrder([&](VX_Entity& e) { return wanted.count(&e) != 0; },
                    [&](const VX_EntityList& removed, const VX_IndexList& positions) {
                        if (toUndo)
                            m_UndoManager.RecordUndoOperate(OpType::Removed, &removed, &positions, user);
                        else
                            m_UndoManager.RecordRedoOperate(OpType::Removed, &removed, &positions);
                    });
}

void CLumoraDoc::ReinsertEntities(const VX_EntityList& entities, const VX_IndexList& positions)
{
    // Positions are ascending places in the order being rebuilt: one walk inserts them all.
    auto at = m_EntityList.begin();
    std::uint32_t atPos = 0;
    auto pos = positions.begin();
    for (auto e = entities.begin(); e != entities.end() && pos != positions.end(); ++e, ++pos) {
        VX_Entity* entity = *e;
        if (*pos < atPos) { // not ascending (never recorded so): from the head again
            at = m_EntityList.begin();
            atPos = 0;
        }
        while (at != m_EntityList.end() && atPos < *pos) {
            ++at;
            ++atPos;
        }
        if (at == m_EntityList.end()) {
            m_EntityList.push_back(entity);
            atPos = static_cast<std::uint32_t>(m_EntityList.size());
            Notify([&](CDocumentListener& l) { l.EntityRowAdded(*this, entity); });
        } else {
            m_EntityList.insert(at, entity); // `at` now follows it
            const int row = static_cast<int>(atPos);
            ++atPos;
            Notify([&](CDocumentListener& l) { l.EntityRowInserted(*this, row, entity); });
        }
        SelectEntity(entity, true);
    }
    OnSelectionChanged();
    UpdateBarButtons();
    UpdateViews(HINT_DOCUMENT_CHANGED, &m_SelectionArea);
}

void CLumoraDoc::SelectRestored(const VX_EntityList& entities)
{
    EndToolSelection();
    const std::unordered_set<const VX_Entity*> present(m_EntityList.begin(), m_EntityList.end());
    for (VX_Entity* e : entities)
        if (present.count(e))
            SelectEntity(e, true);
    RefreshEditTool();
    OnSelectionChanged();
    UpdateBarButtons();
    UpdateViews(HINT_DOCUMENT_CHANGED, &m_SelectionArea);
}

void CLumoraDoc::RestoreOrder(const VX_EntityList& order)
{
    const BoxIndexGuard staleIndex(this);
    m_EntityList = order;
    Notify([&](CDocumentListener& l) { l.EntityRowsRebuilt(*this, m_EntityList); });
    OnSelectionChanged();
    UpdateBarButtons();
    UpdateViews(HINT_DOCUMENT_CHANGED, &m_SelectionArea);
}

bool CLumoraDoc::TopIs(bool undo, int op) const
{
    int top = 0;
    return (undo ? m_UndoManager.GetUndoType(top) : m_UndoManager.GetRedoType(top)) && top == op;
}

bool CLumoraDoc::CanUndo() const
{
    return m_UndoManager.IsUndoable();
}

bool CLumoraDoc::CanRedo() const
{
    return m_UndoManager.IsRedoable();
}

void CLumoraDoc::Undo()
{
    const BoxIndexGuard staleIndex(this);
    StepHistory(true);
    SetModifiedFlag();
}

void CLumoraDoc::Redo()
{
    const BoxIndexGuard staleIndex(this);
    StepHistory(false);
    SetModifiedFlag();
}

void CLumoraDoc::StepHistory(bool undo)
{
    int op = 0;
    if (!(undo ? m_UndoManager.GetUndoType(op) : m_UndoManager.GetRedoType(op)))
        return;
    // A line or curve being drawn ends first: its one step then covers all its nodes, and no
    // later click can add to a path the step took out.
    if (m_pCurrentAction)
        m_pCurrentAction->EndObject();
    VX_EntityList entities;
    VX_IndexList positions;
    auto pop = [&] {
        return undo ? m_UndoManager.Undo(op, entities, positions)
                    : m_UndoManager.Redo(op, entities, positions);
    };
    // The reverse goes onto the opposite stack: a user's undo feeds redo, a redo feeds undo
    // without emptying the redo stack.
    auto recordReverse = [&](int kind, const VX_EntityList* e, const VX_IndexList* p) {
        if (undo)
            m_UndoManager.RecordRedoOperate(kind, e, p);
        else
            m_UndoManager.RecordUndoOperate(kind, e, p, 0);
    };
    switch (op) {
    case OpType::Added: {
        pop();
        const VX_EntityList added = EntitiesAt(m_EntityList, positions);
        RemoveEntitiesForUndo(&added, !undo, undo ? 1 : 0);
        break;
    }
    case OpType::Removed:
        pop();
        EndToolSelection();
        ReinsertEntities(entities, positions);
        recordReverse(OpType::Added, &entities, &positions);
        break;
    case OpType::Modified:
    case OpType::Renamed:
        pop(); // the manager puts the saved states back itself
        SelectRestored(entities);
        if (op == OpType::Renamed) {
            for (VX_Entity* e : entities) {
                const int row = GetNodeIndex(&m_EntityList, e);
                if (row >= 0)
                    Notify([&](CDocumentListener& l) { l.EntityRowRenamed(*this, row, e->GetEntityName()); });
            }
        }
        break;
    case OpType::Order: {
        pop();
        const VX_EntityList present = m_EntityList;
        recordReverse(OpType::Order, &present, nullptr);
        RestoreOrder(entities);
        break;
    }
    case OpType::OrderOptimised: {
        pop();
        // The marker stands over an order record and a modified record; a stack that does
        // not hold them loses only the marker.
        if (!TopIs(undo, OpType::Order))
            break;
        pop();
        const VX_EntityList present = m_EntityList;
        m_EntityList = entities;
        Notify([&](CDocumentListener& l) { l.EntityRowsRebuilt(*this, m_EntityList); });
        entities.clear();
        if (TopIs(undo, OpType::Modified))
            pop(); // restores or re-applies the states
        recordReverse(OpType::Order, &present, nullptr);
        recordReverse(OpType::OrderOptimised, nullptr, nullptr);
        SelectRestored(entities);
        break;
    }
    case OpType::Compound:
        pop();
        StepHistory(undo);
        StepHistory(undo);
        recordReverse(OpType::Compound, nullptr, nullptr);
        break;
    default:
        pop();
        break;
    }
}
