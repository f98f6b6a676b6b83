#pragma once
// CDocumentListener: what a document tells the user interface, and the little it asks of it.
// The object list, the property panel and pen bar, the views and the preview hear of changes
// here; a part that is not there simply does not listen. Listeners are registered on the
// document (CLumoraDoc::AddListener), are not owned by it, and must be removed before they go.
// Every call comes from the user-interface thread, inside the document's own call.
// Each call has a default that does nothing (or answers "no view, no clipboard, full rights"),
// so a listener overrides only what it is for.

#include <VX_Entity.h>
#include <VX_Rect.h>

#include <QString>

#include <vector>

class CLumoraDoc;
class CVXZoom;
class QPainter;
class VX_CCPManager;

/// The selection as the property panel shows it.
struct DocumentSelectionProperties
{
    bool any = false;           ///< something is selected
    int type = 0;               ///< the one entity type of the selection; 0 for a mix
    int pen = -1;               ///< the first selected object's pen; -1 when nothing is selected
    bool readOnly = false;      ///< the first selected object is locked, or the user may not edit
    bool allAutomation = false; ///< every selected object is an automation object
    unsigned char textAlign = 0;
};

class CDocumentListener
{
public:
    virtual ~CDocumentListener() = default;

    // --- the object list: one row per object of the document order, in that order ---
    virtual void EntityRowAdded(CLumoraDoc& /*doc*/, VX_Entity* /*entity*/) {}
    virtual void EntityRowInserted(CLumoraDoc& /*doc*/, int /*row*/, VX_Entity* /*entity*/) {}
    virtual void EntityRowDeleted(CLumoraDoc& /*doc*/, int /*row*/) {}
    virtual void EntityRowSelected(CLumoraDoc& /*doc*/, int /*row*/, bool /*select*/) {}
    /// Exactly these rows are selected (ascending).
    virtual void EntityRowsSelected(CLumoraDoc& /*doc*/, const std::vector<int>& /*rows*/) {}
    virtual void EntityRowRenamed(CLumoraDoc& /*doc*/, int /*row*/, const QString& /*name*/) {}
    /// Every row is to be built anew from the order.
    virtual void EntityRowsRebuilt(CLumoraDoc& /*doc*/, const VX_EntityList& /*order*/) {}
    /// The document is about to close (its objects still exist).
    virtual void DocumentClosing(CLumoraDoc& /*doc*/) {}

    // --- the property panel and the pen bar ---
    /// The selection changed while the panel follows it (the pen bar shows a pen other than -1).
    virtual void SelectionPropertiesChanged(CLumoraDoc& /*doc*/, const DocumentSelectionProperties& /*sel*/)
    {
    }

    // --- the views and the preview ---
    /// The views repaint for the update hint; data as the hint defines it (HINT_DOCUMENT_CHANGED:
    /// the VX_Rect to repaint).
    virtual void ViewsNeedUpdate(CLumoraDoc& /*doc*/, long /*hint*/, const void* /*hintData*/) {}
    /// The selection or the job changed (after every refresh): a running preview restarts.
    virtual void JobChanged(CLumoraDoc& /*doc*/) {}

    // --- the transform dialog ---
    /// The selection and its box were refreshed (after the object-list rows): a shown page
    /// of the transform dialog follows them.
    virtual void SelectionRefreshed(CLumoraDoc& /*doc*/) {}

    // --- the tool stack ---
    /// The current tool changed (a push or a pop): its id, 0 when the stack is empty. The
    /// node-edit bar shows while the node editor (id 3) is current.
    virtual void CurrentToolChanged(CLumoraDoc& /*doc*/, int /*toolId*/) {}

    // --- the active view, where tools and the document draw their XOR feedback ---
    /// Whether the main window has an active view (the one the user works in).
    virtual bool HasActiveView() const { return false; }
    virtual bool ActiveViewIs3D() const { return false; }
    /// The painter on the active view's back buffer with the view's zoom, or null; a non-null
    /// painter is given back with EndActiveViewBuffer.
    virtual QPainter* BeginActiveViewBuffer(const CVXZoom** /*zoom*/) { return nullptr; }
    virtual void EndActiveViewBuffer() {}
    /// The world area the active view repaints after a change moved a selection area from
    /// `before` to `after`: both areas with the view's margin, `after` through the 3-D
    /// conversions when `throughSpace`.
    virtual VX_Rect ActiveViewRepaintArea(const VX_Rect& /*before*/, const VX_Rect& after,
                                          bool /*throughSpace*/)
    {
        return after;
    }

    // --- what the document needs from the application ---
    /// 0 (operator: nothing may be edited), 1 or 2.
    virtual int UserLevel() const { return 2; }
    /// The entity clipboard every open document shares, or null.
    virtual VX_CCPManager* EntityClipboard() const { return nullptr; }
    virtual bool HasMainWindow() const { return false; }
};
