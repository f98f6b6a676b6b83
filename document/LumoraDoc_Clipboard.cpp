// Cut, copy and paste through the application's entity clipboard.
#include "LumoraDoc.h"

#include <app/LumoraApp.h>
#include <resources/Resource.h>
#include <tools/VX_Action.h>

#include <Hostcfg.h>

#include <cmath>

void CLumoraDoc::CopySelection()
{
    theApp.m_entityClipboard.CopyEntityList(m_SelectionList);
}

void CLumoraDoc::CutSelection()
{
    CopySelection();
    DeleteSelection();
}

void CLumoraDoc::PasteEntities()
{
    if (!m_pCurrentAction)
        return;
    m_pCurrentAction->ClearSelection();
    VX_EntityList copies;
    theApp.m_entityClipboard.GetCloneEntityList(copies);
    if (copies.empty())
        return;
    double dx = 0.0, dy = 0.0;
    Hostcfg::GetPasteOffset(&dx, &dy);
    VX_IndexList positions;
    for (VX_Entity* copy : copies) {
        if (!copy)
            continue;
        if (std::fabs(dx) > 0.0 || std::fabs(dy) > 0.0)
            copy->Move(dx, dy, 0.0);
        AdoptContainerCopy(copy);
        copy->InitId();
        copy->SetEntityName(QString::number(NextEntityNumber()));
        AddToPool(copy);
        AddRemoveEntity(copy, true);
        positions.push_back(static_cast<std::uint32_t>(m_EntityList.size() - 1));
        SelectEntity(copy, true);
    }
    m_UndoManager.RecordUndoOperate(OpType::Added, nullptr, &positions, 1);
    OnSelectionChanged();
    UpdateBarButtons();
    UpdateAllViews(nullptr, HINT_DOCUMENT_CHANGED, &m_SelectionArea);
    SetModifiedFlag();
}
