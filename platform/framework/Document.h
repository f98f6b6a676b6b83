#pragma once
// Base of the documents: title, path, modified flag, its views, and the file life cycle
// (new, open, save, save as, the save-modified question, close). A file is read whole into a
// loading archive and written through the one file writer (CFileWriter), which replaces the
// old file only once every byte is on the disk: a failed save leaves the old file as it was
// and a failed load opens nothing.
// Owned by its document template. User-interface thread only.

#include "CmdTarget.h"

#include <QString>

#include <vector>

class CMultiDocTemplate;
class CView;
class VX_Archive;
class CFileWriter;

class CDocument : public CCmdTarget
{
public:
    CDocument();
    ~CDocument() override;

    const QString& GetTitle() const { return m_title; }
    virtual void SetTitle(const QString& title);
    const QString& GetPathName() const { return m_pathName; }
    /// Sets the path, the title from the file name, and adds it to the recent files.
    virtual void SetPathName(const QString& path, bool addToRecentFiles = true);
    CMultiDocTemplate* GetDocTemplate() const { return m_docTemplate; }

    virtual bool IsModified() { return m_modified; }
    virtual void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    virtual bool OnNewDocument();
    /// Reads the file and loads it with Serialize; false (after telling the user why) when the
    /// file cannot be read or is damaged.
    virtual bool OnOpenDocument(const QString& path);
    /// Stores with Serialize and writes the file atomically; false after telling the user why.
    virtual bool OnSaveDocument(const QString& path);
    /// Closes the document's windows and destroys the document: nothing of it may be used after.
    virtual void OnCloseDocument();
    /// Stores into or loads from the archive; a loader throws VX_FormatError on damage.
    virtual void Serialize(VX_Archive& ar);
    /// Writes the file's bytes for OnSaveDocument; a failed write shows in the writer, which
    /// then takes no more. By default, what Serialize stores, in one go.
    virtual void WriteDocument(CFileWriter& file);

    /// Asks whether to save changes: true when the caller may go on (saved, not modified, or
    /// changes discarded), false when the user cancelled or the save failed.
    virtual bool SaveModified();
    /// Save As with an empty path (asks for one), else saves there.
    bool DoSave(const QString& path, bool replace = true);
    bool DoFileSave();

    /// Every view but the sender gets OnUpdate with the hint and its data.
    void UpdateAllViews(CView* sender, long hint = 0, const void* hintData = nullptr);
    const std::vector<CView*>& GetViews() const { return m_views; }
    void AddView(CView* view);
    void RemoveView(CView* view);

private:
    friend class CMultiDocTemplate;

    QString m_title;
    QString m_pathName;
    bool m_modified = false;
    CMultiDocTemplate* m_docTemplate = nullptr;
    std::vector<CView*> m_views; // not owned: views belong to their frames
};
