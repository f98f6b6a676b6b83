/*
 * Keeps two stacks of records and moves work between them through one shared routine, Pop, which
 * Undo and Redo call with the stacks swapped. Recording captures the objects' states or names at
 * that moment, so it must happen before the change is made. Popping a modified or renamed record
 * swaps those with the live objects and passes it to the other stack; other kinds are only handed
 * to the caller and dropped.
 */
#include "VX_UndoRedoManager.h"

#include <utility>

VX_UndoRedoManager::Record VX_UndoRedoManager::MakeRecord(int op, const VX_EntityList* entities,
                                                          const VX_IndexList* indices)
{
    Record r;
    r.m_op = op;
    if (entities) {
        // Null entries are dropped here, so states and names are taken from the record's own list
        // to stay paired with it; the indices are copied unfiltered.
        for (VX_Entity* e : *entities)
            if (e)
                r.m_entities.push_back(e);
    }
    if (indices)
        r.m_indices = *indices;
    if (op == OpType::Modified) {
        r.m_states.reserve(r.m_entities.size());
        for (const VX_Entity* e : r.m_entities)
            r.m_states.emplace_back(*e);
    } else if (op == OpType::Renamed) {
        r.m_names.reserve(r.m_entities.size());
        for (const VX_Entity* e : r.m_entities)
            r.m_names.push_back(e->GetEntityName());
    }
    return r;
}

void VX_UndoRedoManager::RecordUndoOperate(int op, const VX_EntityList* entities, const VX_IndexList* indices,
                                           int user)
{
    // An unknown kind returns before the redo stack can be cleared.
    if (!OpType::IsValid(op))
        return;
    m_undo.push_back(MakeRecord(op, entities, indices));
    if (user != 0)
        m_redo.clear();
}

void VX_UndoRedoManager::RecordRedoOperate(int op, const VX_EntityList* entities, const VX_IndexList* indices)
{
    if (!OpType::IsValid(op))
        return;
    m_redo.push_back(MakeRecord(op, entities, indices));
}

bool VX_UndoRedoManager::GetUndoType(int& op) const
{
    if (m_undo.empty())
        return false;
    op = m_undo.back().m_op;
    return true;
}

bool VX_UndoRedoManager::GetRedoType(int& op) const
{
    if (m_redo.empty())
        return false;
    op = m_redo.back().m_op;
    return true;
}

bool VX_UndoRedoManager::Pop(std::vector<Record>& from, std::vector<Record>& to, int& op,
                             VX_EntityList& entities, VX_IndexList& indices)
{
    if (from.empty())
        return false;
    Record r = std::move(from.back());
    from.pop_back();
    op = r.m_op;
    // Copied rather than moved, because the record may still go onto the other stack.
    entities = r.m_entities;
    indices = r.m_indices;
    if (r.m_op == OpType::Modified) {
        auto state = r.m_states.begin();
        for (VX_Entity* e : r.m_entities)
            (state++)->Exchange(*e);
        to.push_back(std::move(r));
    } else if (r.m_op == OpType::Renamed) {
        auto name = r.m_names.begin();
        for (VX_Entity* e : r.m_entities) {
            // After a rename from A to B the record holds A; undoing gives the object A and leaves
            // B in the record for redo.
            QString present = e->GetEntityName();
            e->SetEntityName(*name);
            *name++ = std::move(present);
        }
        to.push_back(std::move(r));
    }
    return true;
}

bool VX_UndoRedoManager::Undo(int& op, VX_EntityList& entities, VX_IndexList& indices)
{
    return Pop(m_undo, m_redo, op, entities, indices);
}

bool VX_UndoRedoManager::Redo(int& op, VX_EntityList& entities, VX_IndexList& indices)
{
    return Pop(m_redo, m_undo, op, entities, indices);
}

void VX_UndoRedoManager::Clear()
{
    m_undo.clear();
    m_redo.clear();
}
