#pragma once
// VX_CCPManager: the entity clipboard shared by the application's documents. Copying keeps
// deep copies of the objects, so later changes to (or the closing of) the source document do
// not reach the clipboard; every paste hands out a fresh set of copies. User-interface thread.

#include "VX_ClonePtr.h"

#include <vector>

class VX_CCPManager
{
public:
    /// Replaces the clipboard's contents by copies of the objects of `entities`, in order
    /// (null entries are skipped).
    void CopyEntityList(const VX_EntityList& entities);
    /// Appends new copies of the clipboard's objects to `out`, in order. The caller owns
    /// them, and the members of container copies with them.
    void GetCloneEntityList(VX_EntityList& out) const;

    bool IsEmpty() const { return m_entities.empty(); }
    int GetCount() const { return static_cast<int>(m_entities.size()); }
    void Clear() { m_entities.clear(); }

private:
    std::vector<VX_ClonePtr> m_entities;
};
