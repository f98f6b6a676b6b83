/*
 * Builds the new clones before replacing the old ones; pasting clones those again and releases
 * each copy as a plain pointer.
 */
#include "VX_CCPManager.h"

void VX_CCPManager::CopyEntityList(const VX_EntityList& entities)
{
    std::vector<VX_ClonePtr> copies;
    for (const VX_Entity* e : entities)
        if (e)
            copies.push_back(VX_MakeClone(*e));
    m_entities = std::move(copies);
}

void VX_CCPManager::GetCloneEntityList(VX_EntityList& out) const
{
    for (const VX_ClonePtr& e : m_entities)
        out.push_back(e->Clone().release());
}
