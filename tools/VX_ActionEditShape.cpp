/*
 * Picks the node-editing tool that fits an object and runs the drag of single shape points.
 * StartNodeEditing pushes a matching editor, or the pick tool, on the document's action stack. The
 * point editors share one cycle: a press stores the hit point in m_first, each move reshapes
 * m_work between an erase and a redraw, and the release commits m_work to the edited object. The
 * subclasses supply the hit test and the point move. While m_first is negative nothing is grabbed,
 * and moves and releases only set the cursor.
 */
#include "VX_ActionEditShape.h"

#include "ToolRequest.h"
#include "VX_ActionEditNode.h"

#include <document/LumoraDoc.h>
#include <resources/Cursors.h>
#include <view/LumoraView.h>

#include <VX_Bezier.h>
#include <VX_DrawInfo.h>
#include <VX_Ellipse.h>
#include <VX_Polygon.h>
#include <VX_Rectangle.h>

#include <QPainter>

namespace {

constexpr double kEndpointTolerance = 1e-8; // the shapes' own coincidence bound

// The handlers below call this first, while the tool surely still exists; a null view is skipped.
void SetPickCursor(CLumoraView* view)
{
    if (view)
        view->setCursor(LoadProgramCursor(IDC_CURSOR_NODE));
}

} // namespace

// --- the factory ---

void StartNodeEditing(CLumoraView* view, VX_Entity* target)
{
    // A null view gives a null document, so past this check both pointers can be used freely.
    CLumoraDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc)
        return;
    std::unique_ptr<VX_ActionEditObject> editor;
    const int type = target && !target->IsLocked() ? target->GetType() : EntityType::NoType;
    // Type tag and class must both match, because the editors later static_cast the working copy
    // to that class without a check. A null or locked target has NoType and falls through to the
    // pick tool.
    if (type == EntityType::Bezier && dynamic_cast<VX_Bezier*>(target))
        editor = std::make_unique<VX_ActionEditNode>(doc, view);
    else if (type == EntityType::EllipseArc && dynamic_cast<VX_Ellipse*>(target))
        editor = std::make_unique<VX_ActionEditEllipse>(doc, view);
    else if (type == EntityType::Rectangle && dynamic_cast<VX_Rectangle*>(target))
        editor = std::make_unique<VX_ActionEditRectangle>(doc, view);
    else if (type == EntityType::RegularPolygon && dynamic_cast<VX_Polygon*>(target))
        editor = std::make_unique<VX_ActionEditPolygon>(doc, view);
    if (!editor) {
        // The pick tool: nothing stays selected, so a click can pick any object.
        auto pick = std::make_unique<VX_ActionEditPick>(doc, view);
        VX_Action* raw = pick.release(); // the stack owns its tools
        doc->PushAction(raw);
        // Compares addresses only; raw is not dereferenced until the stack is known to hold it.
        if (doc->GetCurrentAction() == raw && raw->HasSelection())
            raw->ClearSelection();
        doc->OnSelectionChanged();
        doc->SetEditState(2); // after the refresh, which reads an empty selection as state 0
        doc->UpdateBarButtons();
        view->RedrawView();
        return;
    }
    VX_ActionEditObject* raw = editor.release(); // the stack owns its tools
    doc->PushAction(raw);
    if (doc->GetCurrentAction() != raw)
        return; // a full stack refused it
    raw->SetTarget(target);
    if (raw->HasSelection())
        raw->ClearSelection();
    doc->SetEditState(2);
    // Selected before the refresh, so the refresh finds a selection and state 2 can be set ahead
    // of it, unlike in the pick branch.
    doc->SelectEntity(target, true);
    doc->OnSelectionChanged();
    doc->UpdateBarButtons();
    if (auto* node = dynamic_cast<VX_ActionEditNode*>(raw))
        node->UpdateCommandState();
    view->RedrawView(); // the object's selection mark, no grips
}

// --- point editors ---

