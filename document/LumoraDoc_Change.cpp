// The change protocol: every change of the selected objects in place runs through here, so
// none can skip the guard, the undo record, the refresh, the update hint or the modified flag.
#include "LumoraDoc.h"

#include <app/Globals.h>
#include <document/DocumentIds.h>
#include <document/VX_Action.h>
#include <view/LumoraView.h>

#include <QRect>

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
    // With a repaint of its own the change happens inside the view's back buffer: the
    // rotation-centre marker is hidden before and shown again after it.
    CLumoraView* view = how.aroundMarker ? GetActiveView() : nullptr;
    QPainter* dc = view ? view->BeginBuffer() : nullptr;
    const bool marker = view && m_pCurrentAction && m_EditState == 1;
    if (marker)
        m_pCurrentAction->DrawRotateCenter(dc, 4);
    constexpr int kMargin = 14; // pixels around the old and new areas
    QRect oldArea;
    if (view)
        oldArea =
            view->WPtoLPRect(m_SelectionArea).normalized().adjusted(-kMargin, -kMargin, kMargin, kMargin);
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
        view->EndBuffer();
    // 5. Hint, with the area the change touched.
    if (how.hint == 0)
        return true;
    if (!view) {
        UpdateAllViews(nullptr, how.hint, &m_SelectionArea);
        return true;
    }
    const QRect newArea =
        (how.spaceAreas ? view->WPtoLPRect_3D(m_SelectionArea) : view->WPtoLPRect(m_SelectionArea))
            .normalized()
            .adjusted(-kMargin, -kMargin, kMargin, kMargin);
    const QRect both = oldArea.united(newArea);
    const VX_Rect area = how.spaceAreas ? view->LPtoWPRect_3D(both) : view->LPtoWPRect(both);
    UpdateAllViews(nullptr, how.hint, &area);
    return true;
}
