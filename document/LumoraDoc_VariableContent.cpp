// Variable contents around every mark: the marking engine asks the document on the
// user-interface thread before a pass (refresh) and after it (advance).
#include "LumoraDoc.h"

#include <VX_ContainerEntity.h>
#include <VX_ContentSources.h>
#include <VX_Text.h>

bool CLumoraDoc::UpdateContentBeforeMark(bool selectedOnly, int& changed)
{
    bool ok = true;
    bool any = false;
    if (m_ContentSources) {
        for (VX_Entity* e : selectedOnly ? m_SelectionList : m_EntityList) {
            auto* text = dynamic_cast<VX_Text*>(e);
            auto* container = text ? nullptr : dynamic_cast<VX_ContainerEntity*>(e);
            if (!text && !container)
                continue;
            bool itemChanged = false;
            ok = text ? text->UpdateContentBeforeMark(*m_ContentSources, itemChanged)
                      : container->UpdateContentBeforeMark(*m_ContentSources, itemChanged);
            // A counted run would repeat the first pass: anything that varies is built anew.
            any = any || itemChanged || (text ? text->HasVaryingItem() : container->HasVaryingItem());
            if (ok && (text ? text->HasItemFromHost() : container->HasItemFromHost())) {
                any = true;
                ok = text ? text->UpdateFromHost(*m_ContentSources)
                          : container->UpdateFromHost(*m_ContentSources);
            }
            if (!ok)
                break;
        }
    }
    if (any) {
        changed = 1;
        SetModifiedFlag();
        // In 3-D mode a run marks the wrapped copies: they must carry the new contents.
        if (ActiveViewIs3D())
            Rebuild3DPreview();
    }
    return ok;
}

bool CLumoraDoc::UpdateContentAfterMark(bool selectedOnly)
{
    bool changed = false;
    for (VX_Entity* e : selectedOnly ? m_SelectionList : m_EntityList) {
        if (auto* text = dynamic_cast<VX_Text*>(e))
            changed = text->UpdateContentAfterMark() || changed;
        else if (auto* container = dynamic_cast<VX_ContainerEntity*>(e))
            changed = container->UpdateContentAfterMark() || changed;
    }
    if (changed) {
        SetModifiedFlag();
        if (ActiveViewIs3D())
            Rebuild3DPreview();
    }
    return changed;
}
