// Registration of imported objects: the reading is the importer's, on the GUI side.
#include "LumoraDoc.h"

#include "DocumentIds.h"
#include "VX_Action.h"

#include <VX_ContainerEntity.h>
#include <VX_Dib.h>
#include <VX_NumberName.h>

#include <cmath>
#include <new>

void CLumoraDoc::RenumberImported(VX_ContainerEntity* container)
{
    if (!container)
        return;
    for (auto pos = container->GetHeadPosition(); pos;) {
        VX_Entity* member = container->GetNext(pos);
        if (!member)
            continue;
        if (member->GetType() == EntityType::Group)
            RenumberImported(static_cast<VX_ContainerEntity*>(member));
        member->InitId();
        member->SetEntityName(VX_NumberName(NextEntityNumber()));
        AddToPool(member);
    }
}

bool CLumoraDoc::RegisterImportedEntity(VX_Entity* entity, const QString& name)
{
    if (!entity)
        return false;
    // The names and pool places of a large group take memory: running out of it on the way
    // leaves the job as it was, and the object the caller's.
    const std::size_t poolBefore = m_EntityPool.size();
    const unsigned serialBefore = m_EntitySerial;
    try {
        if (entity->GetType() == EntityType::Group)
            RenumberImported(static_cast<VX_ContainerEntity*>(entity));
        entity->InitId();
        entity->SetEntityName(name);
        AddToPool(entity);
    } catch (const std::bad_alloc&) {
        m_EntityPool.resize(poolBefore);
        m_EntitySerial = serialBefore;
        return false;
    }
    if (m_pCurrentAction)
        m_pCurrentAction->ClearSelection();
    if (const auto* dib = dynamic_cast<const VX_Dib*>(entity)) {
        const int pen = entity->GetLayerID();
        auto params = m_LayerManager.GetMarkParameters();
        if (pen >= 0 && pen < static_cast<int>(params.size()))
            params[static_cast<std::size_t>(pen)].m_dpi = static_cast<int>(std::lround(dib->GetDPI()));
    }
    AddRemoveEntity(entity, true);
    RecordAddUndo();
    SelectEntity(entity, true);
    OnSelectionChanged();
    UpdateBarButtons();
    UpdateViews(HINT_DOCUMENT_CHANGED, &m_SelectionArea);
    return true;
}
