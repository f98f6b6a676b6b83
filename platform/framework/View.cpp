/*
 * Connects Qt's paint events to the overridable OnDraw() and turns document updates into repaint
 * requests. The view does not own its document; it only takes itself off it when destroyed.
 */
#include "View.h"

#include "Document.h"
#include "MDIChildWnd.h"

#include <QPainter>

CView::CView()
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

CView::~CView()
{
    if (m_document)
        m_document->RemoveView(this);
}

CMDIChildWnd* CView::GetParentFrame() const
{
    // Other widgets may lie between the view and its frame, so the whole parent chain is searched.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* f = dynamic_cast<CMDIChildWnd*>(w))
            return f;
    return nullptr;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, long, const void*)
{
    update();
}

void CView::OnDraw(QPainter&) {}

void CView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    OnDraw(painter);
}
