#pragma once
// Ownership of an object copy that no document pool holds (a saved undo state, a clipboard
// entry). Containers do not own their members, so freeing such a copy frees the members of a
// container copy with it.

#include "VX_Entity.h"

#include <memory>

struct VX_CloneDeleter
{
    void operator()(VX_Entity* entity) const;
};

using VX_ClonePtr = std::unique_ptr<VX_Entity, VX_CloneDeleter>;

/// A deep copy of `entity` owned by the result.
VX_ClonePtr VX_MakeClone(const VX_Entity& entity);
