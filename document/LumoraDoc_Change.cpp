// The change protocol: every change of the selected objects in place runs through here, so
// none can skip the guard, the undo record, the refresh, the update hint or the modified flag.
#include "LumoraDoc.h"

#include <app/Globals.h>
#include <resources/Resource.h>
#include <tools/VX_Action.h>

bool CLumoraDoc::ChangeSelection(const SelectionChange& how, const std::function<void(VX_Entity&)>& change)
{
    // 1. Guard.
    if (m_SelectionList.empty() || m_EditState == 3)
        return false;
    if (how.needsView && !GetActiveView())
        return false;
    // 2. Undo record before the change (it sets the modified flag); callers of the selection
    //    transforms have recorded theirs.
    if (how.recordUndo)
        RecordModifyUndo();
    const bool marker = how.aroundMarker && m_pCurrentAction && m_EditState == 1;
    if (marker)
        m_pCurrentAction->DrawRotateCenter(nullptr, 4);
    const VX_Rect before = m_SelectionArea;
    // 3. Change.
    for (VX_Entity* e : m_SelectionList)
        change(*e);
    // 4. Refresh.
    switch (how.refresh) {
    case ChangeRefresh::None:
        return true;
    case ChangeRefresh::Selection:
        OnSelectionChanged();
        break;
    case ChangeRefresh::Full:
        RefreshEditTool();
        OnSelectionChanged();
        UpdateBarButtons();
        break;
    }
    if (marker)
        m_pCurrentAction->DrawRotateCenter(nullptr, 0);
    // 5. Hint, with the area the change touched.
    if (how.hint != 0) {
        VX_Rect area = m_SelectionArea;
        if (how.aroundMarker)
            area.UnionVX_Rect(before);
        UpdateAllViews(nullptr, how.hint, &area);
    }
    return true;
}
