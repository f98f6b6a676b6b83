/*
 * Carries a document through loading, saving and closing. Both directions go through Serialize:
 * loading hands it an archive over the file's bytes, and saving collects its output and passes it
 * to a writer that is committed only if nothing failed. The path changes and the modified flag is
 * cleared only after success, so a failed save leaves the document still modified under its old
 * name. The document and its views point at each other, and AddView, RemoveView and the destructor
 * keep both sides in step.
 */
#include "Document.h"

#include "DocTemplate.h"
#include "FileDialog.h"
#include "FrameworkIds.h"
#include "MDIChildWnd.h"
#include "MessageBox.h"
#include "View.h"
#include "WinApp.h"

#include <FileRead.h>
#include <FileWrite.h>
#include <LanguageText.h>
#include <VX_Archive.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Far above any real job; a bigger file is not read into memory.
constexpr qint64 kMaxFileBytes = qint64(1) << 30;
// From this size on a job is mapped rather than read.
constexpr qint64 kMapFileBytes = qint64(64) << 20;

void reportFileError(unsigned stringId, const QString& path, const QString& reason)
{
    AfxMessageBox(FileMessageText(stringId, path, reason), MB_OK | MB_ICONWARNING);
}

} // namespace

CDocument::CDocument()
{
    OnCommand(ID_FILE_SAVE, [this] { DoFileSave(); });
    OnCommand(ID_FILE_SAVE_AS, [this] { DoSave(QString()); });
    // OnCloseDocument destroys this document and the command table with it, so nothing may follow
    // the call here.
    OnCommand(ID_FILE_CLOSE, [this] {
        if (SaveModified())
            OnCloseDocument();
    });
}

CDocument::~CDocument()
{
    // Views belong to their frames and can outlive the document, so their pointers are cleared.
    for (CView* v : m_views)
        v->m_document = nullptr;
}

void CDocument::SetTitle(const QString& title)
{
    m_title = title;
    for (CView* v : m_views)
        if (CMDIChildWnd* f = v->GetParentFrame())
            f->setWindowTitle(title);
}

void CDocument::SetPathName(const QString& path, bool addToRecentFiles)
{
    // Made absolute because the template finds open documents by comparing this string.
    // "/jobs/part.txt" gives the title "part.txt".
    m_pathName = QFileInfo(path).absoluteFilePath();
    SetTitle(QFileInfo(m_pathName).fileName());
    if (addToRecentFiles)
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_pathName);
}

