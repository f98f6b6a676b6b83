// Commands that change what is seen, not the job: the pan and zoom tools, show all, the work
// area, the display and snap switches, the display unit and the projection plane.
#include "LumoraView.h"

#include <algorithm>
#include <document/LumoraDoc.h>
#include <frame/AppServices.h>
#include <frame/MainFrame.h>
#include <frame/PropertyBarDlg.h>
#include <frame/transform/TransformDlg.h>
#include <resources/FrameIds.h>
#include <resources/Resource.h>
#include <tools/ToolRequest.h>
#include <tools/ToolTable.h>

#include <CmdUI.h>
#include <DisplayUnit.h>
#include <VX_LayerManager.h>

#include <QPainter>

#include <algorithm>

// Binds each command id to a handler and, for most of them, an updater that sets the enabled and
// checked state of its menu item. The pan and zoom tools go through StartViewTool, which swaps the
// action on top of the document's tool stack. The switches flip integer members that the drawing
// code and the tools read. The plane commands change the view mode held in m_Zoom, and the unit
// commands refresh the dialogs, the rulers and the property panel. Handlers that change the
// picture end in a full redraw, except the unit ones, which repaint just the rulers.
void CLumoraView::RegisterNavigationCommands()
{
    const struct
    {
        unsigned command;
        int tool;
        void (CLumoraView::*handler)();
    } tools[] = {
        {ID_VIEW_PAN, ToolId::Pan, &CLumoraView::OnViewPan},
        {ID_VIEW_ZOOM_IN, ToolId::ZoomIn, &CLumoraView::OnViewZoomIn},
        {ID_VIEW_ZOOM_OUT, ToolId::ZoomOut, &CLumoraView::OnViewZoomOut},
    };
    for (const auto& t : tools) {
        // The member pointer is copied into the lambda because the table is local and is gone when
        // the command arrives; a captured reference to t would dangle.
        OnCommand(t.command, [this, h = t.handler] { (this->*h)(); });
        OnUpdateCommand(t.command, [this, tool = t.tool](CCmdUI& ui) {
            CLumoraDoc* doc = GetDocument();
            ui.Enable(!m_b3DMode);
            ui.SetCheck(!m_b3DMode && doc && doc->GetActiveCommandKind() == tool);
        });
    }
    OnCommand(ID_VIEW_SHOW_ALL, [this] { OnViewShowAll(); });
    OnCommand(ID_VIEW_WORK_AREA, [this] { ZoomToWorkArea(); });

    const struct
    {
        unsigned command;
        // A pointer to member lets the updater read the flag's value at the time of the update,
        // not the one it had at registration.
        int CLumoraView::*flag;
        void (CLumoraView::*handler)();
    } switches[] = {
        {ID_VIEW_GRID, &CLumoraView::m_bShowGrid, &CLumoraView::OnViewGrid},
        {ID_VIEW_GUIDE_LINES, &CLumoraView::m_bShowGuideLines, &CLumoraView::OnViewGuideLines},
        {ID_VIEW_SNAP_GRID, &CLumoraView::m_bSnapGrid, &CLumoraView::OnViewSnapGrid},
        {ID_VIEW_SNAP_GUIDES, &CLumoraView::m_bSnapGuideLines, &CLumoraView::OnViewSnapGuides},
        {ID_VIEW_SNAP_OBJECTS, &CLumoraView::m_bSnapObjects, &CLumoraView::OnViewSnapObjects},
        {ID_VIEW_RULER, &CLumoraView::m_bShowRuler, &CLumoraView::OnViewRuler},
    };
    for (const auto& s : switches) {
        OnCommand(s.command, [this, h = s.handler] { (this->*h)(); });
        OnUpdateCommand(s.command, [this, flag = s.flag](CCmdUI& ui) {
            ui.Enable(true);
            ui.SetCheck(this->*flag != 0);
        });
    }

    OnCommand(ID_UNIT_MM, [this] { OnUnitMm(); });
    OnCommand(ID_UNIT_INCH, [this] { OnUnitInch(); });
    OnUpdateCommand(ID_UNIT_MM, [](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(GetUnit() == UNIT_MM);
    });
    OnUpdateCommand(ID_UNIT_INCH, [](CCmdUI& ui) {
        ui.Enable(true);
        // Compared with UNIT_MM rather than UNIT_INCH, so exactly one of the two items is checked.
        // DrawRulers splits the units by the same test.
        ui.SetCheck(GetUnit() != UNIT_MM);
    });

    const struct
    {
        unsigned command;
        // These numbers are compared with m_Zoom.GetViewMode(), so they must match what the three
        // plane handlers pass to SetPlane.
        int mode;
        void (CLumoraView::*handler)();
    } planes[] = {
        {ID_VIEW_PLANE_XY, 0, &CLumoraView::OnViewPlaneXY},
        {ID_VIEW_PLANE_XZ, 1, &CLumoraView::OnViewPlaneXZ},
        {ID_VIEW_PLANE_YZ, 2, &CLumoraView::OnViewPlaneYZ},
    };
    for (const auto& p : planes) {
        OnCommand(p.command, [this, h = p.handler] { (this->*h)(); });
        OnUpdateCommand(p.command, [this, mode = p.mode](CCmdUI& ui) {
            ui.Enable(!m_b3DMode);
            ui.SetCheck(!m_b3DMode && m_Zoom.GetViewMode() == mode);
        });
    }
}

