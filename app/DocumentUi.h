#pragma once
// CDocumentUi: the user interface as every document's listener. The application installs the
// one instance on each document it makes; it passes the selection to the main frame's property
// panel and pen bar, the update hints to the document's views, the restart to a running
// preview, and answers for the main window's active view (whichever document it shows), the
// user level and the entity clipboard. The object list hears the rows of the active document
// only: another document's rows are built when it becomes active. Lives as long as the
// program. User-interface thread.

#include <document/DocumentListener.h>

#include <QPointer>

class CLumoraView;

class CDocumentUi final : public CDocumentListener
{
public:
    /// The instance the application installs.
    static CDocumentUi& Instance();

    void EntityRowAdded(CLumoraDoc& doc, VX_Entity* entity) override;
    void EntityRowInserted(CLumoraDoc& doc, int row, VX_Entity* entity) override;
    void EntityRowDeleted(CLumoraDoc& doc, int row) override;
    void EntityRowSelected(CLumoraDoc& doc, int row, bool select) override;
    void EntityRowsSelected(CLumoraDoc& doc, const std::vector<int>& rows) override;
    void EntityRowRenamed(CLumoraDoc& doc, int row, const QString& name) override;
    void EntityRowsRebuilt(CLumoraDoc& doc, const VX_EntityList& order) override;
    void DocumentClosing(CLumoraDoc& doc) override;

    void SelectionPropertiesChanged(CLumoraDoc& doc, const DocumentSelectionProperties& sel) override;
    void ViewsNeedUpdate(CLumoraDoc& doc, long hint, const void* hintData) override;
    void JobChanged(CLumoraDoc& doc) override;
    void SelectionRefreshed(CLumoraDoc& doc) override;
    void CurrentToolChanged(CLumoraDoc& doc, int toolId) override;

    bool HasActiveView() const override;
    bool ActiveViewIs3D() const override;
    QPainter* BeginActiveViewBuffer(const CVXZoom** zoom) override;
    void EndActiveViewBuffer() override;
    VX_Rect ActiveViewRepaintArea(const VX_Rect& before, const VX_Rect& after, bool throughSpace) override;

    int UserLevel() const override;
    VX_CCPManager* EntityClipboard() const override;
    bool HasMainWindow() const override;

private:
    QPointer<CLumoraView> m_bufferView; ///< the view whose buffer is open
};