VX_ActionEditPoints::VX_ActionEditPoints(CLumoraDoc* doc, CLumoraView* view, int toolId)
    : VX_ActionEditObject(doc, view, toolId)
{
}

void VX_ActionEditPoints::Draw(QPainter* dc, int mode)
{
    if (mode == VX_DrawMode::Hide)
        ShowWorkingCopy(dc, false, true);
}

void VX_ActionEditPoints::OnLButtonDown(unsigned /*flags*/, const QPoint& point)
{
    SetPickCursor(GetView());
    // Cleared before the hit test, which sets indices only for a point that can be dragged. A hit
    // that leaves them at -1 uses up the press without starting a pick.
    m_first = m_second = -1;
    if (!m_work || !GetView()) {
        FollowPick(point); // may delete this tool
        return;
    }
    // Four pixels converted to world units, so the grab radius looks the same at every zoom.
    if (!HitPoint(ClientToWorld(point), PixelsToWorld(4.0))) {
        FollowPick(point); // may delete this tool
        return;
    }
    if (m_first < 0)
        return; // a point the editor does not drag
    // The first draw of the drag; the first move begins by erasing exactly this image.
    if (QPainter* dc = BeginBuffer()) {
        ShowWorkingCopy(dc, true, true);
        EndBuffer();
    }
}

void VX_ActionEditPoints::OnMouseMove(unsigned /*flags*/, const QPoint& point)
{
    SetPickCursor(GetView());
    if (m_first < 0 || !m_work)
        return;
    EraseSnapMarker();
    VX_Point w;
    Snap(point.x(), point.y(), w);
    ShowSnapMarker();
    QPainter* dc = BeginBuffer();
    // The erase must come before MovePoint: XOR removes the old outline only while m_work still
    // has the shape it was drawn with. The point moves even when there is no buffer.
    ShowWorkingCopy(dc, false, true);
    MovePoint(w);
    ShowWorkingCopy(dc, true, true);
    if (dc)
        EndBuffer();
}

// The release position is not used: what gets committed is the shape the last move left in m_work.
void VX_ActionEditPoints::OnLButtonUp(unsigned /*flags*/, const QPoint& /*point*/)
{
    SetPickCursor(GetView());
    if (m_first < 0 || !m_work)
        return;
    m_first = m_second = -1;
    EraseSnapMarker();
    if (QPainter* dc = BeginBuffer()) {
        ShowWorkingCopy(dc, false, true);
        EndBuffer();
    }
    // Border and rotation base are derived from the shape, so they are renewed before the copy is
    // committed.
    m_work->CalculateBorder();
    m_work->ResetRotateBasePt();
    CopyToEdited();
    if (CLumoraDoc* doc = GetDocument()) {
        doc->OnSelectionChanged();
        doc->UpdateBarButtons();
    }
    RepaintEdited();
}

void VX_ActionEditPoints::Reload()
{
    // Erased while the old working copy still exists, since RenewWorkingCopy replaces the geometry
    // needed for it.
    if (QPainter* dc = BeginBuffer()) {
        ShowWorkingCopy(dc, false, true);
        EndBuffer();
    }
    m_first = m_second = -1;
    // Lets a later End() do its cleanup again for the renewed copy.
    m_ended = false;
    RenewWorkingCopy(); // the pick tool takes over when the object left
}

void VX_ActionEditPoints::End()
{
    // A second call does nothing, so the edit state and the grips are not touched twice.
    if (m_ended)
        return;
    m_ended = true;
    if (!ViewAlive()) { // the document is closing
        m_work.reset();
        return;
    }
    if (QPainter* dc = BeginBuffer()) {
        ShowWorkingCopy(dc, false, true);
        EndBuffer();
    }
    m_work.reset();
    if (CLumoraDoc* doc = GetDocument()) {
        doc->SetEditState(0);
        if (m_edited && EditedInDocument())
            doc->OnSelectionChanged();
    }
    ShowGripsOnCleanCanvas();
}