// Replaces the top action of the stack and leaves those below it in place, whereas SetTool with
// replace ends them all.
void CLumoraView::StartViewTool(int toolId)
{
    CLumoraDoc* doc = GetDocument();
    if (!doc || m_b3DMode)
        return;
    // The tool in use is ended, so it leaves no grips or bars behind.
    if (VX_Action* current = doc->GetCurrentAction()) {
        // End has to run while the action is still current; after the pop the pointer must not be
        // used.
        current->End();
        doc->PopAction();
    }
    doc->SetActiveCommandKind(toolId);
    if (const ToolRow* row = FindToolRow(toolId))
        doc->PushAction(row->create(doc, this).release()); // the stack owns its tools
    ShowSelectionInfo();
}

void CLumoraView::OnViewPan()
{
    if (!GetApp().GetMainWnd())
        return;
    StartViewTool(ToolId::Pan);
}

void CLumoraView::OnViewZoomIn()
{
    StartViewTool(ToolId::ZoomIn);
}

void CLumoraView::OnViewZoomOut()
{
    StartViewTool(ToolId::ZoomOut);
}

// Takes a job rectangle already projected to the view's plane and returns the world rectangle for
// the whole client. For a client of 868 by 668 with rulers, left is 44 and the free part 800 by
// 600. A job from (0, 0) to (100, 50) gets scale 8 and the result x -5.5 to 103, y -15.5 to 68, so
// the job starts at pixel 44 and ends at 844, 24 short of the edge.
VX_Rect CLumoraView::ShowAllRect(const VX_Rect& job) const
{
    // The job goes into the part of the client the rulers leave, with a margin on every side:
    // fitted to the whole client, the rulers cover its top and left edges.
    constexpr int kRulerBand = 20, kMargin = 24;
    const QRect c = ClientRect();
    const int left = (m_bShowRuler ? kRulerBand : 0) + kMargin;
    const int top = left;
    const int freeW = c.width() - left - kMargin, freeH = c.height() - top - kMargin;
    if (freeW <= 0 || freeH <= 0 || c.width() <= 0 || c.height() <= 0)
        return job;
    const double w = job.Width(), h = job.Height();
    if (w <= 0.0 && h <= 0.0)
        return job;
    // A job with no height, such as a horizontal line, is fitted by its width alone, and the
    // reverse, which avoids dividing by zero. A single point was returned unchanged above.
    const double scale = w <= 0.0 ? freeH / h : h <= 0.0 ? freeW / w : std::min(freeW / w, freeH / h);
    // The rectangle the whole client shows at that scale, its centre moved so that the free
    // part's centre falls on the job's.
    const double shiftX = (left - kMargin) * 0.5 / scale, shiftY = (top - kMargin) * 0.5 / scale;
    // World y grows upwards and client y downwards, so the same offset is subtracted in x and
    // added in y.
    const double cx = (job.xmin + job.xmax) * 0.5 - shiftX, cy = (job.ymin + job.ymax) * 0.5 + shiftY;
    const double halfW = c.width() * 0.5 / scale, halfH = c.height() * 0.5 / scale;
    return VX_Rect(cx - halfW, cx + halfW, cy - halfH, cy + halfH);
}

