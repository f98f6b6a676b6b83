#include "VX_ActionAttachToPath.h"

#include "ToolRequest.h"

#include <document/LumoraDoc.h>
#include <resources/EditIds.h>
#include <view/LumoraView.h>

#include <LanguageText.h>
#include <MessageBox.h>

VX_ActionAttachToPath::VX_ActionAttachToPath(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionDrawEdit(doc, view, ToolId::AttachToPath)
{
}

void VX_ActionAttachToPath::Begin(const ToolRequest* /*request*/)
{
    if (CLumoraView* view = GetView())
        view->setCursor(Qt::PointingHandCursor);
}

void VX_ActionAttachToPath::OnLButtonDown(unsigned /*flags*/, const QPoint& point)
{
    CLumoraDoc* doc = GetDocument();
    VX_Entity* picked = nullptr;
    if (!doc || !PickEntity(point, picked, nullptr) || !picked)
        return;
    if (picked->IsLocked()) {
        if (AfxMessageBox(GetLanguageText(IDS_LOCKED_NO_EDIT), MB_YESNO) != IDYES)
            Finish();
        return;
    }
    if (picked->GetType() != EntityType::Bezier && !picked->CanToBezier())
        return; // not a path: keep picking
    doc->AttachToPath(picked);
    Finish();
}

void VX_ActionAttachToPath::OnLButtonUp(unsigned /*flags*/, const QPoint& /*point*/) {}

void VX_ActionAttachToPath::OnMouseMove(unsigned /*flags*/, const QPoint& /*point*/) {}

void VX_ActionAttachToPath::Draw(QPainter* /*dc*/, int /*mode*/) {}

void VX_ActionAttachToPath::Finish()
{
    CLumoraView* view = GetView();
    CLumoraDoc* doc = GetDocument();
    if (view)
        view->setCursor(Qt::ArrowCursor);
    if (doc && doc->GetCurrentAction() == this)
        doc->PopAction(); // deletes this tool
}
