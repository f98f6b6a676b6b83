// Selection, tool stack, registration of new objects and the refresh after every change.
#include "LumoraDoc.h"

#include <LogFile.h>
#include <document/DocumentIds.h>
#include <document/VX_Action.h>

#include <CVXZoom.h>
#include <VX_ArcText.h>

#include <QString>

#include <algorithm>
#include <set>
#include <unordered_set>

namespace {

// Ids 3 to 6 form one family: PushAction records them all as tool 2, and RefreshEditTool reloads
// the current tool when its id lies in this range.
bool IsNodeEditor(int toolId)
{
    return toolId >= 3 && toolId <= 6;
}

} // namespace

// --- tool stack ---

void CLumoraDoc::PushAction(VX_Action* action)
{
    if (!action)
        return;
    // m_ActionTop is the index of the top slot and -1 when the stack is empty. With a stack size
    // of 4, a top of 2 still admits one more tool and a top of 3 refuses it.
    if (m_ActionTop + 1 >= kActionStackSize) {
        // Callers never stack this many tools; refusing keeps the stack sound.
        g_LogFile.Write("Tool stack full: tool %d refused", action->GetToolId());
        // The document owns the tool from the moment it is passed in, so a refused one is ended
        // and deleted here. The caller's pointer is dead afterwards.
        action->End();
        delete action;
        return;
    }
    m_PrevToolId = m_CurToolId;
    m_ActionStack[static_cast<std::size_t>(++m_ActionTop)] = action;
    m_pCurrentAction = action;
    const int id = action->GetToolId();
    // Tool 5 is stored as 2 here, yet listeners still hear 5, because NotifyCurrentTool asks the
    // tool itself.
    m_CurToolId = IsNodeEditor(id) ? 2 : id;
    NotifyCurrentTool();
}

void CLumoraDoc::NotifyCurrentTool()
{
    const int id = m_pCurrentAction ? m_pCurrentAction->GetToolId() : 0;
    Notify([&](CDocumentListener& l) { l.CurrentToolChanged(*this, id); });
}

void CLumoraDoc::PopAction()
{
    if (m_ActionTop >= 0) {
        // The reference makes the null land in the array slot itself. ReleaseActions skips null
        // slots, so a stale pointer left here would be deleted twice.
        VX_Action*& top = m_ActionStack[static_cast<std::size_t>(m_ActionTop)];
        delete top;
        top = nullptr;
        --m_ActionTop;
    }
    if (m_ActionTop >= 0) {
        m_pCurrentAction = m_ActionStack[static_cast<std::size_t>(m_ActionTop)];
        m_ActiveCommandKind = m_pCurrentAction->GetToolId();
    } else {
        m_pCurrentAction = nullptr;
    }
    NotifyCurrentTool();
}

void CLumoraDoc::ReleaseActions()
{
    // The walk covers the whole array from the bottom up and does not depend on m_ActionTop.
    // Listeners are not told about the change.
    for (VX_Action*& action : m_ActionStack) {
        if (!action)
            continue;
        action->End();
        delete action;
        action = nullptr;
    }
    m_ActionTop = -1;
    m_pCurrentAction = nullptr;
}

void CLumoraDoc::RefreshEditTool()
{
    // The test uses the tool's own id, since m_CurToolId holds 2 for this family. Removing or
    // restoring objects calls this so that the editor does not keep working on old nodes.
    if (m_pCurrentAction && IsNodeEditor(m_pCurrentAction->GetToolId()))
        m_pCurrentAction->Reload();
}

void CLumoraDoc::EndToolSelection()
{
    // A running tool clears the selection in its own way, and the edit state is then left as it is
    // here.
    if (m_pCurrentAction) {
        m_pCurrentAction->ClearSelection();
        return;
    }
    // Without a tool nobody else would empty the selection.
    ClearSelection();
    m_EditState = 0;
}

// --- selection ---

bool CLumoraDoc::SelectEntity(VX_Entity* entity, bool select, int /*unused*/)
{
    if (!entity)
        return false;
    if (select) {
        // The mark is kept in step with the list, so an unmarked object is not in it and
        // selecting many stays linear; a marked one (a copy may carry its original's mark)
        // is looked for.
        if (!entity->IsSelected() ||
            std::find(m_SelectionList.begin(), m_SelectionList.end(), entity) == m_SelectionList.end())
            m_SelectionList.push_back(entity);
        entity->SetSelected(true);
        return true;
    }
    // Deselecting an object that is not in the list returns false and leaves its mark alone.
    // Neither branch tells the listeners, so callers follow a batch of calls with
    // OnSelectionChanged.
    auto it = std::find(m_SelectionList.begin(), m_SelectionList.end(), entity);
    if (it == m_SelectionList.end())
        return false;
    m_SelectionList.erase(it);
    entity->SetSelected(false);
    return true;
}

