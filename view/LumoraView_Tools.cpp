// Choosing tools and the Draw commands: which tool is current, and how tools replace one
// another; the tools themselves come from the tool table by id. A tool chosen by command (replace) ends and
// deletes every tool of the stack, so no sequence of commands and gestures can grow the stack; a gesture tool
// is pushed over the current tool, and a full stack refuses it (the document deletes it unstarted).
#include "LumoraView.h"

#include <document/LumoraDoc.h>
#include <frame/AppServices.h>
#include <frame/MainFrame.h>
#include <frame/UserLevelDlg.h>
#include <resources/Resource.h>
#include <tools/ToolRequest.h>
#include <tools/ToolTable.h>
#include <tools/VX_ActionEditShape.h>

#include <CmdUI.h>
#include <LanguageText.h>
#include <MessageBox.h>

namespace {

/// Pushes the tool; the tool when it became current, null when the full stack refused it
/// (the document has then deleted it).
VX_Action* Push(CLumoraDoc* doc, std::unique_ptr<VX_Action> tool)
{
    VX_Action* raw = tool.release(); // the stack owns its tools
    doc->PushAction(raw);
    return doc->GetCurrentAction() == raw ? raw : nullptr;
}

std::unique_ptr<VX_Action> CreateTool(int toolId, CLumoraDoc* doc, CLumoraView* view)
{
    return FindToolRow(toolId)->create(doc, view);
}

} // namespace

void CLumoraView::EndAllTools()
{
    CLumoraDoc* doc = GetDocument();
    while (doc && doc->GetCurrentAction()) {
        doc->GetCurrentAction()->End();
        doc->PopAction();
    }
}

void CLumoraView::SetTool(const ToolRequest* request, bool replace)
{
    CLumoraDoc* doc = GetDocument();
    if (!doc || !request)
        return;
    const int id = request->toolId;
    if (replace) {
        EndAllTools();
        doc->SetActiveCommandKind(id);
    }
    if (id == ToolId::NodeEdit) {
        StartNodeEditing(this, request->target);
        return;
    }
    // Move and Rotate start only from a drag record; every id without a tool of its own gives
    // the Select tool, not started.
    const ToolRow* row = FindToolRow(id);
    if (!row || row->beginDrag || row->gestureOnly) {
        Push(doc, CreateTool(ToolId::Select, doc, this));
        return;
    }
    VX_Action* tool = Push(doc, row->create(doc, this));
    if (tool && row->begin)
        row->begin(tool, request);
    if (!doc->GetCurrentAction()) // a tool that refused its record popped an emptied stack
        Push(doc, CreateTool(ToolId::Select, doc, this));
}

void CLumoraView::SetTool(const DragRequest* request, bool replace)
{
    CLumoraDoc* doc = GetDocument();
    if (!doc || !request)
        return;
    if (replace) {
        EndAllTools();
        doc->SetActiveCommandKind(request->toolId);
    }
    const ToolRow* row = FindToolRow(request->toolId);
    if (!row || !row->beginDrag) {
        Push(doc, CreateTool(ToolId::Select, doc, this));
        return;
    }
    if (VX_Action* tool = Push(doc, row->create(doc, this)))
        row->beginDrag(tool, request);
}

void CLumoraView::StartDrawTool(std::unique_ptr<VX_Action> tool, unsigned prompt)
{
    CLumoraDoc* doc = GetDocument();
    if (!doc)
        return;
    if (VX_Action* current = doc->GetCurrentAction()) {
        current->End();
        if (current->HasSelection())
            current->ClearSelection();
        doc->PopAction();
    }
    EndAllTools(); // gesture tools below, if any
    doc->SetActiveCommandKind(tool->GetToolId());
    Push(doc, std::move(tool));
    WM_SET_PANE_TEXT(0, GetLanguageText(prompt));
}

void CLumoraView::OnDrawSelect()
{
    CLumoraDoc* doc = GetDocument();
    if (!doc)
        return;
    EndAllTools();
    doc->SetActiveCommandKind(ToolId::Select);
    const int state = doc->GetEditState();
    if (state != 3)
        doc->SetEditState(0);
    Push(doc, CreateTool(ToolId::Select, doc, this));
    // Rotate grips (or none) shown before become scale grips.
    if (state != 3 && state != 0 && doc->GetSelectedCount() != 0)
        RedrawView();
    WM_SET_PANE_TEXT(0, GetLanguageText(IDS_PROMPT_SELECT));
}

void CLumoraView::OnDrawNodeEdit()
{
    CLumoraDoc* doc = GetDocument();
    if (!doc)
        return;
    // The factory ends the current tool and never gives a locked object an editor.
    ToolRequest r;
    r.toolId = ToolId::NodeEdit;
    if (!doc->GetSelectionList().empty() && !doc->GetSelectionList().front()->IsLocked())
        r.target = doc->GetSelectionList().front();
    SetTool(&r, true);
}

void CLumoraView::OnDrawPoint()
{
    StartDrawTool(CreateTool(ToolId::DrawDot, GetDocument(), this), IDS_PROMPT_DRAW_DOT);
}

void CLumoraView::OnDrawRectangle()
{
    StartDrawTool(CreateTool(ToolId::DrawRectangle, GetDocument(), this), IDS_PROMPT_DRAW_RECTANGLE);
}

void CLumoraView::OnDrawEllipse()
{
    StartDrawTool(CreateTool(ToolId::DrawEllipse, GetDocument(), this), IDS_PROMPT_DRAW_ELLIPSE);
}

