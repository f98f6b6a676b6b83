/*
 * Pairs cloning with a deleter that frees a container's members before deleting the container
 * itself.
 */
#include "VX_ClonePtr.h"

#include "VX_ContainerEntity.h"

void VX_CloneDeleter::operator()(VX_Entity* entity) const
{
    if (auto* container = dynamic_cast<VX_ContainerEntity*>(entity))
        container->FreeItems();
    delete entity;
}

VX_ClonePtr VX_MakeClone(const VX_Entity& entity)
{
    return VX_ClonePtr(entity.Clone().release());
}
