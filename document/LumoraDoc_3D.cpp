// The document's side of 3-D marking: the preview list wrapped onto the work piece, and attach,
// which makes the wrapped copies objects of the job.
#include <document/LumoraDoc.h>

#include <document/DocumentIds.h>
#include <document/PreviewWrapper.h>

#include <Part.h>

#include <unordered_set>

int AttachObjects(const VX_EntityList& selection, VX_EntityList& result, const CPart& part)
{
    if (part.IsEmpty())
        return 1;
    CPreviewWrapper wrapper(part, result);
    wrapper.WrapList(selection);
    return 1;
}

void CLumoraDoc::Rebuild3DPreview()
{
    Clear3DPreview();
    if (m_Part->IsEmpty()) {
        for (const VX_Entity* e : m_SelectionList)
            if (e)
                m_3DPreviewList.push_back(e->Clone().release());
        return;
    }
    CPreviewWrapper wrapper(*m_Part, m_3DPreviewList);
    wrapper.WrapList(m_SelectionList);
}

void CLumoraDoc::Attach3DObjects()
{
    if (m_SelectionList.empty() || m_EditState == 3)
        return;
    VX_EntityList copies;
    if (!AttachObjects(m_SelectionList, copies, *m_Part) || copies.empty()) {
        DeleteListEntities(&copies);
        return;
    }
    // Automation objects, bitmaps and multi-lines are not wrapped: they stay, selected.
    std::unordered_set<const VX_Entity*> gone;
    VX_EntityList selection;
    for (VX_Entity* e : m_SelectionList) {
        if (!e)
            continue;
        if (e->IsAutomation() || e->GetType() == EntityType::MultiLine || e->GetType() == EntityType::Bitmap)
            selection.push_back(e);
        else
            gone.insert(e);
    }
    VX_EntityList order;
    for (VX_Entity* e : m_EntityList)
        if (!gone.count(e))
            order.push_back(e);
    for (VX_Entity* copy : copies) {
        copy->CalculateBorder();
        copy->InitId();
        copy->SetEntityName(QString::number(NextEntityNumber()));
        AddToPool(copy);
        order.push_back(copy);
        selection.push_back(copy);
    }
    CommitStructureChange(std::move(order), selection);
}
