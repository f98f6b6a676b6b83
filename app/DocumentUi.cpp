/*
 * Passes a document's notifications on to the windows that show it and answers the document's
 * questions about the active view and the application. Row notifications go through ListOf, which
 * drops those of a document that is not active. The other handlers look up the main frame, panel
 * or view at the time of the call and skip what is absent. Drawing into the active view takes a
 * pair of calls, BeginActiveViewBuffer and then EndActiveViewBuffer, joined by the view remembered
 * in m_bufferView.
 */
#include "DocumentUi.h"

#include "LumoraApp.h"
#include <frame/Globals.h>

#include <document/LumoraDoc.h>
#include <engine/MarkEngine.h>
#include <frame/MainFrame.h>
#include <frame/ObjectListDlg.h>
#include <frame/PropertyBarDlg.h>
#include <frame/transform/TransformDlg.h>
#include <view/LumoraView.h>

#include <DocTemplate.h>

#include <QRect>

CDocumentUi& CDocumentUi::Instance()
{
    // Built on the first call, so it does not depend on the order in which other files' static
    // objects are set up.
    static CDocumentUi ui;
    return ui;
}

namespace {

/// The object list, when the document is the one it shows.
CObjectListDlg* ListOf(const CLumoraDoc& doc)
{
    // Null has two causes, another document being active or no list dialog, so every caller tests
    // the result.
    return GetActiveDoc() == &doc ? GetObjectListDlg() : nullptr;
}

} // namespace

void CDocumentUi::EntityRowAdded(CLumoraDoc& doc, VX_Entity* entity)
{
    if (CObjectListDlg* list = ListOf(doc))
        list->AddEntityRow(entity);
}

void CDocumentUi::EntityRowInserted(CLumoraDoc& doc, int row, VX_Entity* entity)
{
    if (CObjectListDlg* list = ListOf(doc))
        list->InsertEntityRow(row, entity);
}

void CDocumentUi::EntityRowDeleted(CLumoraDoc& doc, int row)
{
    if (CObjectListDlg* list = ListOf(doc))
        list->DeleteRow(row);
}

void CDocumentUi::EntityRowSelected(CLumoraDoc& doc, int row, bool select)
{
    if (CObjectListDlg* list = ListOf(doc))
        list->SelectRow(row, select);
}

void CDocumentUi::EntityRowsSelected(CLumoraDoc& doc, const std::vector<int>& rows)
{
    if (CObjectListDlg* list = ListOf(doc))
        list->SelectRows(rows);
}

void CDocumentUi::EntityRowRenamed(CLumoraDoc& doc, int row, const QString& name)
{
    if (CObjectListDlg* list = ListOf(doc))
        list->SetRowName(row, name);
}

void CDocumentUi::EntityRowsRebuilt(CLumoraDoc& doc, const VX_EntityList& order)
{
    if (CObjectListDlg* list = ListOf(doc))
        list->RefreshRows(order);
}

void CDocumentUi::DocumentClosing(CLumoraDoc& doc)
{
    auto* main = dynamic_cast<CMainFrame*>(theApp.GetMainWnd());
    // Closing a document in the background leaves the object list and the preview to the active
    // one.
    if (!main || GetActiveDoc() != &doc)
        return;
    main->ClearObjectList();
    StopPreviewIfLastDocument();
    const auto& templates = theApp.GetDocTemplates();
    // The limit is 2 because the closing document is taken to be still listed: a count of 1 is
    // that document alone and shows the empty state, while a count of 2 leaves another one to
    // show.
    if (templates.empty() || templates.front()->GetDocuments().size() < 2)
        main->ShowNoDocument();
    // The panels are brought up to date when the next document's window becomes active; this
    // one must not be taken for it then.
    if (theApp.m_shownDocument == &doc)
        theApp.m_shownDocument = nullptr;
}

void CDocumentUi::SelectionPropertiesChanged(CLumoraDoc& /*doc*/, const DocumentSelectionProperties& sel)
{
    auto* main = dynamic_cast<CMainFrame*>(theApp.GetMainWnd());
    if (CPropertyBarDlg* panel = main ? main->GetPropertyBarDlg() : nullptr)
        panel->RefreshProperties(sel.any, sel.type, sel.pen, sel.readOnly, sel.allAutomation, sel.textAlign);
    // A pen of -1 leaves the pen bar as it is; pen 0 is a real value and is passed on.
    if (sel.pen != -1)
        SyncPenBar(sel.pen);
}

