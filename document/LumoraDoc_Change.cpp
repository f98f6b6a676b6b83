// The change protocol: every change of the selected objects in place runs through here, so
// none can skip the guard, the undo record, the refresh, the update hint or the modified flag.
#include "LumoraDoc.h"

#include <document/DocumentIds.h>
#include <document/VX_Action.h>

bool CLumoraDoc::ChangeSelection(const SelectionChange& how, const std::function<void(VX_Entity&)>& change)
{
    const IndexChangeGuard noted(this);
    // 1. Guard.
    if (m_SelectionList.empty() || (m_EditState == 3 && !how.evenLocked))
        return false;
    if (how.needsView && !HasActiveView())
        return false;
    // 2. Undo record before the change (it sets the modified flag); callers of the selection
    //    transforms have recorded theirs.
    if (how.recordUndo)
        RecordModifyUndo(how.undoOp);
    // With a repaint of its own the change happens inside the view's back buffer: the
    // rotation-centre marker is hidden before and shown again after it.
    CDocumentListener* view = how.aroundMarker ? ViewListener() : nullptr;
    const CVXZoom* zoom = nullptr;
    QPainter* dc = view ? view->BeginActiveViewBuffer(&zoom) : nullptr;
    const bool marker = view && m_pCurrentAction && m_EditState == 1;
    if (marker)
        m_pCurrentAction->DrawRotateCenter(dc, 4);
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
        m_pCurrentAction->DrawRotateCenter(dc, 0);
    if (dc)
        view->EndActiveViewBuffer();
    // 5. Hint, with the area the change touched.
    if (how.hint == 0)
        return true;
    if (!view) {
        UpdateViews(how.hint, &m_SelectionArea);
        return true;
    }
    const VX_Rect area = view->ActiveViewRepaintArea(before, m_SelectionArea, how.spaceAreas);
    UpdateViews(how.hint, &area);
    return true;
}