VX_ActionEditEllipse::VX_ActionEditEllipse(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionEditPoints(doc, view, ToolId::EditEllipse)
{
}

// Relies on the caller having checked m_work. Returns true even when pointOf gives -1, which tells
// OnLButtonDown that a point was found but must not be dragged.
bool VX_ActionEditPoints::HitEndpoint(const VX_Point& w, double tol, int (*pointOf)(int))
{
    VX_Point out;
    int k = -1;
    if (!m_work->SnapEndpoint(w, out, k, tol))
        return false;
    m_first = pointOf(k);
    return true;
}

bool VX_ActionEditEllipse::HitPoint(const VX_Point& w, double tol)
{
    // End point 0 is the start, any later one the end.
    return HitEndpoint(w, tol, [](int k) { return k == 0 ? 0 : k > 0 ? 1 : -1; });
}

void VX_ActionEditEllipse::MovePoint(const VX_Point& w)
{
    // A snapped point is where the end belongs: the arc grows or shrinks to pass through it.
    static_cast<VX_Ellipse*>(m_work.get())
        ->SetEndpointPos(m_first, w, kEndpointTolerance, GetSnapKind() != SnapNone);
}

VX_ActionEditRectangle::VX_ActionEditRectangle(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionEditPoints(doc, view, ToolId::EditRectangle)
{
}

// For example, end points 4 and 5 both give handle 2, while 8 gives -1 and the press grabs
// nothing.
bool VX_ActionEditRectangle::HitPoint(const VX_Point& w, double tol)
{
    // End points 0..7 come in pairs, one pair a corner handle.
    return HitEndpoint(w, tol, [](int k) { return k >= 0 && k <= 7 ? k / 2 : -1; });
}

void VX_ActionEditRectangle::MovePoint(const VX_Point& w)
{
    static_cast<VX_Rectangle*>(m_work.get())->SetEndpointPos(m_first, w, kEndpointTolerance);
}

VX_ActionEditPolygon::VX_ActionEditPolygon(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionEditPoints(doc, view, ToolId::EditPolygon)
{
}

bool VX_ActionEditPolygon::HitPoint(const VX_Point& w, double tol)
{
    VX_Point out;
    int first = -1, second = -1;
    if (!static_cast<VX_Polygon*>(m_work.get())->SnapPolygonEndpoint(w, out, first, second, tol))
        return false;
    // Both indices are needed to name a vertex. If either is negative, m_first and m_second keep
    // the -1 from the press and no drag starts.
    if (first >= 0 && second >= 0) {
        m_first = first;
        m_second = second;
    }
    return true;
}

void VX_ActionEditPolygon::MovePoint(const VX_Point& w)
{
    static_cast<VX_Polygon*>(m_work.get())->SetEndpointPos(m_first, m_second, w, kEndpointTolerance);
}

// --- pick tool ---

VX_ActionEditPick::VX_ActionEditPick(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionEditObject(doc, view, ToolId::NodeEdit)
{
}

void VX_ActionEditPick::OnLButtonDown(unsigned /*flags*/, const QPoint& point)
{
    SetPickCursor(GetView());
    FollowPick(point); // may delete this tool
}

// This and the handlers after it only keep the cursor; the pick itself happens on the left press.
void VX_ActionEditPick::OnLButtonUp(unsigned, const QPoint&)
{
    SetPickCursor(GetView());
}

void VX_ActionEditPick::OnLButtonDblClk(unsigned, const QPoint&)
{
    SetPickCursor(GetView());
}

void VX_ActionEditPick::OnRButtonDown(unsigned, const QPoint&)
{
    SetPickCursor(GetView());
}

void VX_ActionEditPick::OnRButtonUp(unsigned, const QPoint&)
{
    SetPickCursor(GetView());
}

void VX_ActionEditPick::OnMouseMove(unsigned, const QPoint&)
{
    SetPickCursor(GetView());
}
