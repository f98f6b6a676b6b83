/*
 * Registers the File and exit commands on construction; Run() then leads through start-up, the
 * event loop and shut-down. The File commands work with the first document template. Profile calls
 * load a fresh CProfile, and the writing ones save it before they return. The recent-file list
 * exists only after LoadStdProfileSettings(); until then its commands and additions do nothing.
 */
#include "WinApp.h"

#include "CommandLineInfo.h"
#include "DocTemplate.h"
#include "Document.h"
#include "FileDialog.h"
#include "FrameworkIds.h"
#include "MDIFrameWnd.h"
#include "MessageBox.h"
#include "Profile.h"
#include "RecentFileList.h"

#include <LanguageText.h>

#include <QApplication>
#include <QFileInfo>

namespace {

// Set by the constructor and cleared by the destructor, so AfxGetApp() gives null outside the
// object's life.
CWinApp* g_app = nullptr;

} // namespace

CWinApp* AfxGetApp()
{
    return g_app;
}

CWinApp::CWinApp()
{
    g_app = this;
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](unsigned id) { OnOpenRecentFile(id); });
    OnUpdateCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](CCmdUI& ui) {
        // The distance from the first id is the index in the list: ID_FILE_MRU_FILE1 + 2 needs at
        // least three files. Without a loaded list the items are disabled.
        ui.Enable(m_recentFiles &&
                  static_cast<int>(ui.m_nID - ID_FILE_MRU_FILE1) < m_recentFiles->GetCount());
    });
    OnCommand(ID_APP_EXIT, [this] {
        // close() sends a close event, which the window can refuse; destroying the window here
        // would leave it no such choice.
        if (m_mainWnd)
            m_mainWnd->close();
    });
}

CWinApp::~CWinApp()
{
    // Both are destroyed while g_app is still set, so that code running in their destructors can
    // reach the application. After a normal ExitInstance() they are already empty and these lines
    // do nothing.
    m_mainWnd.reset();
    m_templates.clear();
    if (g_app == this)
        g_app = nullptr;
}

bool CWinApp::InitInstance()
{
    return true;
}

int CWinApp::ExitInstance()
{
    // Documents are closed first, while the window and the templates they belong to still exist.
    CloseAllDocuments();
    m_mainWnd.reset();
    m_templates.clear();
    return m_exitCode;
}

int CWinApp::Run()
{
    if (!InitInstance()) {
        // A start-up that failed halfway may have created windows or templates, so the shut-down
        // runs here too; its result is dropped in favour of 1.
        ExitInstance();
        return 1;
    }
    m_exitCode = QApplication::exec();
    return ExitInstance();
}

void CWinApp::AbandonWindows()
{
    (void)m_mainWnd.release();
    for (auto& t : m_templates)
        (void)t.release();
    // The pointers were released above and are null, so clearing the vector destroys no template.
    m_templates.clear();
}

// The name also serves as the default caption of message boxes and helps to locate the profile, so
// it must be set before the first profile access.
void CWinApp::SetAppName(const QString& name)
{
    m_appName = name;
    QCoreApplication::setApplicationName(name);
}

void CWinApp::SetRegistryKey(const QString& key)
{
    m_registryKey = key;
    // Lower layers find the profile by the application's organisation and name.
    QCoreApplication::setOrganizationName(key);
}

void CWinApp::SetMainWnd(std::unique_ptr<CMDIFrameWnd> frame)
{
    // A frame held before is destroyed by this assignment.
    m_mainWnd = std::move(frame);
}

std::unique_ptr<CProfile> CWinApp::OpenProfile() const
{
    return std::make_unique<CProfile>();
}

int CWinApp::GetProfileInt(const QString& section, const QString& entry, int def) const
{
    const auto text = OpenProfile()->Find(section, entry);
    int v = 0;
    // A missing entry and a text that does not parse as an integer both give the default.
    return text && CIniStore::ParseIntText(*text, v) ? v : def;
}

