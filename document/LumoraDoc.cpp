/*
 * Ends the document's ownership of its objects and carries messages between it and its listeners.
 * Teardown runs from the tools through the pool and guide lines to the preview copies and the work
 * piece. Notifications go out through Notify, which walks a copy of the listener list. The queries
 * walk the list itself, so a listener must not register or remove itself while answering one.
 */
#include "LumoraDoc.h"

#include <document/DocumentIds.h>

#include <VX_ContainerEntity.h>

#include <algorithm>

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
    m_Part.reset();
}

// The order and the selection only borrow from the pool, so they are emptied here without deleting
// anything.
void CLumoraDoc::ReleasePool()
{
    if (m_EntityPool.empty())
        return;
    // Containers reach into their members when they are deleted; they let go of them first,
    // so every object can then be deleted once, in any order.
    for (VX_Entity* e : m_EntityPool)
        if (auto* c = dynamic_cast<VX_ContainerEntity*>(e))
            c->Clear();
    for (VX_Entity* e : m_EntityPool)
        delete e;
    // Swapping with an empty temporary also gives back the vector's storage, which clear() would
    // keep.
    VX_EntityPool().swap(m_EntityPool);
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

// Listeners are told before the base class closes the document, so they can still read it.
void CLumoraDoc::OnCloseDocument()
{
    // The object list, the preview and the panels follow the active document.
    Notify([&](CDocumentListener& l) { l.DocumentClosing(*this); });
    CDocument::OnCloseDocument();
}

// The container itself is not added: for a group holding A and an inner group H with member B, the
// pool receives A, B, H.
void CLumoraDoc::AddContainerToPool(const VX_ContainerEntity* container, VX_EntityPool& pool)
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

// Container copies free their members first, because deleting the list reaches only its top-level
// objects.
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

void CLumoraDoc::AddListener(CDocumentListener* listener)
{
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void CLumoraDoc::RemoveListener(CDocumentListener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

void CLumoraDoc::UpdateViews(long hint, const void* hintData)
{
    Notify([&](CDocumentListener& l) { l.ViewsNeedUpdate(*this, hint, hintData); });
}

// With several active views, the listener registered first wins.
CDocumentListener* CLumoraDoc::ViewListener() const
{
    for (CDocumentListener* l : m_listeners)
        if (l->HasActiveView())
            return l;
    return nullptr;
}

bool CLumoraDoc::ActiveViewIs3D() const
{
    const CDocumentListener* l = ViewListener();
    return l && l->ActiveViewIs3D();
}

int CLumoraDoc::UserLevel() const
{
    // Starting at 2 also caps the result: reports of 1 and 3 give 1, a lone 3 gives 2.
    int level = 2;
    for (const CDocumentListener* l : m_listeners)
        level = std::min(level, l->UserLevel());
    return level;
}

// Listeners without a clipboard are passed over; the first non-null one is used.
VX_CCPManager* CLumoraDoc::EntityClipboard() const
{
    for (const CDocumentListener* l : m_listeners)
        if (VX_CCPManager* clipboard = l->EntityClipboard())
            return clipboard;
    return nullptr;
}

bool CLumoraDoc::HasMainWindow() const
{
    return std::any_of(m_listeners.begin(), m_listeners.end(),
                       [](const CDocumentListener* l) { return l->HasMainWindow(); });
}