bool CDocument::OnNewDocument()
{
    // With no path, the first save asks for a name.
    m_pathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reportFileError(AFX_IDP_FAILED_TO_OPEN_DOC, path, file.errorString());
        return false;
    }
    if (file.size() > kMaxFileBytes) {
        reportFileError(AFX_IDP_FAILED_TO_OPEN_DOC, path, QStringLiteral("the file is too large"));
        return false;
    }
    // A large job is mapped, not copied: the loader gives back the pages it has read, so it is
    // never in memory twice (as text and as objects). A small one is read whole, so that a file
    // cut short by another program while it is read is only ever damage.
    const qint64 size = file.size();
    // Mapping starts at 64 MiB (67,108,864 bytes); below that `mapped` is null and the read branch
    // is taken.
    uchar* mapped = size >= kMapFileBytes ? file.map(0, size) : nullptr;
    if (size >= kMapFileBytes && !mapped) {
        reportFileError(AFX_IDP_FAILED_TO_OPEN_DOC, path, file.errorString());
        return false;
    }
    // Unmaps on every return and exception. Declared after `file` and outside the try block, it
    // runs once the archive is gone and before the file closes.
    struct Unmap
    {
        QFile& file;
        uchar* at;
        ~Unmap()
        {
            if (at)
                file.unmap(at);
        }
    } unmap{file, mapped};
    try {
        std::unique_ptr<char[]> contents;
        std::string_view text;
        if (mapped) {
            text = std::string_view(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(size));
        } else {
            // At least one byte is allocated, so an empty file still gives a valid pointer, with
            // an empty text.
            contents.reset(new char[static_cast<std::size_t>(std::max<qint64>(size, 1))]);
            int error = 0;
            const long long got =
                ReadFileInto(file.handle(), contents.get(), static_cast<std::size_t>(size), error);
            if (got < 0) {
                reportFileError(AFX_IDP_FAILED_TO_OPEN_DOC, path,
                                QString::fromStdString(std::system_category().message(error)));
                return false;
            }
            // Uses the count really read, which can be below `size` if the file shrank meanwhile.
            text = std::string_view(contents.get(), static_cast<std::size_t>(got));
        }
        VX_Archive ar(text, 0);
        if (mapped)
            ar.SetReleaseHook([mapped](std::size_t begin, std::size_t end) {
                const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
                // Rounds inwards to whole pages, since a page read only in part is still needed.
                // With 4096-byte pages, 5000 to 13000 releases 8192 to 12288.
                const std::size_t from = (begin + page - 1) / page * page, to = end / page * page;
                // A stretch within one page gives `to` below `from` (5000 to 6000 gives 8192 and
                // 4096), and the unsigned difference would wrap to a huge length.
                if (to > from)
                    ::madvise(mapped + from, to - from, MADV_DONTNEED);
            });
        Serialize(ar);
    } catch (const VX_FormatError& e) {
        reportFileError(AFX_IDP_FAILED_TO_OPEN_DOC, path,
                        QStringLiteral("damaged file: %1").arg(QString::fromUtf8(e.what())));
        return false;
    } catch (const std::bad_alloc&) {
        reportFileError(AFX_IDP_FAILED_TO_OPEN_DOC, path, QStringLiteral("not enough memory"));
        return false;
    } catch (const std::exception& e) {
        reportFileError(AFX_IDP_FAILED_TO_OPEN_DOC, path, QString::fromUtf8(e.what()));
        return false;
    }
    // Comes after Serialize, so changes flagged while loading do not count as edits.
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const QString& path)
{
    QString reason;
    {
        // Gone before any message: a failed save leaves nothing beside the old file.
        CFileWriter file(QFile::encodeName(path).toStdString());
        if (file.Ok()) {
            try {
                WriteDocument(file);
            } catch (const std::bad_alloc&) {
                reason = QStringLiteral("not enough memory");
            } catch (const std::exception& e) {
                reason = QString::fromUtf8(e.what());
            }
            // After an exception the writer is dropped uncommitted, and the old file stays.
            if (reason.isEmpty())
                file.Commit();
        }
        // Checked after Commit, so a failure to open, write or commit is reported here; a reason
        // from an exception takes precedence.
        if (reason.isEmpty() && !file.Ok())
            reason = QString::fromStdString(file.Error());
    }
    if (!reason.isEmpty()) {
        reportFileError(AFX_IDP_FAILED_TO_SAVE_DOC, path, reason);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void CDocument::WriteDocument(CFileWriter& file)
{
    // Builds the whole file in memory before writing; an override can write in pieces.
    VX_Archive ar;
    Serialize(ar);
    file.Write(ar.Buffer());
}

void CDocument::OnCloseDocument()
{
    // A copy, because destroying a frame can take its view out of m_views during the loop.
    const std::vector<CView*> views = m_views;
    for (CView* v : views)
        if (CMDIChildWnd* f = v->GetParentFrame())
            f->DestroyFrame();
    // Must stay the last statement, as no member may be touched afterwards. A document without a
    // template stays alive.
    if (m_docTemplate)
        m_docTemplate->RemoveDocument(this); // destroys this document
}

void CDocument::Serialize(VX_Archive&) {}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    const QString name = m_pathName.isEmpty() ? m_title : QFileInfo(m_pathName).fileName();
    switch (AfxMessageBox(GetLanguageText(AFX_IDP_ASK_TO_SAVE).arg(name), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        // A failed or cancelled save counts as a refusal, so the caller does not go on to discard
        // the changes.
        return DoFileSave();
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool CDocument::DoSave(const QString& path, bool replace)
{
    QString target = path;
    if (target.isEmpty()) {
        FileDialogRequest request;
        request.open = false;
        QString ext;
        if (m_docTemplate) {
            m_docTemplate->GetDocString(request.filter, CMultiDocTemplate::filterName);
            m_docTemplate->GetDocString(ext, CMultiDocTemplate::filterExt);
        }
        // An untitled document offers its title plus the extension: "Mark1" and ".abc" give
        // "Mark1.abc". The default suffix goes without the dot, "abc".
        request.initialPath = m_pathName.isEmpty() ? m_title + ext : m_pathName;
        request.defaultSuffix = ext.startsWith('.') ? ext.mid(1) : ext;
        target = AfxPromptFileName(request);
        if (target.isEmpty())
            return false;
        // Only a name without a suffix is extended: "part" becomes "part.abc", "part.txt" stays.
        if (!ext.isEmpty() && QFileInfo(target).suffix().isEmpty())
            target += ext;
    }
    if (!OnSaveDocument(target))
        return false;
    // With `replace` false the file is written, but the document keeps its path and title.
    if (replace)
        SetPathName(target);
    return true;
}

bool CDocument::DoFileSave()
{
    // An existing file that cannot be written leads to Save As; one that has disappeared is
    // created again at its old path.
    if (m_pathName.isEmpty() || (QFileInfo::exists(m_pathName) && !QFileInfo(m_pathName).isWritable()))
        return DoSave(QString());
    return DoSave(m_pathName);
}

void CDocument::UpdateAllViews(CView* sender, long hint, const void* hintData)
{
    // Walks m_views itself, so OnUpdate must not add or remove views.
    for (CView* v : m_views)
        if (v != sender)
            v->OnUpdate(sender, hint, hintData);
}

void CDocument::AddView(CView* view)
{
    // A view listed twice would get each update twice.
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
    view->m_document = this;
}

void CDocument::RemoveView(CView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
    // A view that another document has taken over through AddView keeps its new pointer.
    if (view->m_document == this)
        view->m_document = nullptr;
}
