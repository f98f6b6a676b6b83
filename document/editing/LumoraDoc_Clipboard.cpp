// Cut, copy and paste through the entity clipboard the listeners give (the application's).
#include <document/LumoraDoc.h>

#include <document/VX_Action.h>

#include <Hostcfg.h>
#include <VX_CCPManager.h>

#include <cmath>

void CLumoraDoc::CopySelection()
{
    if (VX_CCPManager* clipboard = EntityClipboard())
        clipboard->CopyEntityList(m_SelectionList);
}

void CLumoraDoc::CutSelection()
{
    // The clipboard gets a line or curve being drawn whole, not the nodes placed so far.
    if (m_pCurrentAction)
        m_pCurrentAction->EndObject();
    CopySelection();
    DeleteSelection();
}

void CLumoraDoc::PasteEntities()
{
    if (!m_pCurrentAction)
        return;
    m_pCurrentAction->ClearSelection();
    VX_EntityList copies;
    if (VX_CCPManager* clipboard = EntityClipboard())
        clipboard->GetCloneEntityList(copies);
    if (copies.empty())
        return;
    double dx = 0.0, dy = 0.0;
    Hostcfg::GetPasteOffset(&dx, &dy);
    if (std::fabs(dx) > 0.0 || std::fabs(dy) > 0.0)
        for (VX_Entity* copy : copies)
            if (copy)
                copy->Move(dx, dy, 0.0);
    AddCopiesAsSelection(copies);
}
