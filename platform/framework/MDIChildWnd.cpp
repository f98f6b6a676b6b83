/*
 * Ties a document window's life to its document. SetView joins window, view and document; a close
 * request ends in DestroyFrame when there is no document or it has other views, and otherwise in
 * the document's own save question and close.
 */
#include "MDIChildWnd.h"

#include "Document.h"
#include "View.h"

#include <QCloseEvent>
#include <QMdiArea>

CMDIChildWnd::CMDIChildWnd()
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void CMDIChildWnd::SetView(CView* view, CDocument* document)
{
    m_view = view;
    setWidget(view);
    if (document)
        document->AddView(view);
}

CDocument* CMDIChildWnd::GetActiveDocument() const
{
    return m_view ? m_view->GetDocument() : nullptr;
}

void CMDIChildWnd::ActivateFrame()
{
    show();
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
}

void CMDIChildWnd::DestroyFrame()
{
    if (m_view && m_view->GetDocument())
        m_view->GetDocument()->RemoveView(m_view);
    hide();
    // Deletion waits for the event loop because closeEvent of this very window may be the caller.
    deleteLater();
}

void CMDIChildWnd::closeEvent(QCloseEvent* event)
{
    // The window goes away through the document (or DestroyFrame), never by itself.
    event->ignore();
    CDocument* doc = GetActiveDocument();
    if (!doc) {
        DestroyFrame();
        return;
    }
    if (doc->GetViews().size() > 1) {
        DestroyFrame();
        return;
    }
    if (doc->SaveModified())
        doc->OnCloseDocument();
}