void CLumoraDoc::ClearSelection()
{
    if (m_SelectionList.empty())
        return;
    // One call for the rows: a row at a time, a list of 100,000 took seconds to follow.
    bool rows = false;
    for (VX_Entity* e : m_EntityList) {
        if (e->IsSelected()) {
            e->SetSelected(false);
            rows = true;
        }
    }
    // The empty row list tells listeners that no row is selected now. It is sent only if an object
    // in the order really lost its mark.
    if (rows)
        Notify([&](CDocumentListener& l) { l.EntityRowsSelected(*this, {}); });
    // Objects that left the order keep no mark either.
    for (VX_Entity* e : m_SelectionList)
        e->SetSelected(false);
    m_SelectionList.clear();
}

int CLumoraDoc::GetSelectedCount() const
{
    return static_cast<int>(m_SelectionList.size());
}

int CLumoraDoc::GetNodeIndex(const VX_EntityList* list, const VX_Entity* entity)
{
    if (!list || !entity)
        return -1;
    auto it = std::find(list->begin(), list->end(), entity);
    return it == list->end() ? -1 : static_cast<int>(std::distance(list->begin(), it));
}

// Rebuilds the state derived from the selection list and then informs the listeners. The edit
// state comes first because later steps, and UpdateBarButtons after this call, read it.
void CLumoraDoc::OnSelectionChanged()
{
    // Edit state: 3 means exactly "the first selected object is locked".
    if (m_SelectionList.empty())
        m_EditState = 0;
    else if (m_SelectionList.front()->IsLocked())
        m_EditState = 3;
    else if (m_EditState == 3)
        m_EditState = 0;

    m_FirstSelectedSegments = m_SelectionList.empty() ? 0 : m_SelectionList.front()->GetSegmentCounts();
    std::set<int> types;
    m_SelectionBox.InitVX_Rect();
    m_SelectionArea.InitVX_Rect();
    // This starts at 1 for two or more objects and the loop can only lower it: three objects of
    // which one cannot become a Bezier end with 0.
    m_CanMultiConvert = m_SelectionList.size() > 1 ? 1 : 0;
    m_HasGroup = 0;
    // It stays true for an empty selection, so a listener has to read it together with sel.any.
    bool allAutomation = true;
    for (const VX_Entity* e : m_SelectionList) {
        types.insert(e->GetType());
        allAutomation = allAutomation && e->IsAutomation();
        VX_Rect box;
        e->GetBox(box);
        m_SelectionBox.UnionVX_Rect(box);
        VX_Rect area;
        e->GetArrayBox(area);
        m_SelectionArea.UnionVX_Rect(area);
        if (!e->CanToBezier())
            m_CanMultiConvert = 0;
        if (e->GetType() == EntityType::Group)
            m_HasGroup = 1;
    }
    // A locked first object switches both off. This has to follow the loop, which may have just
    // set m_HasGroup.
    if (m_EditState == 3)
        m_CanMultiConvert = m_HasGroup = 0;

    // Several objects turn about the centre of their joint box, a single one about its own base
    // point. An empty selection keeps the last base.
    if (m_SelectionList.size() >= 2)
        m_RotateBase = m_SelectionBox.Center();
    else if (m_SelectionList.size() == 1)
        m_RotateBase = m_SelectionList.front()->GetRotateBasePt();

    if (m_AutoRefreshPropertyBar) {
        // Mixed types and an empty selection both give 0. While the automatic refresh is off, the
        // previous type stays, and CanAutoConnect reads it.
        m_PropertyBarType = types.size() == 1 ? *types.begin() : 0;
        if (m_PropertyBarType == EntityType::ArcText)
            if (const auto* t = dynamic_cast<const VX_ArcText*>(m_SelectionList.front()))
                m_TextAlign = static_cast<unsigned char>(t->GetTextAlignType());
        DocumentSelectionProperties sel;
        sel.any = !m_SelectionList.empty();
        sel.type = m_PropertyBarType;
        sel.pen = m_SelectionList.empty() ? -1 : m_SelectionList.front()->GetLayerID();
        sel.readOnly = m_EditState == 3 || UserLevel() == 0;
        sel.allAutomation = allAutomation;
        sel.textAlign = m_TextAlign;
        Notify([&](CDocumentListener& l) { l.SelectionPropertiesChanged(*this, sel); });
    }

    // Rows are taken from the marks and not from the selection list, so they come out ascending:
    // marks on the first and fourth object give 0 and 3.
    std::vector<int> rows;
    int row = 0;
    for (const VX_Entity* e : m_EntityList) {
        if (e->IsSelected())
            rows.push_back(row);
        ++row;
    }
    Notify([&](CDocumentListener& l) { l.EntityRowsSelected(*this, rows); });
    Notify([&](CDocumentListener& l) { l.SelectionRefreshed(*this); });

    if (ActiveViewIs3D())
        Rebuild3DPreview();
    // A running preview restarts with the changed job.
    Notify([&](CDocumentListener& l) { l.JobChanged(*this); });
}

