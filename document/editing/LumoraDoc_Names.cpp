// Names, locks and fitting a text to a path: changes of the objects in place, each through
// the change protocol with its undo record.
#include <document/LumoraDoc.h>

#include <document/DocumentIds.h>
#include <document/VX_Action.h>

#include <VX_ArcText.h>
#include <VX_ContainerEntity.h>
#include <VX_Polyline.h>

void CLumoraDoc::SetEntityName(const QString& name)
{
    if (m_SelectionList.empty() || m_EditState == 3 || !m_SelectionList.front())
        return;
    m_UndoManager.RecordUndoOperate(OpType::Renamed, &m_SelectionList, nullptr, 1);
    VX_Entity* first = m_SelectionList.front();
    first->SetEntityName(name);
    SetModifiedFlag();
    const int row = GetNodeIndex(&m_EntityList, first);
    if (row >= 0)
        Notify([&](CDocumentListener& l) { l.EntityRowRenamed(*this, row, name); });
}

void CLumoraDoc::GetEntityName(QString& name) const
{
    name.clear();
    if (!m_SelectionList.empty() && m_EditState != 3 && m_SelectionList.front())
        name = m_SelectionList.front()->GetEntityName();
}

void CLumoraDoc::RenumberImported(const VX_ContainerEntity* container)
{
    if (container)
        RenumberContainer(container->GetEntityList());
}

void CLumoraDoc::LockSelection()
{
    SelectionChange how;
    how.needsView = true;
    // The edit state becomes 3 in the refresh: the first selected object is locked now.
    ChangeSelection(how, [](VX_Entity& e) { e.SetLock(true); });
}

void CLumoraDoc::UnlockSelection()
{
    SelectionChange how;
    how.needsView = true;
    how.evenLocked = true;
    ChangeSelection(how, [](VX_Entity& e) { e.SetLock(false); });
}

void CLumoraDoc::UnlockAll()
{
    if (!HasActiveView())
        return;
    if (m_pCurrentAction)
        m_pCurrentAction->ClearSelection();
    for (VX_Entity* e : m_EntityList)
        if (e->IsLocked())
            SelectEntity(e, true);
    // Nothing locked: the protocol refuses the empty selection and records nothing.
    SelectionChange how;
    how.evenLocked = true;
    ChangeSelection(how, [](VX_Entity& e) { e.SetLock(false); });
}

void CLumoraDoc::AttachToPath(const VX_Entity* path)
{
    if (m_SelectionList.empty() || !path)
        return;
    auto* text = dynamic_cast<VX_ArcText*>(m_SelectionList.front());
    if (!text || text == path || !text->CanAttachBaseline())
        return;
    // An object without an outline cannot carry the text: no undo step that changes nothing.
    VX_PolylineList outline;
    path->GetEntityPath(outline);
    if (outline.empty())
        return;
    ChangeSelection(SelectionChange{}, [&](VX_Entity& e) {
        if (&e == text)
            text->AttachToBaseline(path);
    });
}

void CLumoraDoc::DetachFromPath()
{
    if (m_SelectionList.empty())
        return;
    auto* text = dynamic_cast<VX_ArcText*>(m_SelectionList.front());
    if (!text || !text->CanBeBreak())
        return;
    ChangeSelection(SelectionChange{}, [&](VX_Entity& e) {
        if (&e == text)
            text->BreakFromBaseline();
    });
}
