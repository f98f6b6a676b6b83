#pragma once
// VX_EntityState: the saved state of one object for undo of "objects modified". It owns a
// copy of the object taken when the change was recorded; Exchange puts that state back into
// the live object (whose address the document, the records and the tools keep) and keeps the
// live object's state instead, so the same record serves the opposite direction.
// User-interface thread.

#include "VX_ClonePtr.h"

class VX_EntityState
{
public:
    /// Saves the present state of `live`.
    explicit VX_EntityState(const VX_Entity& live);

    /// Gives `live` the saved state and saves the state it had; its selected mark stays.
    void Exchange(VX_Entity& live);

    const VX_Entity& Saved() const { return *m_saved; }

private:
    VX_ClonePtr m_saved;
};
