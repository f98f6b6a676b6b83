/*
 * Keeps a document object and a clone of it in step: gestures change and draw the clone, and
 * CopyToEdited writes it back under undo. The clone is owned here, while the edited object is a
 * plain pointer that the document can invalidate, so RenewWorkingCopy looks it up again before
 * cloning. FollowPick and HandOverToPick end in SetTool, which destroys this tool, so no member
 * may be touched after them.
 */
#include "VX_ActionEditObject.h"

#include "ToolRequest.h"

#include <document/LumoraDoc.h>
#include <view/LumoraView.h>

#include <VX_DrawInfo.h>

#include <algorithm>

VX_ActionEditObject::VX_ActionEditObject(CLumoraDoc* doc, CLumoraView* view, int toolId)
    : VX_ActionDrawEdit(doc, view, toolId)
{
}

VX_ActionEditObject::~VX_ActionEditObject() = default;

void VX_ActionEditObject::SetTarget(VX_Entity* object)
{
    m_edited = object;
    m_work = object ? object->Clone() : nullptr;
    m_imageShown = false;
}

bool VX_ActionEditObject::FollowPick(const QPoint& point)
{
    VX_Entity* picked = nullptr;
    if (!PickEntity(point, picked, nullptr) || !picked || picked->IsLocked() || !GetView())
        return false;
    ToolRequest r;
    r.toolId = ToolId::NodeEdit;
    r.target = picked;
    GetView()->SetTool(&r, true); // deletes this tool
    return true;
}

bool VX_ActionEditObject::ViewAlive() const
{
    const CLumoraDoc* doc = GetDocument();
    if (!doc || !GetView())
        return false;
    const auto& views = doc->GetViews();
    return std::find(views.begin(), views.end(), static_cast<const CView*>(GetView())) != views.end();
}

// Only addresses are compared, so the test holds even when m_edited points to an object that is
// already gone.
bool VX_ActionEditObject::EditedInDocument() const
{
    CLumoraDoc* doc = GetDocument();
    if (!doc || !m_edited)
        return false;
    const VX_EntityList& order = doc->GetEntityList();
    return std::find(order.begin(), order.end(), m_edited) != order.end();
}

// The request carries no target, which distinguishes it from the one FollowPick sends under the
// same tool id.
void VX_ActionEditObject::HandOverToPick()
{
    ToolRequest r;
    r.toolId = ToolId::NodeEdit;
    if (GetView())
        GetView()->SetTool(&r, true); // deletes this tool
}

bool VX_ActionEditObject::RenewWorkingCopy()
{
    // The new clone has not been drawn yet; a stale true would make the next show request return
    // early.
    m_imageShown = false;
    if (!EditedInDocument()) {
        m_edited = nullptr;
        m_work.reset();
        HandOverToPick();
        return false;
    }
    m_work = m_edited->Clone();
    CLumoraDoc* doc = GetDocument();
    // Undo and redo restore the selection through the tool, which ends node editing's state.
    doc->SetEditState(2);
    if (!m_edited->IsSelected()) {
        doc->SelectEntity(m_edited, true);
        doc->OnSelectionChanged();
    }
    return true;
}

void VX_ActionEditObject::CopyToEdited()
{
    CLumoraDoc* doc = GetDocument();
    if (!doc || !m_edited || !m_work)
        return;
    m_work->CalculateBorder();
    // Must precede CopyFrom, so that undo records the state before the edit.
    doc->RecordModifyUndo(VX_EntityList{m_edited});
    m_edited->CopyFrom(*m_work);
}

void VX_ActionEditObject::RepaintEdited()
{
    if (!GetDocument() || !m_edited)
        return;
    VX_Rect box;
    m_edited->GetArrayBox(box);
    GetDocument()->UpdateAllViews(nullptr, ToolId::NodeEdit, &box);
}

void VX_ActionEditObject::ShowWorkingCopy(QPainter* dc, bool show, bool withMarks)
{
    if (!dc || !m_work || !GetView() || show == m_imageShown)
        return;
    const CVXZoom& zoom = GetView()->GetZoom();
    const VX_LayerManager* layers = &GetDocument()->GetLayerManager();
    // Drawing twice in XOR restores the pixels, so showing and hiding are the same calls. The
    // clone's shape and withMarks must not change between the two, or remnants stay on screen.
    m_work->DrawDirect(dc, zoom, layers, VX_DrawMode::Xor);
    if (withMarks)
        m_work->DrawSelectedMark(dc, zoom, layers, VX_DrawMode::Xor, 0);
    m_imageShown = show;
}

void VX_ActionEditObject::ResetFeedback()
{
    VX_ActionDrawEdit::ResetFeedback();
    m_imageShown = false;
}

void VX_ActionEditObject::ShowGripsOnCleanCanvas()
{
    if (!GetView())
        return;
    GetView()->RedrawView();
    if (QPainter* dc = BeginBuffer()) {
        // The qualified call bypasses overrides of Draw in derived editors.
        VX_ActionDrawEdit::Draw(dc, VX_DrawMode::Normal);
        EndBuffer();
    }
}
