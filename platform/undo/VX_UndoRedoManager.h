#pragma once
// VX_UndoRedoManager: the undo and redo stacks of one document. Each record holds an
// operation kind (OpType), the objects it names (not owned: the document's pool keeps every
// object it ever held) and their positions in the document order.
//
// Kinds 3 (modified) and 4 (renamed) reverse themselves: the record keeps the objects' states
// or names, and Undo/Redo put them back into the live objects and move the record, now holding
// the states they replaced, to the opposite stack. Every other kind is reversed by the
// document, which records the opposite entry itself.
//
// A record made for a user's change (user flag 1) empties the redo stack; records made while
// redoing (flag 0) do not. User-interface thread.

#include "VX_EntityState.h"
#include "VX_OpType.h"

#include <QString>

#include <cstdint>
#include <vector>

using VX_IndexList = std::vector<std::uint32_t>;

class VX_UndoRedoManager
{
public:
    /// Pushes an undo record. `entities` and `indices` may be null. Unknown kinds are ignored.
    void RecordUndoOperate(int op, const VX_EntityList* entities, const VX_IndexList* indices, int user);
    /// Pushes a redo record (the reverse of what was just undone).
    void RecordRedoOperate(int op, const VX_EntityList* entities, const VX_IndexList* indices);

    /// The kind of the top record; false (op untouched) when the stack is empty.
    bool GetUndoType(int& op) const;
    bool GetRedoType(int& op) const;

    /// Pops the top undo record and gives its kind, objects and positions (the lists are
    /// replaced). Kinds 3 and 4 also restore the saved states and move to the redo stack.
    /// False when there is nothing to undo.
    bool Undo(int& op, VX_EntityList& entities, VX_IndexList& indices);
    /// The same with the redo stack; kinds 3 and 4 re-apply their states and move to the
    /// undo stack.
    bool Redo(int& op, VX_EntityList& entities, VX_IndexList& indices);

    bool IsUndoable() const { return !m_undo.empty(); }
    bool IsRedoable() const { return !m_redo.empty(); }
    std::size_t GetUndoCount() const { return m_undo.size(); }
    std::size_t GetRedoCount() const { return m_redo.size(); }

    /// Forgets every record.
    void Clear();

private:
    struct Record
    {
        int m_op = 0;
        VX_EntityList m_entities;
        VX_IndexList m_indices;
        std::vector<VX_EntityState> m_states; ///< kind 3: one per object, in list order
        std::vector<QString> m_names;         ///< kind 4: one per object, in list order
    };

    static Record MakeRecord(int op, const VX_EntityList* entities, const VX_IndexList* indices);
    /// Pops the top of `from` into the out lists; kinds 3 and 4 swap their states with the
    /// live objects and go onto `to`.
    static bool Pop(std::vector<Record>& from, std::vector<Record>& to, int& op, VX_EntityList& entities,
                    VX_IndexList& indices);

    std::vector<Record> m_undo;
    std::vector<Record> m_redo;
};
