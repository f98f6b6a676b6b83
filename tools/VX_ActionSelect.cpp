/*
 * Decides what a press means by testing in a fixed order: grip, selected object, unselected
 * object, Shift on empty canvas, guide line, and last a rubber band. Object and guide drags are
 * pushed as separate tools, so the band is the only gesture kept here; m_Phase routes moves and
 * releases to it, and m_BandShown tells whether it is currently drawn. The guide dialog and the
 * edit menu are queued on the view and use no member of the tool, which may be gone by then.
 */
#include "VX_ActionSelect.h"

#include "GuideLineDlg.h"
#include "ToolRequest.h"

#include <document/LumoraDoc.h>
#include <frame/AppServices.h>
#include <frame/Globals.h>
#include <resources/Resource.h>
#include <view/LumoraView.h>
#include <view/ViewInput.h>

#include <DisplayUnit.h>
#include <LanguageUi.h>
#include <VX_ContainerEntity.h>
#include <VX_DrawInfo.h>
#include <VX_Entity.h>

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kGuideHitPixels = 2;

// Tests the real outline, since a box may overlap the band where the object has no line.
bool PathCrosses(const VX_Entity& e, const VX_Rect& band)
{
    VX_PolylineList paths;
    e.GetEntityPath(paths);
    for (const VX_Polyline& p : paths)
        if (p.IsInteractVX_Rect(band))
            return true;
    return false;
}

/// A plain object's box lies inside the band, or its outline crosses the band.
bool Touches(const VX_Entity& e, const VX_Rect& band, int plane)
{
    VX_Rect box;
    e.GetBox(box);
    if (!box.IsValidVX_Rect())
        return false;
    // The path is built only when the box is not inside but overlaps. A large ring around the band
    // overlaps by box, yet its outline does not cross, so it is not touched.
    return box.IsInVX_Rect(band, plane) || (box.IsVX_RectInteract(band, plane) && PathCrosses(e, band));
}

// Governs band selection only; a click can still select a locked object.
bool Selectable(const VX_Entity& e)
{
    return !e.IsLocked() && !e.IsAutomation();
}

/// A guide line is vertical when its ends share x.
bool IsVerticalGuide(const GuideLine& g)
{
    return std::fabs(g.p1.x - g.p2.x) < 1e-8;
}

} // namespace

