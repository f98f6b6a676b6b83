// Input routing: in 2-D mode every mouse and key event goes to the document's current tool
// when that tool belongs to this view; the wheel zooms about the pointer and never reaches a
// tool; a press in a ruler band first pushes a guide-line tool. 3-D mode forwards the pointer
// to the renderer (LumoraView_3D.cpp), and without one does nothing with it; Tab and Escape
// move the surfaces' highlight.
#include "LumoraView.h"

#include "ViewInput.h"

#include <document/LumoraDoc.h>
#include <document/VX_Action.h>
#include <frame/AppServices.h>
#include <frame/MainFrame.h>
#include <tools/ToolRequest.h>
#include <tools/ToolTable.h>
#include <tools/VX_ActionPan.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

QPoint ClientPoint(const QMouseEvent* e)
{
    return e->position().toPoint();
}

unsigned Flags(const QMouseEvent* e)
{
    return MouseKeyFlags(e->buttons(), e->modifiers());
}

} // namespace

VX_Action* CLumoraView::RoutedTool() const
{
    CLumoraDoc* doc = GetDocument();
    VX_Action* tool = doc ? doc->GetCurrentAction() : nullptr;
    return tool && tool->GetView() == this ? tool : nullptr;
}

int CLumoraView::RulerBandAt(const QPoint& p) const
{
    const QRect c = ClientRect();
    if (p.x() > c.left() + 15 && p.x() < c.right() && p.y() > c.top() && p.y() < c.top() + 17)
        return 1;
    if (p.x() > c.left() && p.x() < c.left() + 15 && p.y() > c.top() && p.y() < c.bottom() + 2)
        return 2;
    return 0;
}

void CLumoraView::SetPointerStatus() const
{
    const double x = m_PointerPoint.x, y = m_PointerPoint.y;
    double a = x, b = y, c = 0.0;
    switch (m_Zoom.GetViewMode()) {
    case 1:
        a = x;
        b = 0.0;
        c = y;
        break;
    case 2:
        a = 0.0;
        b = x;
        c = y;
        break;
    default:
        break;
    }
    WM_SET_PANE_TEXT(1, QString::asprintf("X:%.4f,Y:%.4f,Z:%.4f", a, b, c));
}

void CLumoraView::OnMouseMove(unsigned flags, const QPoint& point)
{
    if (m_b3DMode) {
        On3DMouseMove(flags, point);
        return;
    }
    if (!GetDocument())
        return;
    if (m_bShowRuler)
        if (QPainter* dc = BeginBuffer()) {
            DrawCrossHair(dc); // erase at the old place
            EndBuffer();
        }
    m_PointerPoint = m_Zoom.LPtoWP(point);
    if (m_bShowRuler)
        if (QPainter* dc = BeginBuffer()) {
            DrawCrossHair(dc);
            EndBuffer();
        }
    SetPointerStatus();
    if (VX_Action* tool = RoutedTool())
        tool->OnMouseMove(flags, point);
}

void CLumoraView::OnLButtonDown(unsigned flags, const QPoint& point)
{
    if (m_b3DMode)
        return;
    CLumoraDoc* doc = GetDocument();
    if (doc && m_bShowRuler && RulerBandAt(point) != 0)
        if (const ToolRow* row = FindToolRow(ToolId::AddGuideLine))
            doc->PushAction(row->create(doc, this).release()); // the stack owns its tools
    if (VX_Action* tool = RoutedTool())
        tool->OnLButtonDown(flags, point);
}

void CLumoraView::OnMButtonDown(unsigned flags, const QPoint& point)
{
    // A temporary pan over the current tool, which is neither ended nor replaced: the release
    // pops the pan and the tool carries on. Ignored during another button's gesture, over a
    // pan that already runs and on a full stack.
    CLumoraDoc* doc = GetDocument();
    if (m_b3DMode || !doc || !GetApp().GetMainWnd())
        return;
    if (flags & (MK_LBUTTON | MK_RBUTTON))
        return;
    if (auto* running = dynamic_cast<VX_ActionPan*>(doc->GetCurrentAction());
        running && running->IsTemporary())
        return;
    auto pan = std::make_unique<VX_ActionPan>(doc, this);
    pan->SetTemporary();
    VX_ActionPan* raw = pan.release(); // the stack owns its tools
    doc->PushAction(raw);
    if (doc->GetCurrentAction() != raw)
        return; // the full stack refused (and deleted) it
    doc->SetActiveCommandKind(ToolId::Pan);
    ShowSelectionInfo();
    raw->OnMButtonDown(flags, point);
}

