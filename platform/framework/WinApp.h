#pragma once
// Base of the application object: the document templates, the main window, the profile
// (CProfile: the ini file under the organisation and the application's name, doubles as "%f"
// text, written through the one ini store),
// the recent-file list, the File > New / Open / recent-file commands and the command line.
// One instance, reached through AfxGetApp(). User-interface thread only.

#include "CmdTarget.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class CCommandLineInfo;
class CDocument;
class CMDIFrameWnd;
class CMultiDocTemplate;
class CRecentFileList;
class CProfile;

class CWinApp : public CCmdTarget
{
public:
    CWinApp();
    ~CWinApp() override;

    /// Start-up; false ends the program before the event loop.
    virtual bool InitInstance();
    /// Shut-down; the result is the program's exit code.
    virtual int ExitInstance();
    /// InitInstance, the event loop, ExitInstance. A failed start-up gives 1.
    int Run();
    /// For an end through exit(): the main window and the documents are left to the system
    /// instead of destroyed, since a dialog of the loop that called exit() may live on a stack
    /// that is never unwound (destroying its parent would free it).
    void AbandonWindows();

    const QString& GetAppName() const { return m_appName; }
    void SetAppName(const QString& name);
    /// The organisation of the profile.
    void SetRegistryKey(const QString& key);
    const QString& GetRegistryKey() const { return m_registryKey; }

    CMDIFrameWnd* GetMainWnd() const { return m_mainWnd.get(); }
    void SetMainWnd(std::unique_ptr<CMDIFrameWnd> frame);

    // --- profile ---
    int GetProfileInt(const QString& section, const QString& entry, int def) const;
    /// The Write* calls give false when the profile could not be written; it then stays as it was.
    bool WriteProfileInt(const QString& section, const QString& entry, int value);
    QString GetProfileString(const QString& section, const QString& entry,
                             const QString& def = QString()) const;
    bool WriteProfileString(const QString& section, const QString& entry, const QString& value);
    /// False when the entry is missing.
    bool GetProfileBinary(const QString& section, const QString& entry, QByteArray& out) const;
    bool WriteProfileBinary(const QString& section, const QString& entry, const QByteArray& value);
    /// The profile freshly read; callers keep it only for one operation.
    std::unique_ptr<CProfile> OpenProfile() const;

    // --- documents ---
    void AddDocTemplate(std::unique_ptr<CMultiDocTemplate> docTemplate);
    const std::vector<std::unique_ptr<CMultiDocTemplate>>& GetDocTemplates() const { return m_templates; }
    virtual CDocument* OpenDocumentFile(const QString& path);
    bool SaveAllModified();
    void CloseAllDocuments();

    /// Reads the recent-file list (of the given size) from the profile.
    void LoadStdProfileSettings(int recentFileCount = 4);
    CRecentFileList* GetRecentFileList() const { return m_recentFiles.get(); }
    void AddToRecentFileList(const QString& path);

    void ParseCommandLine(CCommandLineInfo& info);
    /// New document or the named file; false when that fails.
    bool ProcessShellCommand(const CCommandLineInfo& info);

    void OnFileNew();
    void OnFileOpen();
    bool OnOpenRecentFile(unsigned id);

private:
    void WriteRecentFiles();

    QString m_appName;
    QString m_registryKey;
    std::vector<std::unique_ptr<CMultiDocTemplate>> m_templates;
    std::unique_ptr<CRecentFileList> m_recentFiles;
    std::unique_ptr<CMDIFrameWnd> m_mainWnd;
    int m_exitCode = 0;
};

CWinApp* AfxGetApp();