VX_ActionSelect::VX_ActionSelect(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionDrawEdit(doc, view, ToolId::Select)
{
}

void VX_ActionSelect::Begin(const ToolRequest* request)
{
    // Without a request there is nothing to start, so the tool pops itself; no member may be used
    // after this.
    if (!request && GetDocument())
        GetDocument()->PopAction(); // deletes this tool
}

// Wraps one selection change in a redraw. Grips and marks are erased while the old selection still
// describes them, the change runs, and the new ones are drawn. Without a painter the change and
// the notifications still take place.
template <class Change> void VX_ActionSelect::SelectionRedraw(Change change)
{
    CLumoraDoc* doc = GetDocument();
    const CVXZoom* zoom = GetView() ? &GetView()->GetZoom() : nullptr;
    QPainter* dc = BeginBuffer();
    if (dc) {
        Draw(dc, VX_DrawMode::Hide);
        doc->DrawSelectionMarks(dc, zoom, VX_DrawMode::Hide);
    }
    change();
    if (dc)
        doc->DrawSelectionMarks(dc, zoom, VX_DrawMode::Normal);
    doc->OnSelectionChanged();
    doc->UpdateBarButtons();
    if (dc) {
        Draw(dc, VX_DrawMode::Normal);
        EndBuffer();
    }
}

// Returns the first member in list order whose outline or fill lies within tol of the point, or
// null when the entity is not a container or nothing is hit. It does not descend into nested
// containers itself.
VX_Entity* VX_ActionSelect::MemberAt(const VX_Entity* container, const VX_Point& world, double tol)
{
    const auto* c = dynamic_cast<const VX_ContainerEntity*>(container);
    if (!c)
        return nullptr;
    for (VX_Entity* m : c->GetEntityList()) {
        VX_Point p;
        int index = 0;
        double param = 0.0;
        if (m && (m->SnapOnEntity(world, p, index, param, tol) ||
                  m->SnapFillOnEntity(world, p, index, param, tol)))
            return m;
    }
    return nullptr;
}

void VX_ActionSelect::OnLButtonDown(unsigned flags, const QPoint& point)
{
    CLumoraDoc* doc = GetDocument();
    CLumoraView* view = GetView();
    // A press that arrives while a band is being drawn is ignored, so the band's start point stays
    // intact.
    if (!doc || !view || !GetApp().GetMainWnd() || m_Phase != Phase::Idle)
        return;
    // The modifiers of the press itself, not a later read of the keyboard.
    const bool shift = (flags & MK_SHIFT) != 0;
    const bool ctrl = (flags & MK_CONTROL) != 0;

    const int grip = HitTestGrip(point.x(), point.y());
    SetGrip(grip);
    if (grip >= 0) {
        SetViewCursor(GetGripCursor(grip));
        // The press is used up by the grip even when editing is not allowed; it never falls
        // through to the objects beneath.
        if (CanEdit())
            VX_ActionDrawEdit::OnLButtonDown(flags, point);
        return;
    }

    VX_Entity* hit = nullptr;
    VX_Point picked;
    if (PickSelectedEntity(point, hit, picked)) {
        // Ctrl reaches into a container and selects the single member under the pointer. A miss
        // returns before the selection is cleared, so the container stays selected.
        if (ctrl && hit->IsContainer()) {
            VX_Entity* member = MemberAt(hit, ClientToWorld(point), PixelsToWorld(kOutlineTolerance));
            if (!member)
                return;
            if (HasSelection())
                ClearSelection();
            SelectionRedraw([&] { doc->SelectEntity(member, true); });
        } else if (shift) {
            SelectionRedraw([&] { doc->SelectEntity(hit, false); });
        } else if (hit->IsLocked()) {
            // A locked object ends up selected alone and starts no drag.
            if (HasSelection())
                ClearSelection();
            SelectionRedraw([&] { doc->SelectEntity(hit, true); });
        } else if (CanEdit()) {
            // Edit state 0, with scale grips, makes a drag move the object; another state makes it
            // rotate.
            const bool scale = doc->GetEditState() == 0;
            DragRequest r{
                scale ? ToolId::Move : ToolId::Rotate, scale ? 8 : 0, 1, point.x(), point.y(), picked};
            view->SetTool(&r, false);
        }
        return;
    }

    if (PickEntity(point, hit, &picked)) {
        if (shift) {
            // Locked and unlocked objects are never selected together.
            if (HasSelection() && doc->GetSelectionList().front()->IsLocked() != hit->IsLocked())
                return;
            // Shift adds an unselected object here and removes a selected one in the branch above,
            // so repeated Shift-clicks toggle it.
            SelectionRedraw([&] { doc->SelectEntity(hit, true); });
            return;
        }
        if (HasSelection())
            ClearSelection();
        doc->SelectEntity(hit, true);
        // The selection was just emptied, so only the new object's mark has to be drawn.
        if (QPainter* dc = BeginBuffer()) {
            hit->DrawSelectedMark(dc, view->GetZoom(), &doc->GetLayerManager(), VX_DrawMode::Normal, 0);
            EndBuffer();
        }
        doc->OnSelectionChanged();
        doc->UpdateBarButtons();
        // In edit state 3 the grips are drawn at once and the press does not go on to a move.
        if (doc->GetEditState() == 3) {
            if (QPainter* dc = BeginBuffer()) {
                Draw(dc, VX_DrawMode::Normal);
                EndBuffer();
            }
            return;
        }
        if (CanEdit()) {
            // Press and drag on a new object moves it at once.
            DragRequest r{ToolId::Move, 8, 0, point.x(), point.y(), picked};
            view->SetTool(&r, false);
        }
        return;
    }

    if (shift) {
        // Shift-click on empty canvas turns rotate grips back into scale grips.
        if (QPainter* dc = BeginBuffer()) {
            Draw(dc, VX_DrawMode::Hide);
            EndBuffer();
        }
        // Edit state 3 is kept; the grips are erased before the change and drawn after it, so both
        // passes match their state.
        if (doc->GetEditState() != 3)
            doc->SetEditState(0);
        if (QPainter* dc = BeginBuffer()) {
            Draw(dc, VX_DrawMode::Normal);
            EndBuffer();
        }
        return;
    }

    // Guide lines are tested after the objects, so an object lying on a guide takes the press.
    const int guide = HitGuideLine(point);
    if (guide >= 0) {
        m_GuideIndex = guide;
        ToolRequest r;
        r.toolId = ToolId::DragGuideLine;
        r.guideOrientation = IsVerticalGuide(*doc->GetGuideLines()[static_cast<std::size_t>(guide)]) ? 1 : 2;
        r.guideIndex = guide;
        view->SetTool(&r, false); // pushed over this tool; it pops itself on release
        return;
    }

    // Cleared at the press, so a plain click on empty canvas deselects everything even though its
    // band selects nothing.
    if (HasSelection())
        ClearSelection();
    m_Phase = Phase::RubberBand;
    m_BandStart = m_BandEnd = point;
    ToggleBand();
}

void VX_ActionSelect::OnMouseMove(unsigned flags, const QPoint& point)
{
    if (m_Phase == Phase::RubberBand) {
        // The old band must be toggled off before m_BandEnd changes, because erasing draws the
        // same rectangle again.
        if (m_BandShown)
            ToggleBand();
        m_BandEnd = point;
        ToggleBand();
        return;
    }
    // The base class updates the current grip first; the cursor is then chosen from it.
    VX_ActionDrawEdit::OnMouseMove(flags, point);
    SetViewCursor(GetGripCursor(GetGrip()));
}

void VX_ActionSelect::OnLButtonUp(unsigned flags, const QPoint& point)
{
    if (m_Phase == Phase::RubberBand) {
        FinishBand(point);
        return;
    }
    VX_ActionDrawEdit::OnLButtonUp(flags, point);
}

void VX_ActionSelect::FinishBand(const QPoint& point)
{
    CLumoraDoc* doc = GetDocument();
    CLumoraView* view = GetView();
    if (m_BandShown)
        ToggleBand();
    // Set before the early return below, since a phase left at RubberBand would block later
    // presses.
    m_Phase = Phase::Idle;
    m_BandEnd = point;
    if (!doc || !view)
        return;
    // A band drawn up or to the left selects what it crosses; down and to the right what
    // lies wholly inside. A click gives no band and selects nothing.
    const bool crossing = m_BandEnd.x() < m_BandStart.x() || m_BandEnd.y() < m_BandStart.y();
    // From (100,100), a release at (180,140) selects what lies inside. A release at (180,90)
    // selects what is crossed, because one coordinate going back is enough.
    if (m_BandEnd != m_BandStart) {
        const VX_Rect band = view->LPtoWPRect(QRect(m_BandStart, m_BandEnd).normalized());
        const int plane = view->GetZoom().GetViewMode();
        // Only objects with a box meeting the band can be in it or cross it.
        std::vector<VX_Entity*> near;
        doc->ObjectsNear(plane, band, near);
        if (crossing) {
            SelectInRect(near, band);
        } else {
            for (VX_Entity* e : near) {
                VX_Rect box;
                e->GetBox(box);
                // In this mode a container counts by its own box, not by its members.
                if (Selectable(*e) && box.IsValidVX_Rect() && box.IsInVX_Rect(band, plane))
                    doc->SelectEntity(e, true);
            }
        }
    }
    // Sent once after the loop instead of per object, and also after a click without a band.
    doc->OnSelectionChanged();
    doc->UpdateBarButtons();
    if (HasSelection())
        RedrawGrips(VX_DrawMode::Normal);
}

void VX_ActionSelect::SelectInRect(const std::vector<VX_Entity*>& list, const VX_Rect& band)
{
    CLumoraDoc* doc = GetDocument();
    const int plane = GetView() ? GetView()->GetZoom().GetViewMode() : 0;
    for (VX_Entity* e : list) {
        if (!e || !Selectable(*e))
            continue;
        // One touching member selects the whole container; the member itself is not selected.
        if (e->IsContainer()) {
            if (const auto* c = dynamic_cast<const VX_ContainerEntity*>(e))
                if (SelectInGroup(c->GetEntityList(), band))
                    doc->SelectEntity(e, true);
            continue;
        }
        if (Touches(*e, band, plane))
            doc->SelectEntity(e, true);
    }
}

// Searches nested containers and stops at the first touching member. Locked and automation members
// do not count, so a group whose only touching member is locked stays unselected.
bool VX_ActionSelect::SelectInGroup(const VX_EntityList& list, const VX_Rect& band) const
{
    const int plane = GetView() ? GetView()->GetZoom().GetViewMode() : 0;
    for (const VX_Entity* e : list) {
        if (!e || !Selectable(*e))
            continue;
        if (e->IsContainer()) {
            const auto* c = dynamic_cast<const VX_ContainerEntity*>(e);
            if (c && SelectInGroup(c->GetEntityList(), band))
                return true;
            continue;
        }
        if (Touches(*e, band, plane))
            return true;
    }
    return false;
}

void VX_ActionSelect::DrawBand(QPainter* dc) const
{
    DrawRubberBand(dc, QRect(m_BandStart, m_BandEnd));
}

// Drawing twice with the same corners shows and then erases the band. The flag flips only when a
// painter was available, so it keeps matching what is on the buffer.
void VX_ActionSelect::ToggleBand()
{
    if (QPainter* dc = BeginBuffer()) {
        DrawBand(dc);
        m_BandShown = !m_BandShown;
        EndBuffer();
    }
}

// Takes the band off the screen and drops the gesture without selecting anything.
void VX_ActionSelect::End()
{
    EraseSnapMarker();
    if (m_BandShown)
        ToggleBand();
    m_Phase = Phase::Idle;
}

void VX_ActionSelect::Draw(QPainter* dc, int mode)
{
    VX_ActionDrawEdit::Draw(dc, mode);
    if (!dc || m_Phase != Phase::RubberBand)
        return;
    // The band is toggled only when the flag disagrees with the requested mode; a second Normal
    // pass would otherwise erase it.
    if ((mode == VX_DrawMode::Normal && !m_BandShown) || (mode == VX_DrawMode::Hide && m_BandShown)) {
        DrawBand(dc);
        m_BandShown = !m_BandShown;
    }
}

void VX_ActionSelect::ResetFeedback()
{
    VX_ActionDrawEdit::ResetFeedback();
    // Clears the flag without drawing, so the next Normal pass paints the band again if the
    // gesture is still running.
    m_BandShown = false;
}

int VX_ActionSelect::HitGuideLine(const QPoint& point) const
{
    CLumoraDoc* doc = GetDocument();
    CLumoraView* view = GetView();
    if (!doc || !view || !view->IsGuideLinesShown())
        return -1;
    const auto& guides = doc->GetGuideLines();
    // Only the distance across the line is compared, so a guide is hit along its full extension.
    // Less than 2 pixels means at most 1 on either side, and the first match in the list wins.
    for (std::size_t i = 0; i < guides.size(); ++i) {
        const QPoint a = view->WPtoLP(guides[i]->p1);
        const QPoint b = view->WPtoLP(guides[i]->p2);
        const bool vertical = a.x() == b.x();
        if (vertical ? std::abs(point.x() - a.x()) < kGuideHitPixels
                     : std::abs(point.y() - a.y()) < kGuideHitPixels)
            return static_cast<int>(i);
    }
    return -1;
}

void VX_ActionSelect::OnLButtonDblClk(unsigned /*flags*/, const QPoint& point)
{
    CLumoraDoc* doc = GetDocument();
    CLumoraView* view = GetView();
    const int index = HitGuideLine(point);
    if (index < 0)
        return;
    m_GuideIndex = index;
    const GuideLine& g = *doc->GetGuideLines()[static_cast<std::size_t>(index)];
    // The dialog works in display units; millimetres are converted and rounded to 5 decimals here
    // and converted back when the choice is applied.
    double position = MmToOthers(IsVerticalGuide(g) ? g.p1.x : g.p1.y);
    RoundToDecimals(position, 5);
    // The dialog opens once the press handler has returned; it acts on the document only if
    // the guide is still there.
    QMetaObject::invokeMethod(
        view,
        [view, index, position] {
            // The document is fetched again from the view, and the guide is known only by its
            // index, which may have gone out of range.
            CLumoraDoc* d = view->GetDocument();
            if (!d || index >= static_cast<int>(d->GetGuideLines().size()))
                return;
            CGuideLineDlg dlg(view);
            dlg.SetPosition(position);
            if (dlg.exec() != QDialog::Accepted)
                return;
            ApplyGuideLineChoice(d, index, dlg.DeleteFlag(), dlg.ClearFlag(), dlg.Position());
        },
        Qt::QueuedConnection);
}

void VX_ActionSelect::ApplyGuideLineChoice(CLumoraDoc* doc, int index, bool deleteFlag, bool clearFlag,
                                           double position)
{
    auto& guides = doc->GetGuideLines();
    // The dialog ran its own event loop after the caller's check, so the index is tested again.
    if (index < 0 || index >= static_cast<int>(guides.size()))
        return;
    // The repaint area: every guide line that changes, where it was and where it goes.
    VX_Rect area;
    auto cover = [&area](const GuideLine& g) {
        area.UnionVX_Rect(g.p1);
        area.UnionVX_Rect(g.p2);
    };
    // Delete takes precedence over clear when both flags are set. The lines are added to the area
    // before they are removed.
    if (deleteFlag) {
        cover(*guides[static_cast<std::size_t>(index)]);
        guides.erase(guides.begin() + index);
    } else if (clearFlag) {
        for (const auto& g : guides)
            cover(*g);
        guides.clear();
    } else {
        GuideLine& g = *guides[static_cast<std::size_t>(index)];
        cover(g);
        const double mm = OthersToMm(position);
        // Both ends get the same coordinate, so the guide keeps its direction and only shifts
        // sideways.
        if (IsVerticalGuide(g))
            g.p1.x = g.p2.x = mm;
        else
            g.p1.y = g.p2.y = mm;
        cover(g);
    }
    doc->SetModifiedFlag();
    doc->UpdateAllViews(nullptr, HINT_DOCUMENT_CHANGED, &area);
}

std::vector<std::pair<unsigned, bool>> VX_ActionSelect::EditMenuItems(CLumoraDoc* doc)
{
    // User level 0 or a missing document disables every item. Paste depends on CanPaste and needs
    // no selection, unlike the other three.
    const bool edit = GetApp().m_userLevel != 0 && doc;
    const bool selected = edit && doc->GetSelectedCount() != 0;
    return {{ID_EDIT_CUT, selected},
            {ID_EDIT_COPY, selected},
            {ID_EDIT_PASTE, edit && GetApp().CanPaste()},
            {ID_EDIT_DELETE, selected}};
}

void VX_ActionSelect::RunEditCommand(CLumoraDoc* doc, unsigned command)
{
    if (!doc)
        return;
    switch (command) {
    case ID_EDIT_CUT:
        doc->CutSelection();
        break;
    case ID_EDIT_COPY:
        doc->CopySelection();
        break;
    case ID_EDIT_PASTE:
        doc->PasteEntities();
        break;
    case ID_EDIT_DELETE:
        doc->DeleteSelection();
        break;
    default:
        break;
    }
}

void VX_ActionSelect::OnRButtonDown(unsigned /*flags*/, const QPoint& /*point*/)
{
    CLumoraView* view = GetView();
    if (!view)
        return;
    // Queued so that the menu's event loop does not run inside the press handler. Only the view is
    // captured, and it is also the context, so a destroyed view cancels the call.
    QMetaObject::invokeMethod(
        view,
        [view] {
            CLumoraDoc* doc = view->GetDocument();
            if (!doc)
                return;
            QMenu menu(view);
            menu.setTitle(QStringLiteral("编辑菜单"));
            for (const auto& [id, enabled] : EditMenuItems(doc)) {
                const char* text = id == ID_EDIT_CUT     ? "剪切(&T)\tCtrl+X"
                                   : id == ID_EDIT_COPY  ? "复制(&C)\tCtrl+C"
                                   : id == ID_EDIT_PASTE ? "粘贴(&P)\tCtrl+V"
                                                         : "删除(&D)\tDelete";
                QAction* a = menu.addAction(QString::fromUtf8(text));
                // The command id travels with the action, because exec returns just the chosen
                // action, or null when the menu is dismissed.
                a->setProperty("commandId", id);
                a->setEnabled(enabled);
            }
            TranslateMenu({&menu}, IDR_EDIT_POPUP);
            if (QAction* chosen = menu.exec(QCursor::pos()))
                RunEditCommand(doc, chosen->property("commandId").toUInt());
        },
        Qt::QueuedConnection);
}

void VX_ActionSelect::OnKeyDown(unsigned key, unsigned /*repeat*/, unsigned /*flags*/)
{
    CLumoraDoc* doc = GetDocument();
    CLumoraView* view = GetView();
    if (key != VK_SPACE || !doc || !view)
        return;
    const int prev = doc->GetPrevToolKind();
    // Zero means there is no previous tool to return to, so Space does nothing.
    if (prev == 0)
        return;
    ToolRequest r;
    if (prev == ToolId::NodeEdit) {
        // Node editing needs a target, so it resumes only with a selection and takes the first
        // selected object.
        if (!HasSelection())
            return;
        r.toolId = ToolId::NodeEdit;
        r.target = doc->GetSelectionList().front();
    } else if (prev == ToolId::Select || (prev >= ToolId::Move && prev <= ToolId::MoveCenter) ||
               prev == ToolId::DragGuideLine) {
        // A guide drag needs its guide; without one the Select tool stays.
        r.toolId = ToolId::Select;
    } else {
        r.toolId = prev;
    }
    view->SetTool(&r, true); // deletes this tool
}
