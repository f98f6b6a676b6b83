// The machine commands of the editor view: the Run menu's laser-on, the homing bar, the
// Settings and Special windows (after a confirmed window the board and the view are brought in
// line), the multi-file queue and the Automation menu's command objects.
#include "MachineCommandRules.h"

#include <document/DocumentIds.h>
#include <document/LumoraDoc.h>
#include <document/VX_Action.h>
#include <engine/MarkEngine.h>
#include <frame/AppServices.h>
#include <frame/Globals.h>
#include <frame/MainFrame.h>
#include <marking/AutoCommandDlgs.h>
#include <resources/FrameIds.h>
#include <resources/Resource.h>
#include <tools/ToolRequest.h>
#include <view/LumoraView.h>
#include <view/dialogs/ModalRun.h>

#include <CmdUI.h>

namespace {

MachineCommandState StateOf(const CLumoraView& view)
{
    MachineCommandState s;
    s.hasDoc = view.GetDocument() != nullptr;
    s.connected = GetApp().m_boardConnected != 0;
    s.level = GetApp().m_userLevel;
    if (CMarkEngine* engine = GetMarkEngine()) {
        s.previewing = engine->IsPreviewing();
        s.marking = engine->IsMarking();
    }
    return s;
}

} // namespace

void CLumoraView::RegisterMachineCommands()
{
    for (unsigned id = ID_AUTO_DELAY; id <= ID_AUTO_Z_AXIS; ++id)
        OnCommand(id, [this, id] { OnAutoCommand(id); });
    for (unsigned id : MachineCommandIds())
        OnUpdateCommand(id, [this, id](CCmdUI& ui) { ui.Enable(MachineCommandEnabled(id, StateOf(*this))); });
}

void CLumoraView::OnAutoCommand(unsigned commandId)
{
    if (commandId < ID_AUTO_DELAY || commandId > ID_AUTO_Z_AXIS)
        return;
    CLumoraDoc* doc = GetActiveDoc();
    if (!doc)
        return;
    // Space in the Select tool repeats the command.
    doc->SetPrevToolKind(ToolId::FirstAutomation + static_cast<int>(commandId - ID_AUTO_DELAY));
    std::unique_ptr<CCommandDlg> dlg = CCommandDlg::Create(commandId, this);
    if (!ModalRun::Run(*dlg))
        return;
    std::unique_ptr<VX_Entity> entity = dlg->MakeEntity();
    if (!entity)
        return;
    // The new object stands alone in the selection, also when Space ended the tools first.
    if (VX_Action* tool = doc->GetCurrentAction(); tool && tool->HasSelection())
        tool->ClearSelection();
    else if (doc->GetSelectedCount() != 0)
        doc->ClearSelection();
    doc->RegisterNewEntity(entity.release(), HINT_DOCUMENT_CHANGED);
    doc->SetEditState(0);
}
