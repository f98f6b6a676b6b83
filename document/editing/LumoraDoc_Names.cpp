// Object names as the object list shows and edits them.
#include <document/LumoraDoc.h>

#include <VX_OpType.h>

void CLumoraDoc::SetEntityName(const QString& name)
{
    if (m_SelectionList.empty() || m_EditState == 3)
        return;
    VX_Entity* first = m_SelectionList.front();
    SelectionChange how;
    how.undoOp = OpType::Renamed;
    how.refresh = ChangeRefresh::None;
    how.hint = 0;
    ChangeSelection(how, [&](VX_Entity& e) {
        if (&e == first)
            e.SetEntityName(name);
    });
    const int row = GetNodeIndex(&m_EntityList, first);
    if (row >= 0)
        Notify([&](CDocumentListener& l) { l.EntityRowRenamed(*this, row, name); });
}

void CLumoraDoc::GetEntityName(QString& name) const
{
    name.clear();
    if (m_SelectionList.empty() || m_EditState == 3 || !m_SelectionList.front())
        return;
    name = m_SelectionList.front()->GetEntityName();
}
