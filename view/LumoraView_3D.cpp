// The view's 3-D commands: attach, and the rule that turns commands off in 3-D mode.
#include "LumoraView.h"

#include <document/LumoraDoc.h>
#include <frame/AppServices.h>
#include <resources/FrameIds.h>
#include <resources/Resource.h>

#include <CmdUI.h>
#include <MDIFrameWnd.h>
#include <Part.h>

void CLumoraView::Register3DCommands()
{
    Register3DShapeCommands();
    OnCommand(ID_VIEW_ATTACH_3D, [this] { OnAttach3DObjects(); });
    OnUpdateCommand(ID_VIEW_ATTACH_3D, [this](CCmdUI& ui) {
        // With no surface there is nothing to attach to: off rather than doing nothing.
        OnUpdateDisableIn3D(ui, [this](CCmdUI& u) {
            CLumoraDoc* doc = GetDocument();
            u.Enable(doc && GetApp().m_userLevel != 0 && doc->GetSelectedCount() != 0 &&
                     !doc->GetPart().IsEmpty());
        });
    });
    // Sculpt keeps the main frame's rule (it shows the frame's window) outside 3-D mode.
    OnUpdateCommand(ID_ARRANGE_SCULPT, [this](CCmdUI& ui) {
        OnUpdateDisableIn3D(ui, [](CCmdUI& u) {
            if (CMDIFrameWnd* frame = GetApp().GetMainWnd())
                frame->OnUpdateCmdMsg(u);
        });
    });
}

void CLumoraView::OnUpdateDisableIn3D(CCmdUI& ui, const std::function<void(CCmdUI&)>& fallback)
{
    if (m_b3DMode) {
        ui.Enable(false);
        ui.SetCheck(false);
        return;
    }
    fallback(ui);
}

void CLumoraView::OnAttach3DObjects()
{
    if (CLumoraDoc* doc = GetDocument(); doc && !m_b3DMode)
        doc->Attach3DObjects();
}
