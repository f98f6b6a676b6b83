// The node commands of the editor view: the node-edit bar's twelve buttons act on the node
// editor when it is current; otherwise they are greyed, and always in 3-D mode.
#include <view/LumoraView.h>

#include <document/LumoraDoc.h>
#include <resources/FrameIds.h>
#include <tools/ToolRequest.h>
#include <tools/VX_ActionEditNode.h>

#include <CmdUI.h>

VX_ActionEditNode* CLumoraView::CurrentNodeEditor() const
{
    CLumoraDoc* doc = GetDocument();
    VX_Action* tool = doc ? doc->GetCurrentAction() : nullptr;
    return tool && tool->GetToolId() == ToolId::EditNode ? dynamic_cast<VX_ActionEditNode*>(tool) : nullptr;
}

void CLumoraView::RegisterNodeCommands()
{
    const unsigned commands[] = {ID_NODE_ADD,       ID_NODE_DELETE,   ID_NODE_CONNECT, ID_NODE_SPLIT,
                                 ID_NODE_TO_LINE,   ID_NODE_TO_CURVE, ID_NODE_CUSP,    ID_NODE_SMOOTH,
                                 ID_NODE_SYMMETRIC, ID_NODE_REVERSE,  ID_NODE_CLOSE,   ID_NODE_ALIGN};
    for (unsigned id : commands) {
        OnCommand(id, [this, id] {
            if (VX_ActionEditNode* editor = CurrentNodeEditor())
                editor->RunCommand(id); // may end the editor
        });
        OnUpdateCommand(id, [this, id](CCmdUI& ui) {
            const VX_ActionEditNode* editor = CurrentNodeEditor();
            ui.Enable(!m_b3DMode && editor && editor->IsCommandEnabled(id));
        });
    }
}