void CLumoraView::OnDrawLine()
{
    StartDrawTool(CreateTool(ToolId::DrawPolyline, GetDocument(), this), IDS_PROMPT_DRAW_LINE);
    if (CLumoraDoc* doc = GetDocument())
        doc->SetEditState(2); // no grips while drawing
}

void CLumoraView::OnDrawCurve()
{
    StartDrawTool(CreateTool(ToolId::DrawCurve, GetDocument(), this), IDS_PROMPT_DRAW_CURVE);
    if (CLumoraDoc* doc = GetDocument())
        doc->SetEditState(2);
}

void CLumoraView::OnDrawPolygon()
{
    StartDrawTool(CreateTool(ToolId::DrawPolygon, GetDocument(), this), IDS_PROMPT_DRAW_POLYGON);
}

void CLumoraView::OnDrawArc()
{
    StartDrawTool(CreateTool(ToolId::DrawArc, GetDocument(), this), IDS_PROMPT_DRAW_ARC);
}

void CLumoraView::OnDrawText()
{
    StartDrawTool(CreateTool(ToolId::DrawText, GetDocument(), this), IDS_PROMPT_TEXT);
}

void CLumoraView::OnDrawBarcode()
{
    StartDrawTool(CreateTool(ToolId::DrawBarcode, GetDocument(), this), IDS_PROMPT_BARCODE);
}

void CLumoraView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    OnDrawSelect();
}

void CLumoraView::OnSetUserLevel()
{
    auto* main = dynamic_cast<CMainFrame*>(GetApp().GetMainWnd());
    CLumoraDoc* doc = GetDocument();
    if (!main || !doc)
        return;
    CUserLevelDlg dlg(GetApp().m_userLevel, CPasswordStore(), main);
    if (dlg.DoModal() != IDOK)
        return;
    GetApp().m_userLevel = dlg.Level();
    OnDrawSelect();
    main->ShowBarsForUserLevel(GetApp().m_userLevel);
    doc->OnSelectionChanged();
    doc->UpdateBarButtons();
}

void CLumoraView::RegisterToolCommands()
{
    OnCommand(ID_SET_USER_LEVEL, [this] { OnSetUserLevel(); });
    OnCommand(ID_DRAW_SELECT, [this] { OnDrawSelect(); });
    OnUpdateCommand(ID_DRAW_SELECT, [this](CCmdUI& ui) {
        ui.Enable(true);
        CLumoraDoc* doc = GetDocument();
        ui.SetCheck(doc && doc->GetActiveCommandKind() == ToolId::Select);
    });
    // Commands whose tool is not built yet (no row in the tool table) stay disabled.
    const struct
    {
        unsigned command;
        int tool;
        void (CLumoraView::*handler)();
    } draws[] = {
        {ID_DRAW_NODE_EDIT, ToolId::NodeEdit, &CLumoraView::OnDrawNodeEdit},
        {ID_DRAW_POINT, ToolId::DrawDot, &CLumoraView::OnDrawPoint},
        {ID_DRAW_LINE, ToolId::DrawPolyline, &CLumoraView::OnDrawLine},
        {ID_DRAW_CURVE, ToolId::DrawCurve, &CLumoraView::OnDrawCurve},
        {ID_DRAW_ELLIPSE, ToolId::DrawEllipse, &CLumoraView::OnDrawEllipse},
        {ID_DRAW_ARC, ToolId::DrawArc, &CLumoraView::OnDrawArc},
        {ID_DRAW_RECTANGLE, ToolId::DrawRectangle, &CLumoraView::OnDrawRectangle},
        {ID_DRAW_POLYGON, ToolId::DrawPolygon, &CLumoraView::OnDrawPolygon},
        {ID_DRAW_TEXT, ToolId::DrawText, &CLumoraView::OnDrawText},
        {ID_DRAW_BARCODE, ToolId::DrawBarcode, &CLumoraView::OnDrawBarcode},
    };
    for (const auto& d : draws) {
        const bool built = d.handler && (d.tool == ToolId::NodeEdit || FindToolRow(d.tool));
        if (built)
            OnCommand(d.command, [this, h = d.handler] { (this->*h)(); });
        // Drawing needs edit rights and the XY projection; never in 3-D mode.
        OnUpdateCommand(d.command, [this, tool = d.tool, built](CCmdUI& ui) {
            CLumoraDoc* doc = GetDocument();
            const bool on =
                built && !m_b3DMode && doc && GetApp().m_userLevel != 0 && m_Zoom.GetViewMode() == 0;
            ui.Enable(on);
            ui.SetCheck(doc && doc->GetActiveCommandKind() == tool);
        });
    }
    const struct
    {
        unsigned command;
        int tool;
    } navigation[] = {
        {ID_VIEW_PAN, ToolId::Pan},
        {ID_VIEW_ZOOM_IN, ToolId::ZoomIn},
        {ID_VIEW_ZOOM_OUT, ToolId::ZoomOut},
    };
    for (const auto& n : navigation) {
        const bool built = FindToolRow(n.tool) != nullptr;
        if (built)
            OnCommand(n.command, [this, tool = n.tool] {
                ToolRequest r;
                r.toolId = tool;
                SetTool(&r, true);
            });
        OnUpdateCommand(n.command, [this, tool = n.tool, built](CCmdUI& ui) {
            CLumoraDoc* doc = GetDocument();
            ui.Enable(built && !m_b3DMode && doc);
            ui.SetCheck(doc && doc->GetActiveCommandKind() == tool);
        });
    }
}
