// Registration of imported objects: the reading is the importer's, on the GUI side.
#include "LumoraDoc.h"

#include "DocumentIds.h"
#include "VX_Action.h"

#include <VX_ContainerEntity.h>
#include <VX_Dib.h>

#include <cmath>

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
        member->SetEntityName(QString::number(NextEntityNumber()));
        AddToPool(member);
    }
}

void CLumoraDoc::RegisterImportedEntity(VX_Entity* entity, const QString& name)
{
    if (!entity)
        return;
    if (m_pCurrentAction)
        m_pCurrentAction->ClearSelection();
    if (entity->GetType() == EntityType::Group) {
        RenumberImported(static_cast<VX_ContainerEntity*>(entity));
    } else if (const auto* dib = dynamic_cast<const VX_Dib*>(entity)) {
        const int pen = entity->GetLayerID();
        auto params = m_LayerManager.GetMarkParameters();
        if (pen >= 0 && pen < static_cast<int>(params.size()))
            params[static_cast<std::size_t>(pen)].m_dpi = static_cast<int>(std::lround(dib->GetDPI()));
    }
    entity->InitId();
    entity->SetEntityName(name);
    AddToPool(entity);
    AddRemoveEntity(entity, true);
    RecordAddUndo();
    SelectEntity(entity, true);
    OnSelectionChanged();
    UpdateBarButtons();
    UpdateViews(HINT_DOCUMENT_CHANGED, &m_SelectionArea);
}
