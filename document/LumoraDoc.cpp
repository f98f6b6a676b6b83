#include "LumoraDoc.h"

#include <app/Globals.h>
#include <document/DocumentIds.h>

#include <VX_ContainerEntity.h>

CLumoraDoc::CLumoraDoc()
{
    RegisterEditCommands();
}

CLumoraDoc::~CLumoraDoc()
{
    ReleaseActions();
    ReleasePool();
    m_GuideLines.clear();
    Clear3DPreview();
}

void CLumoraDoc::ReleasePool()
{
    if (m_EntityPool.empty())
        return;
    // Containers reach into their members when they are deleted; they let go of them first,
    // so every object can then be deleted once, in any order.
    for (VX_Entity* e : m_EntityPool)
        if (auto* c = dynamic_cast<VX_ContainerEntity*>(e))
            c->Clear();
    DeleteListEntities(&m_EntityPool);
    m_EntityList.clear();
    m_SelectionList.clear();
}

bool CLumoraDoc::IsModified()
{
    return CDocument::IsModified();
}

void CLumoraDoc::SetModifiedFlag(bool modified)
{
    CDocument::SetModifiedFlag(modified);
}

bool CLumoraDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    m_AutoRefreshPropertyBar = 1;
    m_EntitySerial = 0;
    m_PropertyBarType = 0;
    return true;
}

bool CLumoraDoc::OnOpenDocument(const QString& path)
{
    return CDocument::OnOpenDocument(path);
}

bool CLumoraDoc::OnSaveDocument(const QString& path)
{
    return CDocument::OnSaveDocument(path);
}

void CLumoraDoc::OnCloseDocument()
{
    // The object list, the preview and the panels follow the active document; they come with
    // the main-frame and marking work.
    CDocument::OnCloseDocument();
}

void CLumoraDoc::AddContainerToPool(const VX_ContainerEntity* container, VX_EntityList& pool)
{
    for (VX_Entity* member : container->GetEntityList()) {
        if (auto* inner = dynamic_cast<const VX_ContainerEntity*>(member))
            AddContainerToPool(inner, pool);
        pool.push_back(member);
    }
}

void CLumoraDoc::DeleteListEntities(VX_EntityList* list)
{
    if (!list || list->empty())
        return;
    for (VX_Entity* e : *list)
        delete e;
    list->clear();
}

void CLumoraDoc::Clear3DPreview()
{
    if (m_3DPreviewList.empty())
        return;
    // The copies of containers hold copies of their members that no pool owns.
    for (VX_Entity* e : m_3DPreviewList)
        if (auto* c = dynamic_cast<VX_ContainerEntity*>(e))
            c->FreeItems();
    DeleteListEntities(&m_3DPreviewList);
}

void CLumoraDoc::Rebuild3DPreview()
{
    Clear3DPreview();
    // Wrapping onto 3-D surfaces comes with the 3-D work; without surfaces the preview is a
    // copy of the selection.
    for (const VX_Entity* e : m_SelectionList)
        m_3DPreviewList.push_back(e->Clone().release());
}