void CLumoraDoc::UpdateBarButtons()
{
    const bool any = !m_SelectionList.empty();
    // With two objects of which one converts, some is true and all is false: both convert flags
    // become 1, while offset and multi-convert stay 0. An empty selection leaves all five at 0.
    bool all = any, some = false;
    m_HasGroup = 0;
    m_FirstSelectedSegments = any ? m_SelectionList.front()->GetSegmentCounts() : 0;
    for (const VX_Entity* e : m_SelectionList) {
        const bool converts = e->CanToBezier();
        all = all && converts;
        some = some || converts;
        if (e->GetType() == EntityType::Group)
            m_HasGroup = 1;
    }
    m_CanMultiConvert = m_SelectionList.size() > 1 && all ? 1 : 0;
    m_CanConvert1 = m_CanConvert2 = some ? 1 : 0;
    m_CanOffset = all ? 1 : 0;
    if (m_EditState == 3)
        m_CanMultiConvert = m_HasGroup = m_CanConvert1 = m_CanConvert2 = m_CanOffset = 0;
}

void CLumoraDoc::DrawSelectionMarks(QPainter* dc, const CVXZoom* zoom, int mode)
{
    if (!dc || !zoom || ActiveViewIs3D())
        return;
    const int nodes = m_SelectionList.size() > 1 ? 1 : 0;
    for (const VX_Entity* e : m_SelectionList)
        e->DrawSelectedMark(dc, *zoom, &m_LayerManager, mode, nodes);
}

bool CLumoraDoc::CanAutoConnect() const
{
    // The flag already means at least two objects that all convert, with the first not locked.
    // Otherwise one unlocked Bezier with more than one segment is enough.
    if (m_CanMultiConvert)
        return true;
    if (m_SelectionList.size() != 1 || m_PropertyBarType != EntityType::Bezier)
        return false;
    const VX_Entity* e = m_SelectionList.front();
    return !e->IsLocked() && e->GetSegmentCounts() > 1;
}

int CLumoraDoc::SwapAutoRefresh(int value)
{
    // Returns the old value so that a caller can switch the refresh off for a batch and put the
    // former setting back.
    return std::exchange(m_AutoRefreshPropertyBar, value);
}

void CLumoraDoc::DrawNewSelection()
{
    // The marks are drawn in XOR straight into the view's buffer; nothing else changed.
    CDocumentListener* view = ViewListener();
    const CVXZoom* zoom = nullptr;
    QPainter* dc = view ? view->BeginActiveViewBuffer(&zoom) : nullptr;
    // Without a view or a buffer the drawing is skipped, but the selection state below is still
    // refreshed. The buffer is closed only if it was opened.
    if (dc)
        DrawSelectionMarks(dc, zoom, 0);
    OnSelectionChanged();
    UpdateBarButtons();
    if (dc) {
        if (m_pCurrentAction)
            m_pCurrentAction->Draw(dc, 0);
        view->EndActiveViewBuffer();
    }
}

void CLumoraDoc::SelectAll()
{
    if (!m_SelectionList.empty())
        EndToolSelection();
    for (VX_Entity* e : m_EntityList)
        if (!e->IsLocked())
            SelectEntity(e, true);
    DrawNewSelection();
}

void CLumoraDoc::InvertSelection()
{
    if (!HasActiveView())
        return;
    // The unselected objects are gathered before the clearing, which removes the marks this test
    // reads. With A, B and C in the order and B selected, the list holds A and C.
    VX_EntityList others;
    for (VX_Entity* e : m_EntityList)
        if (!e->IsSelected() && !e->IsLocked())
            others.push_back(e);
    if (!m_SelectionList.empty())
        EndToolSelection();
    for (VX_Entity* e : others)
        SelectEntity(e, true);
    DrawNewSelection();
}

