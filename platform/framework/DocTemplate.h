#pragma once
// The multiple-document template: makes documents of one kind with their child frame and
// view, names new ones ("Mark1", "Mark2", ...) from the document string of its resource id,
// and owns every open document of that kind. User-interface thread only.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CDocument;
class CMDIChildWnd;
class CView;

class CMultiDocTemplate
{
public:
    /// The parts of the document string, separated by "\n".
    enum DocStringIndex
    {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };

    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    using FrameFactory = std::function<CMDIChildWnd*()>;
    using ViewFactory = std::function<CView*()>;

    /// resourceId: the string-table id of the document string and the id of the document menu.
    CMultiDocTemplate(unsigned resourceId, DocumentFactory makeDocument, FrameFactory makeFrame,
                      ViewFactory makeView);
    ~CMultiDocTemplate();
    CMultiDocTemplate(const CMultiDocTemplate&) = delete;
    CMultiDocTemplate& operator=(const CMultiDocTemplate&) = delete;

    unsigned ResourceId() const { return m_resourceId; }
    bool GetDocString(QString& out, DocStringIndex index) const;

    /// Empty path: a new untitled document. Otherwise the file's document: the open one when it
    /// is open already, else a new one loaded from the file. Null when that fails (the user has
    /// been told why); nothing stays open then.
    CDocument* OpenDocumentFile(const QString& path, bool makeVisible = true);

    std::vector<CDocument*> GetDocuments() const;
    std::size_t GetDocumentCount() const { return m_documents.size(); }
    CDocument* FindDocument(const QString& path) const;
    /// Asks each modified document; false when the user cancelled one of them.
    bool SaveAllModified();
    /// Closes every document without asking.
    void CloseAllDocuments();
    /// Destroys the document (its windows are closed first by the document).
    void RemoveDocument(CDocument* document);

private:
    CMDIChildWnd* CreateFrame(CDocument* document);
    void SetDefaultTitle(CDocument* document);

    unsigned m_resourceId;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    ViewFactory m_makeView;
    unsigned m_untitledCount = 0;
    std::vector<std::unique_ptr<CDocument>> m_documents;
};
