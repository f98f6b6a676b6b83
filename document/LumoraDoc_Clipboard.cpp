// Cut, copy and paste through the application's entity clipboard.
#include "LumoraDoc.h"

#include <app/LumoraApp.h>
#include <document/VX_Action.h>

#include <Hostcfg.h>

#include <cmath>

void CLumoraDoc::CopySelection()
{
    theApp.m_entityClipboard.CopyEntityList(m_SelectionList);
}

void CLumoraDoc::CutSelection()
{
    // Copying comes first, while the selection still holds the objects to be put on the clipboard.
    CopySelection();
    DeleteSelection();
}

void CLumoraDoc::PasteEntities()
{
    if (!m_pCurrentAction)
        return;
    // The selection is cleared before the clipboard is asked, so pasting from an empty clipboard
    // still deselects everything.
    m_pCurrentAction->ClearSelection();
    VX_EntityList copies;
    theApp.m_entityClipboard.GetCloneEntityList(copies);
    if (copies.empty())
        return;
    double dx = 0.0, dy = 0.0;
    Hostcfg::GetPasteOffset(&dx, &dy);
    // A zero offset in both directions skips the moves; z is not shifted either way.
    if (std::fabs(dx) > 0.0 || std::fabs(dy) > 0.0)
        for (VX_Entity* copy : copies)
            if (copy)
                copy->Move(dx, dy, 0.0);
    AddCopiesAsSelection(copies);
}
