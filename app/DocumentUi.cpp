#include "DocumentUi.h"

#include "LumoraApp.h"
#include <frame/Globals.h>

#include <document/LumoraDoc.h>
#include <engine/MarkEngine.h>
#include <frame/MainFrame.h>
#include <frame/PropertyBarDlg.h>
#include <view/LumoraView.h>

#include <QRect>

CDocumentUi& CDocumentUi::Instance()
{
    static CDocumentUi ui;
    return ui;
}

void CDocumentUi::SelectionPropertiesChanged(CLumoraDoc& /*doc*/, const DocumentSelectionProperties& sel)
{
    auto* main = dynamic_cast<CMainFrame*>(theApp.GetMainWnd());
    if (CPropertyBarDlg* panel = main ? main->GetPropertyBarDlg() : nullptr)
        panel->RefreshProperties(sel.any, sel.type, sel.pen, sel.readOnly, sel.allAutomation, sel.textAlign);
    if (sel.pen != -1)
        SyncPenBar(sel.pen);
}

void CDocumentUi::ViewsNeedUpdate(CLumoraDoc& doc, long hint, const void* hintData)
{
    doc.UpdateAllViews(nullptr, hint, hintData);
}

void CDocumentUi::JobChanged(CLumoraDoc& /*doc*/)
{
    if (CMarkEngine* engine = GetMarkEngine())
        engine->RestartPreview();
    ShowSelectionInfo(); // every refresh of the selection ends here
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
    if (dc) {
        m_bufferView = view;
        if (zoom)
            *zoom = &view->GetZoom();
    }
    return dc;
}

void CDocumentUi::EndActiveViewBuffer()
{
    if (m_bufferView)
        m_bufferView->EndBuffer();
    m_bufferView = nullptr;
}

VX_Rect CDocumentUi::ActiveViewRepaintArea(const VX_Rect& before, const VX_Rect& after, bool throughSpace)
{
    const CLumoraView* view = GetActiveView();
    if (!view)
        return after;
    constexpr int kMargin = 14; // pixels around the old and new areas
    const QRect oldArea =
        view->WPtoLPRect(before).normalized().adjusted(-kMargin, -kMargin, kMargin, kMargin);
    const QRect newArea = (throughSpace ? view->WPtoLPRect_3D(after) : view->WPtoLPRect(after))
                              .normalized()
                              .adjusted(-kMargin, -kMargin, kMargin, kMargin);
    const QRect both = oldArea.united(newArea);
    return throughSpace ? view->LPtoWPRect_3D(both) : view->LPtoWPRect(both);
}

int CDocumentUi::UserLevel() const
{
    return theApp.m_userLevel;
}

VX_CCPManager* CDocumentUi::EntityClipboard() const
{
    return &theApp.m_entityClipboard;
}

bool CDocumentUi::HasMainWindow() const
{
    return theApp.GetMainWnd() != nullptr;
}