void CDocumentUi::ViewsNeedUpdate(CLumoraDoc& doc, long hint, const void* hintData)
{
    // Goes to the document's own views, whether or not it is the active document.
    doc.UpdateAllViews(nullptr, hint, hintData);
}

void CDocumentUi::JobChanged(CLumoraDoc& doc)
{
    // The preview restarts whichever document changed; only the repaint below depends on the
    // active view showing this one.
    if (CMarkEngine* engine = GetMarkEngine())
        engine->RestartPreview();
    // A selection changed in 3-D mode wrapped the preview anew: the picture shows it.
    if (CLumoraView* view = GetActiveView(); view && view->GetDocument() == &doc)
        view->Invalidate3D();
    ShowSelectionInfo(); // every refresh of the selection ends here
}

void CDocumentUi::SelectionRefreshed(CLumoraDoc& doc)
{
    auto* main = dynamic_cast<CMainFrame*>(theApp.GetMainWnd());
    CTransformDlg* dialog = main ? main->GetTransformDlg() : nullptr;
    // The pages show the active document's selection.
    if (dialog && &doc == GetActiveDoc())
        dialog->UpdateFromSelection();
    // Looser than the test for the dialog: with no active document the buttons still follow the
    // document that calls, but a background document cannot change them.
    if (main && (&doc == GetActiveDoc() || !GetActiveDoc()))
        main->RefreshShapingButtons(&doc);
}

void CDocumentUi::CurrentToolChanged(CLumoraDoc& doc, int toolId)
{
    auto* main = dynamic_cast<CMainFrame*>(theApp.GetMainWnd());
    // The bar follows the active document's tool; a document still being set up has none.
    CLumoraDoc* active = GetActiveDoc();
    // Tool 3 alone shows the bar; any other id hides it.
    if (main && (&doc == active || !active))
        main->ShowNodeEditBar(toolId == 3);
}

bool CDocumentUi::HasActiveView() const
{
    return GetActiveView() != nullptr;
}

bool CDocumentUi::ActiveViewIs3D() const
{
    const CLumoraView* view = GetActiveView();
    return view && view->Is3DMode();
}

QPainter* CDocumentUi::BeginActiveViewBuffer(const CVXZoom** zoom)
{
    CLumoraView* view = GetActiveView();
    if (!view)
        return nullptr;
    QPainter* dc = view->BeginBuffer();
    // The view is remembered, and the zoom written, only when a painter was obtained. After a null
    // return the caller's zoom pointer is unchanged and there is no buffer to end.
    if (dc) {
        m_bufferView = view;
        if (zoom)
            *zoom = &view->GetZoom();
    }
    return dc;
}

void CDocumentUi::EndActiveViewBuffer()
{
    // Ends the buffer on the view that opened it, even if another view has become active since.
    // The QPointer turns null if that view was destroyed in between, and clearing it below makes a
    // second call do nothing.
    if (m_bufferView)
        m_bufferView->EndBuffer();
    m_bufferView = nullptr;
}

VX_Rect CDocumentUi::ActiveViewRepaintArea(const VX_Rect& before, const VX_Rect& after, bool throughSpace)
{
    const CLumoraView* view = GetActiveView();
    // Without a view there is no pixel scale to compute the margin with, so the new area is
    // returned as it came.
    if (!view)
        return after;
    constexpr int kMargin = 14; // pixels around the old and new areas
    // Normalising comes before the margin: on a rectangle with negative width or height the same
    // adjustment would shrink it. With the margin, a left edge at pixel 100 moves to 86.
    const QRect oldArea =
        view->WPtoLPRect(before).normalized().adjusted(-kMargin, -kMargin, kMargin, kMargin);
    const QRect newArea = (throughSpace ? view->WPtoLPRect_3D(after) : view->WPtoLPRect(after))
                              .normalized()
                              .adjusted(-kMargin, -kMargin, kMargin, kMargin);
    // The bounding rectangle of both areas, including any gap between them, so one repaint removes
    // the old picture and draws the new one.
    const QRect both = oldArea.united(newArea);
    return throughSpace ? view->LPtoWPRect_3D(both) : view->LPtoWPRect(both);
}

int CDocumentUi::UserLevel() const
{
    return theApp.m_userLevel;
}

VX_CCPManager* CDocumentUi::EntityClipboard() const
{
    // One clipboard serves all documents; the application owns it, so callers must not delete it.
    return &theApp.m_entityClipboard;
}

bool CDocumentUi::HasMainWindow() const
{
    return theApp.GetMainWnd() != nullptr;
}
