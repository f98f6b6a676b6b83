#include "VX_ActionAttachToPath.h"

#include "ToolRequest.h"

#include <document/LumoraDoc.h>
#include <frame/MainFrame.h>
#include <resources/Cursors.h>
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
        view->setCursor(LoadProgramCursor(IDC_CURSOR_NODE));
}

void VX_ActionAttachToPath::OnLButtonDown(unsigned /*flags*/, const QPoint& point)
{
    CLumoraView* view = GetView();
    if (!view)
        return;
    view->setCursor(LoadProgramCursor(IDC_CURSOR_NODE));
    CLumoraDoc* doc = GetDocument();
    VX_Entity* picked = nullptr;
    if (doc && PickEntity(point, picked, nullptr) && picked) {
        if (picked->IsLocked()) {
            if (AfxMessageBox(GetLanguageText(IDS_LOCKED_NO_EDIT), MB_YESNO) == IDYES)
                return; // pick again
        } else if (picked->GetType() == EntityType::Bezier || picked->CanToBezier()) {
            doc->AttachToPath(picked);
        }
    }
    // One pick ends the tool, also on nothing or on an object that is no path: otherwise the
    // next click would lay the text along whatever it meets.
    Finish();
}
void VX_ActionAttachToPath::OnLButtonUp(unsigned /*flags*/, const QPoint& /*point*/) {}

void VX_ActionAttachToPath::OnMouseMove(unsigned /*flags*/, const QPoint& /*point*/)
{
    if (CLumoraView* view = GetView())
        view->setCursor(LoadProgramCursor(IDC_CURSOR_NODE));
    ShowSelectionInfo();
}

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
