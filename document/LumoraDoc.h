#pragma once
// The job document: owns every marking object of one job through its pool (objects that leave
// the job stay there so that undo can bring them back; all are deleted with the document),
// keeps the job's order, the selection, the 3-D preview copies, the guide lines, the pen table
// and the entity serial counter, and stores all of it in the job file (".lrj").
// Owned by the document template. User-interface thread.

#include "GuideLine.h"

#include <Document.h>
#include <VX_Entity.h>
#include <VX_LayerManager.h>
#include <VX_Point.h>
#include <VX_Rect.h>

#include <memory>
#include <vector>

class VX_Archive;
class VX_ContainerEntity;

class CLumoraDoc : public CDocument
{
public:
    CLumoraDoc();
    ~CLumoraDoc() override;

    void Serialize(VX_Archive& ar) override;
    bool IsModified() override;
    void SetModifiedFlag(bool modified = true) override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;
    void OnCloseDocument() override;

    /// The DOCINFO section: "SECTION", "DOCINFO", "101:" counter, guide lines, "ENDSEC".
    void WriteDocInfo(VX_Archive& ar) const;
    /// Reads the section after its "DOCINFO" line; replaces the guide lines and the counter.
    void ReadDocInfo(VX_Archive& ar);

    /// Adds the members of a container to the pool, depth first: a member that is a
    /// container has its own members added before itself.
    static void AddContainerToPool(const VX_ContainerEntity* container, VX_EntityList& pool);
    /// Deletes every object of the list and empties it; a null or empty list is left alone.
    static void DeleteListEntities(VX_EntityList* list);

    /// Deletes the 3-D preview copies.
    void Clear3DPreview();
    /// Fills the 3-D preview list from the selection (copies in selection order while the
    /// document has no 3-D surfaces).
    void Rebuild3DPreview();
    /// Recomputes the selection box and area from the selection.
    void OnSelectionChanged();

    VX_EntityList& GetEntityPool() { return m_EntityPool; }
    VX_EntityList& GetEntityList() { return m_EntityList; }
    VX_EntityList& GetSelectionList() { return m_SelectionList; }
    const VX_EntityList& Get3DPreviewList() const { return m_3DPreviewList; }
    const VX_Rect& GetSelectionBox() const { return m_SelectionBox; }
    const VX_Rect& GetSelectionArea() const { return m_SelectionArea; }
    std::vector<std::unique_ptr<GuideLine>>& GetGuideLines() { return m_GuideLines; }
    VX_LayerManager& GetLayerManager() { return m_LayerManager; }
    unsigned GetEntitySerial() const { return m_EntitySerial; }
    void SetEntitySerial(unsigned serial) { m_EntitySerial = serial; }
    int GetEditState() const { return m_EditState; }

private:
    void ReleasePool();

    VX_EntityList m_EntityPool;    ///< owns every object ever held, members of containers included
    VX_EntityList m_EntityList;    ///< the job's order: drawn, listed, marked and stored so
    VX_EntityList m_SelectionList; ///< not owning
    VX_EntityList m_3DPreviewList; ///< owns its copies
    int m_ActiveCommandKind = 0;
    VX_Rect m_SelectionBox;
    VX_Rect m_SelectionArea;
    VX_Point m_RotateBase;
    int m_EditState = -1;          ///< -1 new, 0 nothing selected, 1-2 set by tools, 3 first selected locked
    int m_CanMultiConvert = 0;
    int m_HasGroup = 0;
    int m_CanConvert1 = 0;
    int m_CanConvert2 = 0;
    int m_CanOffset = 0;
    unsigned m_EntitySerial = 0;   ///< name of the next new object; DOCINFO code 101
    int m_PropertyBarType = 0;
    unsigned char m_TextAlign = 0;
    std::vector<std::unique_ptr<GuideLine>> m_GuideLines;
    VX_LayerManager m_LayerManager;
    int m_PrevToolId = 0;
    int m_CurToolId = 0;
    int m_AutoRefreshPropertyBar = 1;
};
