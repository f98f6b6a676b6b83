/*
 * Resolves a press to a target object, hands it to the document's SculptSelection and then pops
 * the tool. When no usable target is found, the question is put off to the event loop, and the
 * answer either leaves the tool waiting for another press or pops it. Popping deletes the tool, so
 * control must leave its methods straight afterwards.
 */
#include "VX_ActionSculpt.h"

#include "ToolRequest.h"

#include <document/LumoraDoc.h>
#include <resources/EditIds.h>
#include <view/LumoraView.h>

#include <LanguageText.h>
#include <MessageBox.h>

#include <QPointer>
#include <QTimer>

VX_ActionSculpt::VX_ActionSculpt(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionDrawEdit(doc, view, ToolId::Sculpt)
{
}

void VX_ActionSculpt::Begin(const ToolRequest* /*request*/)
{
    if (CLumoraView* view = GetView())
        view->setCursor(Qt::PointingHandCursor);
}

void VX_ActionSculpt::OnLButtonDown(unsigned /*flags*/, const QPoint& point)
{
    CLumoraDoc* doc = GetDocument();
    if (!doc || !GetView())
        return;
    VX_Entity* target = nullptr;
    VX_Point at;
    bool selected = false;
    if (!PickEntity(point, target, nullptr) || !target) {
        target = nullptr;
        selected = PickSelectedEntity(point, target, at) && target;
    }
    if (!target) {
        AskLater(IDS_NOTHING_PICKED_AGAIN);
        return;
    }
    if (target->IsLocked()) {
        AskLater(IDS_LOCKED_NO_EDIT);
        return;
    }
    // The target leaves the selection first, so it is not among the objects the operation works
    // with.
    if (selected)
        doc->SelectEntity(target, false);
    doc->SculptSelection(target);
    Finish();
}

void VX_ActionSculpt::AskLater(unsigned textId)
{
    CLumoraDoc* doc = GetDocument();
    QPointer<CLumoraView> view = GetView();
    const VX_Action* self = this;
    // The view is the timer's context, so the call is dropped if the view is destroyed. The
    // pointer comparison stands before the use of self, which may already be deleted.
    QTimer::singleShot(0, view, [doc, view, self, textId] {
        // The tool may have gone meanwhile (another command replaced it).
        if (!view || doc->GetCurrentAction() != self || self->GetToolId() != ToolId::Sculpt)
            return;
        if (AfxMessageBox(GetLanguageText(textId), MB_YESNO) == IDYES)
            return;
        // The message box runs its own event loop, so the current tool is checked again.
        if (doc->GetCurrentAction() == self) {
            view->setCursor(Qt::ArrowCursor);
            doc->PopAction();
        }
    });
}

void VX_ActionSculpt::OnLButtonUp(unsigned /*flags*/, const QPoint& /*point*/) {}

// Empty on purpose of the override: the base class's handling of moves does not run during
// picking.
void VX_ActionSculpt::OnMouseMove(unsigned /*flags*/, const QPoint& /*point*/) {}

void VX_ActionSculpt::Draw(QPainter* /*dc*/, int /*mode*/) {}

void VX_ActionSculpt::Finish()
{
    CLumoraView* view = GetView();
    CLumoraDoc* doc = GetDocument();
    if (view)
        view->setCursor(Qt::ArrowCursor);
    if (doc && doc->GetCurrentAction() == this)
        doc->PopAction(); // deletes this tool
}