void CLumoraDoc::SelectByLayer(int pen)
{
    if (m_pCurrentAction)
        m_pCurrentAction->ClearSelection();
    // Only marks and list change here; refreshing the bars and views is left to the caller.
    for (VX_Entity* e : m_EntityList)
        if (!e->IsLocked() && e->GetLayerID() == pen)
            SelectEntity(e, true);
}

bool CLumoraDoc::SelectFromObjectList(const std::vector<int>& rows, std::vector<int>& rejected)
{
    if (m_EntityList.empty())
        return false;
    if (m_pCurrentAction)
        m_pCurrentAction->ClearSelection();
    // The object at the first row decides whether locked or unlocked objects are taken. Rows of
    // the other kind are appended to rejected, which is not emptied here.
    if (!rows.empty()) {
        const VX_Entity* first = nullptr;
        int pos = 0;
        for (VX_Entity* e : m_EntityList) {
            if (pos++ == rows.front()) {
                first = e;
                break;
            }
        }
        const bool locked = first && first->IsLocked();
        auto next = rows.begin();
        pos = 0;
        for (VX_Entity* e : m_EntityList) {
            // Rows are expected in ascending order. For rows 2, 2, 5 the first 2 selects its
            // object, the repeated 2 is skipped at position 3, and 5 is still reached. A row out
            // of order is passed over.
            while (next != rows.end() && *next < pos)
                ++next;
            if (next == rows.end())
                break;
            if (*next == pos) {
                if (e->IsLocked() == locked)
                    SelectEntity(e, true);
                else
                    rejected.push_back(pos);
                ++next;
            }
            ++pos;
        }
    }
    // With no rows there are no marks to draw, so only the derived state is refreshed, and the
    // result is true even without a view.
    if (rows.empty()) {
        OnSelectionChanged();
        UpdateBarButtons();
        return true;
    }
    DrawNewSelection();
    return HasActiveView();
}

// --- objects ---

void CLumoraDoc::AddToPool(VX_Entity* entity)
{
    if (entity)
        m_EntityPool.push_back(entity);
}

bool CLumoraDoc::AddRemoveEntity(VX_Entity* entity, bool add)
{
    if (!entity)
        return false;
    if (add) {
        m_EntityList.push_back(entity);
        NoteIndexAdded(entity);
        Notify([&](CDocumentListener& l) { l.EntityRowAdded(*this, entity); });
        return true;
    }
    auto it = std::find(m_EntityList.begin(), m_EntityList.end(), entity);
    if (it == m_EntityList.end())
        return false;
    // The row number, the listeners and the index all refer to the order as it still stands, so
    // the erase comes last. The object itself is not deleted.
    const int row = static_cast<int>(std::distance(m_EntityList.begin(), it));
    Notify([&](CDocumentListener& l) { l.EntityRowDeleted(*this, row); });
    NoteIndexRemoved(VX_EntityList{entity});
    m_EntityList.erase(it);
    return true;
}

unsigned CLumoraDoc::NextEntityNumber()
{
    return m_EntitySerial++;
}

QRgb CLumoraDoc::GetCurrentLayerColor(int& pen, QRgb& colour)
{
    pen = m_LayerManager.GetCurrentLayer();
    colour = GetLayerColor(pen);
    return colour;
}

QRgb CLumoraDoc::GetLayerColor(int pen) const
{
    // Pens run from 0 to 255; for a number outside that range the colour is 0 and the layer
    // manager is not asked.
    if (pen < 0 || pen > 255)
        return 0;
    return m_LayerManager.GetLayerColor(pen);
}

void CLumoraDoc::RegisterNewEntity(VX_Entity* entity, long hint, bool currentPen)
{
    if (!entity)
        return;
    entity->InitId();
    entity->SetEntityName(QString::number(NextEntityNumber()));
    if (currentPen) {
        int pen = 0;
        QRgb colour = 0;
        GetCurrentLayerColor(pen, colour);
        entity->SetLayer(pen, colour);
    }
    AddToPool(entity);
    // The object must be in the order before RecordAddUndo, which records the last position: a
    // fifth object is stored as position 4.
    AddRemoveEntity(entity, true);
    RecordAddUndo();
    SelectEntity(entity, true);
    OnSelectionChanged();
    UpdateBarButtons();
    // The document hint repaints the selection area, which OnSelectionChanged has just recomputed
    // with the new object in it. Other hints pass the object itself.
    if (hint == HINT_DOCUMENT_CHANGED)
        UpdateViews(hint, &m_SelectionArea);
    else
        UpdateViews(hint, entity);
}
