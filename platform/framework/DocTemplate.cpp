/*
 * Opens documents and builds their windows. A document enters the owned list before it is loaded,
 * so success and failure both work on a listed document, and RemoveDocument is the one way out of
 * the list. The frame and view are made only once the content is there. Closing runs through the
 * document, which destroys its frames and then calls back into RemoveDocument.
 */
#include "DocTemplate.h"

#include "Document.h"
#include "MDIChildWnd.h"
#include "MDIFrameWnd.h"
#include "View.h"
#include "WinApp.h"

#include <LanguageText.h>

#include <QFileInfo>
#include <QMdiArea>

#include <algorithm>

CMultiDocTemplate::CMultiDocTemplate(unsigned resourceId, DocumentFactory makeDocument,
                                     FrameFactory makeFrame, ViewFactory makeView)
    : m_resourceId(resourceId), m_makeDocument(std::move(makeDocument)), m_makeFrame(std::move(makeFrame)),
      m_makeView(std::move(makeView))
{
}

CMultiDocTemplate::~CMultiDocTemplate() = default;

bool CMultiDocTemplate::GetDocString(QString& out, DocStringIndex index) const
{
    const QStringList parts = GetLanguageText(m_resourceId).split(QLatin1Char('\n'));
    // With "A\nB", index 1 gives "B" and index 2 fails; a part that exists but is empty also gives
    // false.
    if (index < 0 || index >= parts.size()) {
        out.clear();
        return false;
    }
    out = parts[index];
    return !out.isEmpty();
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const QString& path, bool makeVisible)
{
    if (!path.isEmpty()) {
        if (CDocument* open = FindDocument(path)) {
            for (CView* v : open->GetViews())
                if (CMDIChildWnd* f = v->GetParentFrame())
                    f->ActivateFrame();
            return open;
        }
    }
    std::unique_ptr<CDocument> owned = m_makeDocument();
    if (!owned)
        return nullptr;
    CDocument* doc = owned.get();
    // Set before loading, so the document can already reach its template in OnNewDocument or
    // OnOpenDocument.
    doc->m_docTemplate = this;
    m_documents.push_back(std::move(owned));

    bool ok;
    if (path.isEmpty()) {
        SetDefaultTitle(doc);
        ok = doc->OnNewDocument();
    } else {
        ok = doc->OnOpenDocument(path);
        if (ok)
            doc->SetPathName(path);
    }
    if (!ok) {
        // Destroys the document, so `doc` must not be used after this.
        RemoveDocument(doc);
        return nullptr;
    }
    // Without a main window or a factory there is no frame, yet the document stays open and is
    // returned.
    CMDIChildWnd* frame = CreateFrame(doc);
    if (frame && makeVisible)
        frame->ActivateFrame();
    return doc;
}

CMDIChildWnd* CMultiDocTemplate::CreateFrame(CDocument* document)
{
    CWinApp* app = AfxGetApp();
    CMDIFrameWnd* main = app ? app->GetMainWnd() : nullptr;
    if (!main || !m_makeFrame || !m_makeView)
        return nullptr;
    CMDIChildWnd* frame = m_makeFrame();
    CView* view = m_makeView();
    frame->SetView(view, document);
    frame->setWindowTitle(document->GetTitle());
    main->MdiArea()->addSubWindow(frame);
    // The view, document and title are in place before OnCreate runs, and the view's first update
    // waits until it has succeeded.
    if (!frame->OnCreate()) {
        frame->DestroyFrame();
        return nullptr;
    }
    view->OnInitialUpdate();
    return frame;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* document)
{
    // New documents take the name the File New choice shows ("Mark" gives "Mark1", "Mark2").
    QString name;
    if (!GetDocString(name, fileNewName))
        GetDocString(name, docName);
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    // The count only grows, so a number is not reused after its document closes, nor after
    // OnNewDocument refuses.
    document->SetTitle(name + QString::number(++m_untitledCount));
}

std::vector<CDocument*> CMultiDocTemplate::GetDocuments() const
{
    std::vector<CDocument*> out;
    for (const auto& d : m_documents)
        out.push_back(d.get());
    return out;
}

CDocument* CMultiDocTemplate::FindDocument(const QString& path) const
{
    // SetPathName stores absolute paths, so the wanted one must be absolute too. Untitled
    // documents have an empty path and never match.
    const QString wanted = QFileInfo(path).absoluteFilePath();
    for (const auto& d : m_documents)
        if (!d->GetPathName().isEmpty() && d->GetPathName() == wanted)
            return d.get();
    return nullptr;
}

bool CMultiDocTemplate::SaveAllModified()
{
    // Stops at the first refusal; documents asked before it may already have been saved.
    for (CDocument* d : GetDocuments())
        if (!d->SaveModified())
            return false;
    return true;
}

void CMultiDocTemplate::CloseAllDocuments()
{
    // Walks a copy of the list, because each close removes its document from m_documents.
    for (CDocument* d : GetDocuments())
        d->OnCloseDocument();
}

void CMultiDocTemplate::RemoveDocument(CDocument* document)
{
    auto it = std::find_if(m_documents.begin(), m_documents.end(),
                           [document](const auto& d) { return d.get() == document; });
    if (it == m_documents.end())
        return;
    // Out of the list first: the document's destructor may look at the open documents.
    std::unique_ptr<CDocument> dying = std::move(*it);
    // This erases only an emptied pointer; the document is destroyed when `dying` goes out of
    // scope on return.
    m_documents.erase(it);
}