void CLumoraView::OnViewShowAll()
{
    CLumoraDoc* doc = GetDocument();
    if (m_b3DMode || !doc || doc->GetEntityList().empty())
        return;
    VX_Rect all;
    all.InitVX_Rect();
    for (const VX_Entity* e : doc->GetEntityList()) {
        if (!e)
            continue;
        VX_Rect box;
        e->GetBox(box);
        if (box.IsValidVX_Rect())
            all.UnionVX_Rect(box);
    }
    if (!all.IsValidVX_Rect())
        return; // only automation objects, which have no place
    double h0, h1, v0, v1;
    // The boxes are united in space first and projected once, so one loop serves all three planes.
    all.GetPlaneRange(m_Zoom.GetViewMode(), h0, h1, v0, v1);
    const int result = m_Zoom.ZoomToVX_Rect(ShowAllRect(VX_Rect(h0, h1, v0, v1)));
    RedrawView();
    ShowZoomLimit(result);
    ShowSelectionInfo();
}

namespace {

// Any nonzero value counts as on: 5 becomes 0, and 0 becomes 1.
void Flip(int& flag)
{
    flag = flag ? 0 : 1;
}

} // namespace

void CLumoraView::OnViewGrid()
{
    Flip(m_bShowGrid);
    // RedrawView renders the 2-D buffer without looking at the mode, so the choice has to be made
    // here.
    m_b3DMode ? Render3D() : RedrawView();
}

void CLumoraView::OnViewGuideLines()
{
    Flip(m_bShowGuideLines);
    m_b3DMode ? Render3D() : RedrawView();
}

void CLumoraView::OnViewRuler()
{
    Flip(m_bShowRuler);
    if (!m_b3DMode)
        RedrawView();
}

// The snap switches change nothing on screen; the tools read them.
void CLumoraView::OnViewSnapGrid()
{
    Flip(m_bSnapGrid);
}

void CLumoraView::OnViewSnapGuides()
{
    Flip(m_bSnapGuideLines);
}

void CLumoraView::OnViewSnapObjects()
{
    Flip(m_bSnapObjects);
}

void CLumoraView::OnUnitMm()
{
    SetUnitCommand(UNIT_MM);
}

void CLumoraView::OnUnitInch()
{
    SetUnitCommand(UNIT_INCH);
}

// Repaints the opaque ruler bands over the old labels and leaves the rest of the scene alone. In
// 3-D mode, or without a buffer, BeginBuffer gives null and nothing is done.
void CLumoraView::RedrawRulers()
{
    if (QPainter* dc = BeginBuffer()) {
        DrawRulers(*dc);
        DrawCrossHair(dc); // the rulers were drawn over the old marks
        EndBuffer();
    }
}

void CLumoraView::SetUnitCommand(int unit)
{
    // The unit is set first because the steps below, the ruler labels among them, read it back.
    SetUnit(unit);
    auto* main = dynamic_cast<CMainFrame*>(GetApp().GetMainWnd());
    if (main)
        main->ApplyUnitToDialogs();
    RedrawRulers();
    CLumoraDoc* doc = GetDocument();
    CPropertyBarDlg* panel = main ? main->GetPropertyBarDlg() : nullptr;
    if (!doc || !panel)
        return;
    const VX_EntityList& selection = doc->GetSelectionList();
    // Starts false for an empty selection, which would otherwise pass as all automation; a null
    // entry also makes it false.
    bool allAutomation = !selection.empty();
    for (const VX_Entity* e : selection)
        allAutomation = allAutomation && e && e->IsAutomation();
    const bool readOnly = doc->GetEditState() == 3 || GetApp().m_userLevel == 0;
    panel->RefreshProperties(!selection.empty(), doc->GetPropertyBarType(),
                             doc->GetLayerManager().GetCurrentLayer(), readOnly, allAutomation,
                             doc->GetTextAlign());
}

// Leaving plane 0 puts the Select tool in place of any other, as the Draw commands are enabled in
// plane 0 only. Returning to plane 0 keeps the current tool.
void CLumoraView::SetPlane(int mode)
{
    CLumoraDoc* doc = GetDocument();
    if (mode != 0 && doc)
        if (VX_Action* current = doc->GetCurrentAction(); current && current->GetToolId() != ToolId::Select) {
            ToolRequest r;
            r.toolId = ToolId::Select;
            // Done before the view mode changes, so the old tool's End still runs under the plane
            // it worked in.
            SetTool(&r, true);
        }
    m_Zoom.SetViewMode(mode);
    if (auto* main = dynamic_cast<CMainFrame*>(GetApp().GetMainWnd()))
        if (CTransformDlg* transform = main->GetTransformDlg())
            transform->ArrangeRowsForPlane(mode);
    RedrawView();
}

void CLumoraView::OnViewPlaneXY()
{
    SetPlane(0);
}

void CLumoraView::OnViewPlaneXZ()
{
    SetPlane(1);
}

void CLumoraView::OnViewPlaneYZ()
{
    SetPlane(2);
}
