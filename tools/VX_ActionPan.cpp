#include "VX_ActionPan.h"

#include "ToolRequest.h"

#include <document/LumoraDoc.h>
#include <frame/MainFrame.h>
#include <resources/Cursors.h>
#include <view/LumoraView.h>

VX_ActionPan::VX_ActionPan(CLumoraDoc* doc, CLumoraView* view) : VX_ActionDrawEdit(doc, view, ToolId::Pan) {}

VX_ActionPan::~VX_ActionPan()
{
    ReleaseCapture();
}

void VX_ActionPan::SetTemporary()
{
    m_Temporary = 1;
    if (CLumoraDoc* doc = GetDocument()) {
        m_SavedCurKind = doc->GetCurToolKind();
        m_SavedPrevKind = doc->GetPrevToolKind();
        m_SavedCommandKind = doc->GetActiveCommandKind();
    }
}

void VX_ActionPan::SetToolCursor() const
{
    SetViewCursor(LoadProgramCursor(IDC_CURSOR_PAN));
}

void VX_ActionPan::ReleaseCapture()
{
    if (m_Grabbed && GetView())
        GetView()->releaseMouse();
    m_Grabbed = false;
}

void VX_ActionPan::ToggleGrab(const QPoint& point)
{
    if (m_State == 0) {
        // Between the two clicks the view follows the pointer with no button held, also
        // outside the window.
        if (GetView() && GetView()->isVisible() && !m_Temporary) {
            GetView()->grabMouse();
            m_Grabbed = true;
        }
        m_AnchorX = point.x();
        m_AnchorY = point.y();
        m_State = 1;
    } else {
        m_State = 0;
        ReleaseCapture();
    }
}

void VX_ActionPan::OnLButtonDown(unsigned /*flags*/, const QPoint& point)
{
    SetToolCursor();
    if (!m_Temporary)
        ToggleGrab(point);
}

void VX_ActionPan::OnLButtonUp(unsigned /*flags*/, const QPoint& /*point*/)
{
    SetToolCursor(); // the release never stops a pan
}

void VX_ActionPan::OnRButtonDown(unsigned /*flags*/, const QPoint& /*point*/)
{
    if (m_Temporary)
        return; // the tool below gets the mouse back on the middle release
    SetToolCursor();
    ReleaseCapture();
    ToolRequest r;
    r.toolId = ToolId::Select;
    if (GetView())
        GetView()->SetTool(&r, true); // deletes this tool
}

void VX_ActionPan::OnMouseMove(unsigned /*flags*/, const QPoint& point)
{
    SetToolCursor();
    CLumoraView* view = GetView();
    if (view && m_State == 1) {
        m_dx = point.x() - m_AnchorX;
        m_dy = point.y() - m_AnchorY;
        m_AnchorX = point.x();
        m_AnchorY = point.y();
        if (m_dx != 0 || m_dy != 0) {
            view->GetZoom().MovePanel(m_dx, m_dy);
            view->RedrawView();
        }
    }
    ShowSelectionInfo();
}

void VX_ActionPan::OnMButtonDown(unsigned /*flags*/, const QPoint& point)
{
    if (!m_Temporary)
        return;
    SetToolCursor();
    ToggleGrab(point);
}

void VX_ActionPan::OnMButtonUp(unsigned /*flags*/, const QPoint& /*point*/)
{
    if (!m_Temporary)
        return;
    CLumoraDoc* doc = GetDocument();
    CLumoraView* view = GetView();
    if (!doc || doc->GetCurrentAction() != this)
        return;
    ReleaseCapture();
    const int cur = m_SavedCurKind, prev = m_SavedPrevKind, command = m_SavedCommandKind;
    doc->PopAction(); // deletes this tool
    doc->SetCurToolKind(cur);
    doc->SetPrevToolKind(prev);
    doc->SetActiveCommandKind(command);
    if (view) {
        // The re-render draws the tool below with its feedback from its own state.
        view->unsetCursor();
        view->RedrawView();
    }
}

void VX_ActionPan::OnKeyDown(unsigned key, unsigned repeat, unsigned flags)
{
    if (m_Temporary)
        return; // Space would replace the whole stack mid-gesture
    VX_ActionDrawEdit::OnKeyDown(key, repeat, flags);
}