bool CWinApp::WriteProfileInt(const QString& section, const QString& entry, int value)
{
    // Loading, changing and saving within one call means that entries saved earlier through
    // another CProfile are not overwritten with stale values.
    auto p = OpenProfile();
    p->WriteInt(section, entry, value);
    return p->Save();
}

QString CWinApp::GetProfileString(const QString& section, const QString& entry, const QString& def) const
{
    return OpenProfile()->GetString(section, entry, def);
}

bool CWinApp::WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    auto p = OpenProfile();
    p->WriteString(section, entry, value);
    return p->Save();
}

bool CWinApp::GetProfileBinary(const QString& section, const QString& entry, QByteArray& out) const
{
    const auto value = OpenProfile()->GetBinary(section, entry);
    // Also taken when the entry exists but its text is not binary; out then keeps its former
    // content.
    if (!value)
        return false;
    out = *value;
    return true;
}

bool CWinApp::WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& value)
{
    auto p = OpenProfile();
    p->WriteBinary(section, entry, value);
    return p->Save();
}

void CWinApp::AddDocTemplate(std::unique_ptr<CMultiDocTemplate> docTemplate)
{
    m_templates.push_back(std::move(docTemplate));
}

CDocument* CWinApp::OpenDocumentFile(const QString& path)
{
    if (m_templates.empty())
        return nullptr;
    return m_templates.front()->OpenDocumentFile(path);
}

bool CWinApp::SaveAllModified()
{
    // Stops at the first template that reports false, so the later ones are not asked.
    for (const auto& t : m_templates)
        if (!t->SaveAllModified())
            return false;
    return true;
}

void CWinApp::CloseAllDocuments()
{
    for (const auto& t : m_templates)
        t->CloseAllDocuments();
}

void CWinApp::LoadStdProfileSettings(int recentFileCount)
{
    m_recentFiles = std::make_unique<CRecentFileList>(recentFileCount);
    m_recentFiles->ReadList(*OpenProfile());
    if (m_mainWnd)
        m_mainWnd->RefreshRecentFiles();
}

void CWinApp::AddToRecentFileList(const QString& path)
{
    if (!m_recentFiles)
        return;
    m_recentFiles->Add(path);
    WriteRecentFiles();
}

// Needs a loaded list: both callers check m_recentFiles before they come here.
void CWinApp::WriteRecentFiles()
{
    // A profile that cannot be written keeps the old list; Save() logs why.
    auto p = OpenProfile();
    m_recentFiles->WriteList(*p);
    p->Save();
    if (m_mainWnd)
        m_mainWnd->RefreshRecentFiles();
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    info.ParseCommandLine(QCoreApplication::arguments());
}

bool CWinApp::ProcessShellCommand(const CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        return m_mainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName) != nullptr;
    case CCommandLineInfo::FileNothing:
        return true;
    }
    return false;
}

void CWinApp::OnFileNew()
{
    // The empty path stands for a new, unnamed document.
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(QString());
}

void CWinApp::OnFileOpen()
{
    FileDialogRequest request;
    request.open = true;
    if (!m_templates.empty())
        m_templates.front()->GetDocString(request.filter, CMultiDocTemplate::filterName);
    const QString all = GetLanguageText(AFX_IDS_ALL_FILES);
    // ";;" is Qt's separator between file filters. The fixed text is used when the string table
    // supplies none.
    request.filter += QStringLiteral(";;") + (all.isEmpty() ? QStringLiteral("All Files (*)") : all);
    const QString path = AfxPromptFileName(request);
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

bool CWinApp::OnOpenRecentFile(unsigned id)
{
    if (!m_recentFiles)
        return false;
    const int index = static_cast<int>(id - ID_FILE_MRU_FILE1);
    // An index outside the list gives an empty path, so the test below also covers ids without a
    // file.
    const QString path = (*m_recentFiles)[index];
    if (path.isEmpty())
        return false;
    if (OpenDocumentFile(path))
        return true;
    // A file that no longer opens leaves the list, as the user would expect.
    m_recentFiles->Remove(index);
    WriteRecentFiles();
    return false;
}