void CLumoraView::OnKeyDown(unsigned key, unsigned repeat, unsigned flags)
{
    if (key >= VK_LEFT && key <= VK_DOWN)
        return; // the frame's hot keys nudge the selection
    if (m_b3DMode && key == VK_TAB) {
        CycleHighlight3D((flags & MK_SHIFT) != 0);
        return;
    }
    if (m_b3DMode && key == VK_ESCAPE) {
        ClearFirstHighlight3D();
        return;
    }
    if (VX_Action* tool = RoutedTool())
        tool->OnKeyDown(key, repeat, flags);
}

void CLumoraView::OnKeyUp(unsigned key, unsigned repeat, unsigned flags)
{
    if (key >= VK_LEFT && key <= VK_DOWN)
        return;
    if (m_b3DMode && (key == VK_TAB || key == VK_ESCAPE))
        return;
    if (VX_Action* tool = RoutedTool())
        tool->OnKeyUp(key, repeat, flags);
}

void CLumoraView::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(Flags(event), ClientPoint(event));
    CView::mouseMoveEvent(event);
}

void CLumoraView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const unsigned flags = Flags(event);
    const QPoint p = ClientPoint(event);
    if (m_b3DMode) {
        On3DButtonDown(event->button(), flags, p);
        CView::mousePressEvent(event);
        return;
    }
    switch (event->button()) {
    case Qt::LeftButton:
        OnLButtonDown(flags, p);
        break;
    case Qt::RightButton:
        if (VX_Action* tool = m_b3DMode ? nullptr : RoutedTool())
            tool->OnRButtonDown(flags, p);
        break;
    case Qt::MiddleButton:
        OnMButtonDown(flags, p);
        break;
    default:
        break;
    }
    CView::mousePressEvent(event);
}

void CLumoraView::mouseReleaseEvent(QMouseEvent* event)
{
    const unsigned flags = Flags(event);
    const QPoint p = ClientPoint(event);
    if (m_b3DMode)
        On3DButtonUp(event->button(), flags, p);
    else if (VX_Action* tool = RoutedTool()) {
        switch (event->button()) {
        case Qt::LeftButton:
            tool->OnLButtonUp(flags, p);
            break;
        case Qt::RightButton:
            tool->OnRButtonUp(flags, p);
            break;
        case Qt::MiddleButton:
            tool->OnMButtonUp(flags, p);
            break;
        default:
            break;
        }
    }
    CView::mouseReleaseEvent(event);
}

void CLumoraView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only the left double click reaches a tool; the right and middle ones do nothing.
    if (m_b3DMode)
        On3DButtonDblClk(event->button(), Flags(event), ClientPoint(event));
    else if (event->button() == Qt::LeftButton)
        if (VX_Action* tool = m_b3DMode ? nullptr : RoutedTool())
            tool->OnLButtonDblClk(Flags(event), ClientPoint(event));
    event->accept(); // the widget default would turn it into a second press
}

void CLumoraView::wheelEvent(QWheelEvent* event)
{
    // The zoom centre is the pointer point of the last mouse move, not the wheel's point.
    const int delta = event->angleDelta().y();
    if (m_b3DMode)
        On3DMouseWheel(MouseKeyFlags(event->buttons(), event->modifiers()), delta,
                       event->position().toPoint());
    else {
        if (delta > 0)
            ZoomInAt();
        else if (delta < 0)
            ZoomOutAt();
    }
    event->accept();
}

void CLumoraView::keyPressEvent(QKeyEvent* event)
{
    const unsigned key = VirtualKeyFromQt(event->key());
    unsigned flags = MouseKeyFlags({}, event->modifiers());
    if (event->key() == Qt::Key_Backtab)
        flags |= MK_SHIFT; // Shift+Tab arrives as its own key
    if (key != 0)
        OnKeyDown(key, 1u, flags);
    if (m_b3DMode && (key == VK_TAB || key == VK_ESCAPE)) {
        event->accept(); // handled here: the parent would move the focus on
        return;
    }
    CView::keyPressEvent(event);
}

void CLumoraView::keyReleaseEvent(QKeyEvent* event)
{
    const unsigned key = VirtualKeyFromQt(event->key());
    if (key != 0)
        OnKeyUp(key, 1u, MouseKeyFlags({}, event->modifiers()));
    CView::keyReleaseEvent(event);
}
