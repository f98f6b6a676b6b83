#pragma once
// The job document: owns every marking object of one job through its pool (objects that leave
// the job stay there so that undo can bring them back; all are deleted with the document),
// keeps the job's order, the selection, the 3-D preview copies, the guide lines, the pen table
// and the entity serial counter, and stores these in the job file (".lrj"). It also owns the
// 3-D work piece (CPart), which lives with it and is never stored in the job file.
// Owned by the document template. User-interface thread.

#include "DocumentListener.h"
#include "GuideLine.h"

#include <Document.h>
#include <Part.h>
#include <VX_BoxIndex.h>
#include <VX_Entity.h>
#include <VX_LayerManager.h>
#include <VX_Point.h>
#include <VX_Polyline.h>
#include <VX_Rect.h>
#include <VX_UndoRedoManager.h>
#include <VX_VariableText.h>

#include <QRgb>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class CVXZoom;
class QPainter;
class VX_Action;
class VX_Archive;
class VX_CCPManager;
class VX_ContainerEntity;
class VX_Dib;
class VX_VariableBarcode;
struct tagARCLOGFONT;
struct tagLogBarMarkType;
struct tagOnBaseline;
struct tagPowerGray;
struct tagVXLOGBARCODE;
struct tagVXLOGFONT;

class VX_ContentSources;
struct tagPrintData;

/// The objects a job owns, in the order they came: only appended to (cut back after a failed
/// import), walked, and deleted at close. A vector, not a list: a million-object job would spend
/// 32 MB on list nodes.
using VX_EntityPool = std::vector<VX_Entity*>;

class CLumoraDoc : public CDocument
{
public:
    CLumoraDoc();
    ~CLumoraDoc() override;

    void Serialize(VX_Archive& ar) override;
    /// The bytes Serialize stores, written to the file while they are formatted.
    void WriteDocument(CFileWriter& file) override;
    bool IsModified() override;
    void SetModifiedFlag(bool modified = true) override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;
    void OnCloseDocument() override;

    /// The DOCINFO section: "SECTION", "DOCINFO", "101:" counter, guide lines, "ENDSEC".
    void WriteDocInfo(VX_Archive& ar) const;
    /// The version line, the pen table and DOCINFO: all before the objects.
    void WriteHead(VX_Archive& ar) const;
    /// Reads the section after its "DOCINFO" line; replaces the guide lines and the counter.
    void ReadDocInfo(VX_Archive& ar);
    /// After a load: the counter goes above every object name that is a number.
    void RaiseSerialAboveNames();

    /// Adds the members of a container to the pool, depth first: a member that is a
    /// container has its own members added before itself.
    static void AddContainerToPool(const VX_ContainerEntity* container, VX_EntityPool& pool);
    /// Deletes every object of the list and empties it; a null or empty list is left alone.
    static void DeleteListEntities(VX_EntityList* list);

    /// Deletes the 3-D preview copies.
    void Clear3DPreview();
    /// Fills the 3-D preview list from the selection: copies in selection order while the work
    /// piece has no surfaces, else the selection wrapped onto them (LumoraDoc_3D.cpp).
    void Rebuild3DPreview();
    /// Replaces the wrappable selected objects by their copies wrapped onto the work piece, as
    /// one undo step; nothing changes when there is nothing to attach.
    void Attach3DObjects();
    /// Refresh after any change of selection or geometry: edit state, selection box and area,
    /// capability flags, rotation base point, property-bar type, object-list rows.
    void OnSelectionChanged();

    /// The listener hears of every change from now on (null and a second registration are
    /// ignored); not owned, it must be removed before it goes.
    void AddListener(CDocumentListener* listener);
    void RemoveListener(CDocumentListener* listener);

    VX_EntityPool& GetEntityPool() { return m_EntityPool; }
    VX_EntityList& GetEntityList() { return m_EntityList; }
    VX_EntityList& GetSelectionList() { return m_SelectionList; }
    const VX_EntityList& Get3DPreviewList() const { return m_3DPreviewList; }
    /// The 3-D work piece: made and destroyed with the document, never in the job file.
    CPart& GetPart() { return *m_Part; }
    const CPart& GetPart() const { return *m_Part; }
    const VX_Rect& GetSelectionBox() const { return m_SelectionBox; }
    const VX_Rect& GetSelectionArea() const { return m_SelectionArea; }
    std::vector<std::unique_ptr<GuideLine>>& GetGuideLines() { return m_GuideLines; }
    VX_LayerManager& GetLayerManager() { return m_LayerManager; }
    unsigned GetEntitySerial() const { return m_EntitySerial; }
    void SetEntitySerial(unsigned serial) { m_EntitySerial = serial; }
    int GetEditState() const { return m_EditState; }

    // --- selection, tool stack and registration (LumoraDoc_Selection.cpp) ---
    /// Pushes a tool and makes it current (null is ignored; a full stack refuses, ends and
    /// deletes it). The stack owns its tools.
    void PushAction(VX_Action* action);
    /// Deletes the top tool; the one below becomes current.
    void PopAction();
    VX_Action* GetCurrentAction() const { return m_pCurrentAction; }
    int GetActionDepth() const { return m_ActionTop + 1; }
    int GetPrevToolKind() const { return m_PrevToolId; }
    void SetPrevToolKind(int id) { m_PrevToolId = id; }
    int GetCurToolKind() const { return m_CurToolId; }
    /// Restores the kind a tool pushed for a moment (the temporary pan) took over.
    void SetCurToolKind(int id) { m_CurToolId = id; }
    int GetActiveCommandKind() const { return m_ActiveCommandKind; }
    void SetActiveCommandKind(int id) { m_ActiveCommandKind = id; }
    void SetEditState(int state) { m_EditState = state; }
    /// Recomputes the capability flags.
    void UpdateBarButtons();
    int CanMultiConvert() const { return m_CanMultiConvert; }
    int HasGroupSelected() const { return m_HasGroup; }
    int CanConvert() const { return m_CanConvert1; }
    int CanOffset() const { return m_CanOffset; }
    /// Segments of the first selected object, kept with the selection: the command states
    /// read it on every refresh, and counting a group of 400,000 lines each time starved the
    /// interface.
    int GetFirstSelectedSegments() const { return m_FirstSelectedSegments; }
    int GetPropertyBarType() const { return m_PropertyBarType; }
    unsigned char GetTextAlign() const { return m_TextAlign; }
    const VX_Point& GetRotateBasePt() const { return m_RotateBase; }
    void DrawSelectionMarks(QPainter* dc, const CVXZoom* zoom, int mode);
    void AddToPool(VX_Entity* entity);
    /// add: appends to the order and the object list; remove: unlinks (it stays in the pool).
    bool AddRemoveEntity(VX_Entity* entity, bool add);
    /// Undo record "added" for the last object of the order; sets the modified flag.
    void RecordAddUndo();
    /// Undo record "modified" (or of the given kind) for the selection (put in document order
    /// first); sets the modified flag. 0 when nothing is selected.
    int RecordModifyUndo(int op = OpType::Modified);
    /// Undo record "modified" for the given objects, whatever is selected (an editor's own
    /// object); sets the modified flag. 0 for an empty list.
    int RecordModifyUndo(const VX_EntityList& objects, int op = OpType::Modified);
    /// Removes the selected objects from the order (they stay in the pool), with undo.
    void DeleteSelection();
    /// Selects (an object already selected is not added twice) or deselects; false for null
    /// or when deselecting an object that is not selected.
    bool SelectEntity(VX_Entity* entity, bool select, int unused = 0);
    void ClearSelection();
    /// Zero-based place of the object in the list, -1 when absent or null.
    static int GetNodeIndex(const VX_EntityList* list, const VX_Entity* entity);
    int GetSelectedCount() const;
    /// The entity serial counter, then counts on.
    unsigned NextEntityNumber();
    bool CanAutoConnect() const;
    /// Lets a node editor rebuild itself from the changed object.
    void RefreshEditTool();
    /// Sets the property-bar auto refresh flag and returns the previous value.
    int SwapAutoRefresh(int value);
    QRgb GetCurrentLayerColor(int& pen, QRgb& colour);
    /// Colour of pen 0..255; 0 for any other number.
    QRgb GetLayerColor(int pen) const;
    void SelectAll();
    void InvertSelection();
    void SelectByLayer(int pen);
    bool SelectFromObjectList(const std::vector<int>& rows, std::vector<int>& rejected);
    /// Registers a new object: id, name from the serial counter, the current pen (when asked),
    /// pool, order, undo, selection, refresh and the hint (45 with the selection area, or a
    /// drawing tool's id with the object).
    void RegisterNewEntity(VX_Entity* entity, long hint, bool currentPen = true);

    // --- clipboard (LumoraDoc_Clipboard.cpp) ---
    /// Copies the selection into the application's entity clipboard.
    void CopySelection();
    void CutSelection();
    /// Adds fresh copies of the clipboard's objects (moved by the paste offset, with new ids
    /// and names) at the end of the order and selects them; one undo record. Needs a tool.
    void PasteEntities();

    // --- structure, names, locks, placement and order (editing/) ---
    /// One path of every selected object's segments (each its own subpath), last in the order,
    /// on the current pen; the sources leave the order. One undo step.
    void CombineSelection();
    /// One path per segment of the first selected object, in its place at the end of the order.
    void BreakApartSelection();
    /// One group of the selected objects (they keep their pens) at the end of the order.
    void GroupSelection();
    /// The members of each selected group take its place in the order and the selection.
    void UngroupSelection();
    /// Every selected object that can become a curve is replaced by a path at the end of the order.
    void ConvertSelectionToCurve();
    /// Renames the first selected object (undo "renamed"); nothing while it is locked.
    void SetEntityName(const QString& name);
    /// The first selected object's name; empty for no selection or a locked first object.
    void GetEntityName(QString& name) const;
    /// New ids, names and pool places for the members of an imported container, depth first.
    void RenumberImported(const VX_ContainerEntity* container);
    void LockSelection();
    void UnlockSelection();
    /// Selects exactly the locked objects of the order and unlocks them.
    void UnlockAll();
    /// Lays the first selected text along the path object's outline (the text keeps a copy).
    void AttachToPath(const VX_Entity* path);
    void DetachFromPath();
    /// Lines the selection up with its last object: horizontal 0 left, 1 centre, 2 right;
    /// vertical 0 top, 1 centre, 2 bottom; -1 leaves an axis. One undo step per axis.
    void AlignSelection(int horizontal, int vertical);
    /// Moves the selection so that the centre of its area lies on the origin.
    void CenterSelection();
    /// Spreads the selection over the fixed span (or its own box with withinSelection):
    /// modes 0 left/top edges, 1 centres, 2 equal gaps, 3 right/bottom edges; -1 leaves an axis.
    void DistributeSelection(int horizontal, int vertical, int withinSelection);
    /// Takes the objects at `positions` (ascending, distinct) out of the order and puts them
    /// back after place `index` of the order that remains (-1: at the head). Undo "order";
    /// the callers refresh. False (nothing changed, nothing recorded) for a refused request.
    bool MoveEntitiesInOrder(int index, const std::vector<int>& positions);
    /// Reorders the job for marking: mode 0 shortest path, 1 by rows, 2 by columns (count
    /// bands over the job's box), pen by pen with layerFirst. Automation objects keep their
    /// places and each run between them is reordered on its own; containers stay first in
    /// their run with their members reordered alike. One undo step; 0 for a bad mode or count.
    int OptimizeMarkOrder(int mode, int layerFirst, int count);
    /// The rules on one list (in place); 0 for a null or empty list.
    static int OrderByNearest(VX_EntityList* list, int layerFirst, int count);
    static int OrderByRows(VX_EntityList* list, int layerFirst, VX_Rect box, int count);
    static int OrderByColumns(VX_EntityList* list, int layerFirst, VX_Rect box, int count);
    /// The union of the boxes of the list's objects.
    static VX_Rect GetListBox(const VX_EntityList* list);

    // --- dashes, arrays, offsets, Booleans and joins (editing/) ---
    /// Appends the dashes (dash, gap, dash ... along the path from its first point) of the
    /// polyline; a last dash shorter than the dash length is dropped. Both lengths > 0.
    static void MakeDashes(double dash, double gap, const VX_Polyline& line, VX_PolylineList& out);
    static void MakeDashesOfList(double dash, double gap, const VX_PolylineList& lines, VX_PolylineList& out);
    /// The dashed object of one object (null when it gives no dash), on its pen.
    static std::unique_ptr<VX_Entity> MakeDashedEntity(double dash, double gap, const VX_Entity& entity);
    /// One dashed object per leaf object of the list, descending into containers.
    static void MakeDashedRecursive(double dash, double gap, const VX_EntityList& list,
                                    std::vector<std::unique_ptr<VX_Entity>>& out);
    /// The sum of the outline lengths of the selection (what the dash dialog divides).
    double SelectionOutlineLength() const;
    /// Replaces every selected object that gives dashes by its dashed object; bitmaps,
    /// automation objects and objects without a dash stay selected. One undo step.
    void ConvertToDashed(double dash, double gap);
    /// Copies of the selection on a grid (order 1-4 as CArrayDlg numbers them); with
    /// variable the sources are replaced and serial numbers staggered. One undo step.
    void ArrayRect(int order, int columns, int rows, double columnSpacing, double rowSpacing, bool variable);
    /// Copies of the selection along a circle of the radius whose centre lies left of each
    /// object. One undo step.
    void ArrayCircle(double radius, int count, double startAngle, double stepAngle, bool even, bool rotate,
                     bool counterClockwise, bool variable);
    /// Copy k of `total`: every serial number starts k increments on and steps total increments.
    static void CopyTextVariables(VX_Entity* copy, int total, int k);
    /// Contours of every selected object (side 0 outward, 1 inward); with deleteOld the
    /// sources that gave one leave (one undo step), else each new contour is its own step.
    void OffsetSelection(int count, int side, double distance, bool deleteOld);
    /// The Boolean of the selection with the target, by the profile's sculpt settings.
    void SculptSelection(VX_Entity* target);
    /// The same with the settings given: kind 0 union, 1 intersection, 2 difference, 3 exclusion.
    void SculptSelection(VX_Entity* target, int kind, bool keepSource, bool keepTarget);
    /// Joins the ends of the selected curves within the tolerance (mm).
    void AutoConnect(double tolerance);

    // --- tool feedback in the views' back buffers, shared by the tools of the stack so that
    // the tool that shows the grips or the snap marker need not be the one that hides them ---
    int& GripsShownFlag() { return m_GripsShown; }
    int& SnapMarkerShownFlag() { return m_SnapMarkerShown; }
    /// Moves the rotation centre; OnSelectionChanged computes it anew.
    void SetRotateBasePt(const VX_Point& p) { m_RotateBase = p; }

    // --- undo and redo (LumoraDoc_Undo.cpp) ---
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    /// Takes the listed objects out of the order with an undo record "removed" (on the undo
    /// stack when toUndo, else on the redo stack).
    void RemoveEntitiesForUndo(const VX_EntityList* entities, bool toUndo, int user);
    VX_UndoRedoManager& GetUndoManager() { return m_UndoManager; }

    // --- the box index of what is drawn (LumoraDoc_BoxIndex.cpp) ---
    /// The index of the array boxes, projected on the view plane (0 XY, 1 XZ, 2 YZ), of every
    /// drawable object of the order, members of groups in place of their group; an item's rank
    /// is its place in drawing order, the index into GetIndexedEntities (a removed object leaves
    /// a null there). The change paths note what they change and the index is updated for those
    /// objects; it is built anew on loading, after changes of order and of many objects.
    const VX_BoxIndex& GetBoxIndex(int plane = 0);
    /// The indexed objects by rank (valid after GetBoxIndex).
    const std::vector<const VX_Entity*>& GetIndexedEntities() const { return m_IndexedEntities; }
    /// The objects of the order (groups for their members) of which an indexed box meets
    /// `area` on the plane, each once, in job order: what picking and the band need to test.
    void ObjectsNear(int plane, const VX_Rect& area, std::vector<VX_Entity*>& objects);
    /// The first selected object, in job order, with an end point within `endTol` of `w` or its
    /// outline or a fill within `outlineTol` (on the XY plane); `picked` is the point found on
    /// it. Null when none.
    VX_Entity* PickSelected(const VX_Point& w, double endTol, double outlineTol, VX_Point& picked);
    /// The index is built anew at its next use. Every path that changes geometry or order and
    /// does not note its objects calls this (undo and redo, reordering, loading).
    void InvalidateBoxIndex();
    /// Whether the indexes, as they stand, find exactly what a walk over all objects finds (tests).
    bool BoxIndexMatchesWalk();

    // --- selection transforms (LumoraDoc_Transform.cpp); callers record the undo entry ---
    void MoveSelection(double dx, double dy, double dz, bool redraw);
    void ScaleSelection(const VX_Point& base, double sx, double sy, double sz, bool redraw);
    void RotateSelection(const VX_Point& centre, const double& angle, bool redraw, int plane);
    void MirrorSelection(const VX_Point& p1, const VX_Point& p2, bool redraw);
    void LeanSelection(const int& axis, const VX_Point& base, const double& factor, bool redraw, int plane);
    /// The mirror commands: about the horizontal (vertical true) or vertical line through the
    /// selection box's centre, with undo and repaint.
    void MirrorSelectionAboutCentre(bool vertical);
    void GetSelectionPosition(double* x, double* y, double* z) const;
    void GetSelectionSize(double* x, double* y, double* z) const;
    /// Puts copies of the selection in its place and selects them (one undo record).
    void AddTransformedCopies();
    /// New ids and names for the members of a group copy (nested groups first); they join the pool.
    void RenumberContainer(const VX_EntityList& members);

    // --- import (LumoraDoc_Import.cpp) ---
    /// New ids, names ("%u" of the serial counter) and pool places for the members of an
    /// imported container, nested groups' members first; the container is the caller's.
    void RenumberImported(VX_ContainerEntity* container);
    /// Registers an imported object under the file's name: a group's members are renumbered,
    /// a bitmap's resolution becomes its pen's DPI; then pool, order, undo, selection and
    /// the refresh with the selection area. The object keeps its pens. The document owns it.
    /// false, the job unchanged and the object still the caller's, when memory ran out.
    bool RegisterImportedEntity(VX_Entity* entity, const QString& name);

    // --- property access (LumoraDoc_Properties.cpp) ---
    void SetAlignType(int align, int columns, int rows, double dx, double dy);
    void GetAlignType(int& align, int& columns, int& rows, double& dx, double& dy) const;
    void SetDotOnLaserTime(std::uint32_t time);
    bool GetDotOnLaserTime(std::uint32_t& time) const;
    void SetCurveClosed(bool closed);
    /// The first selected object is a curve whose every subpath is closed.
    bool IsCurveClosed() const;
    bool CanCloseCurve() const;
    void SetEllipseSEAngle(double start, double end);
    bool GetEllipseSEAngle(double& start, double& end) const;
    void SetRectRoundness(double tl, double bl, double br, double tr);
    bool GetRectRoundness(double& tl, double& bl, double& br, double& tr) const;
    void SetPolygonEdgeNum(int edges);
    bool GetPolygonEdgeNum(int& edges) const;
    void SetSelectionFill(unsigned fill, const FillData& data, int markMode);
    bool GetSelectionFill(unsigned fill, FillData& data, int& markMode) const;
    /// A fill change in two steps, so the slow hatching can run on a worker while the user
    /// interface shows progress: Prepare copies the selection (user-interface thread),
    /// HatchPrepared hatches the copies (any thread, touches no document state), and
    /// CommitPreparedFill puts them into the selection as one undo step. Dropping the copies
    /// instead leaves every object as it was. Commit refuses (false) when the selection has
    /// changed since Prepare.
    struct PreparedFill
    {
        unsigned fill = 0;
        FillData data;
        int markMode = 0;
        std::vector<const VX_Entity*> originals;
        std::vector<std::unique_ptr<VX_Entity>> copies;
    };
    PreparedFill PrepareSelectionFill(unsigned fill, const FillData& data, int markMode) const;
    static void HatchPrepared(PreparedFill& prepared);
    bool CommitPreparedFill(const PreparedFill& prepared);
    /// Pen 0..255 for every selected object.
    void SetSelectionLayer(int pen);
    /// On-laser times of the selected points from t1 at the field centre to t2 at the corner.
    void OptimizeDotEnergy(std::uint32_t t1, std::uint32_t t2);
    /// t1 + (t2 - t1) * distance / radius, the ratio held in [0, 1], truncated.
    static std::uint32_t DotOnLaserTime(std::uint32_t t1, std::uint32_t t2, double distance, double radius);
    void SetTextProperty(const tagVXLOGFONT& font);
    bool GetTextProperty(tagVXLOGFONT& font) const;
    void SetArcTextProperty(const tagARCLOGFONT& arc);
    bool GetArcTextProperty(tagARCLOGFONT& arc) const;
    /// Only while the selection's text lies on a base line (text alignment 2).
    void SetOnBaselineProperty(const tagOnBaseline& baseline);
    bool GetOnBaselineProperty(tagOnBaseline& baseline) const;
    /// Texts take copies of the items.
    void SetVariableTextProperty(const VX_VariableTextList& items);
    /// The first selected text's items (owned by it), or null.
    const VX_VariableTextList* GetVariableTextProperty() const;
    void SetStaticTextContent(const QString& text);
    bool GetStaticTextContent(QString& text) const;
    /// Arc texts (type 11): whether the content is printed on the label.
    void SetPrintProperty(const tagPrintData& data);
    bool GetPrintProperty(tagPrintData& data) const;

    // --- variable contents around every mark (LumoraDoc_VariableContent.cpp) ---
    /// Where items read clock, files, hosts and the operator; not owned; null: contents stay.
    void SetContentSources(VX_ContentSources* sources) { m_ContentSources = sources; }
    VX_ContentSources* GetContentSources() const { return m_ContentSources; }
    /// Before a mark, over the selection or the document order: dates, file lines, counter
    /// checks, then host and operator items. False stops the run (the sources hold why).
    /// `changed` is set when contents changed, and whenever an item may vary per mark, so that
    /// a run builds every pass. The modified flag follows `changed`, also after a failure.
    bool UpdateContentBeforeMark(bool selectedOnly, int& changed);
    /// After a mark: serial numbers and file lines advance; true when any changed (modified
    /// flag set). No undo record, no repaint.
    bool UpdateContentAfterMark(bool selectedOnly);
    bool GetTextContent(QString& text) const;
    void SetBarcodeProperty(const QString& value, const tagVXLOGBARCODE& barcode, const tagVXLOGFONT& font);
    bool GetBarcodeProperty(QString& value, tagVXLOGBARCODE& barcode, tagVXLOGFONT& font) const;
    void SetBarcodeMarkType(const tagLogBarMarkType& markType);
    bool GetBarcodeMarkType(tagLogBarMarkType& markType) const;
    /// The first selected bar code's family options (an owned copy), or null.
    std::unique_ptr<VX_VariableBarcode> GetVariableBarcode() const;
    /// Every selected bar code takes the object's options; one undo step.
    void SetVariableBarcodeProperty(const VX_VariableBarcode& property);
    /// Why the first selected bar code could not be encoded with these values (empty: it can),
    /// tried on a copy before anything is applied; `fault` gets the reason's kind
    /// (VX_Barcode::GetEncodeFault) for the interface to word.
    QString TryBarcodeProperty(const QString& value, const tagVXLOGBARCODE& barcode, const tagVXLOGFONT& font,
                               int* fault = nullptr) const;
    QString TryVariableBarcode(const VX_VariableBarcode& property, int* fault = nullptr) const;
    void SetDibBrightness(int value);
    void SetDibContrast(int value);
    void SetDibShowGray(int value);
    void SetDibShowReverse(int value);
    void SetDibMarkMode(int value);
    bool GetDibBrightness(int& value) const;
    bool GetDibContrast(int& value) const;
    bool GetDibShowGray(int& value) const;
    bool GetDibShowInvert(int& value) const;
    bool GetDibMarkMode(int& value) const;
    void SetDibPowerGray(const tagPowerGray& table);
    bool GetDibPowerGray(tagPowerGray& table) const;
    /// Every bitmap of the job on the pen (inside groups too) takes the resolution.
    void ApplyLayerDpi(int pen, double dpi);
    /// Repaints the objects on the pen or filled with it.
    void RedrawLayerEntities(int pen);

private:
    void ReleasePool();

    // --- what the listeners are told and asked (LumoraDoc.cpp) ---
    template <typename Call> void Notify(const Call& call)
    {
        // A listener may remove itself while it is told.
        const std::vector<CDocumentListener*> listeners = m_listeners;
        for (CDocumentListener* l : listeners)
            call(*l);
    }
    /// Every listener repaints its views for the hint.
    void UpdateViews(long hint, const void* hintData);
    /// The listener that has the active view, or null.
    CDocumentListener* ViewListener() const;
    bool HasActiveView() const { return ViewListener() != nullptr; }
    bool ActiveViewIs3D() const;
    /// The lowest level any listener reports; 2 without listeners.
    int UserLevel() const;
    VX_CCPManager* EntityClipboard() const;
    bool HasMainWindow() const;

    std::vector<CDocumentListener*> m_listeners; ///< not owned

    VX_EntityPool m_EntityPool;    ///< owns every object ever held, members of containers included
    VX_EntityList m_EntityList;    ///< the job's order: drawn, listed, marked and stored so
    VX_EntityList m_SelectionList; ///< not owning
    VX_ContentSources* m_ContentSources = nullptr;
    VX_EntityList m_3DPreviewList; ///< owns its copies
    std::unique_ptr<CPart> m_Part = std::make_unique<CPart>();
    int m_ActiveCommandKind = 0;
    VX_Rect m_SelectionBox;
    VX_Rect m_SelectionArea;
    VX_Point m_RotateBase;
    int m_EditState = -1; ///< -1 new, 0 nothing selected, 1-2 set by tools, 3 first selected locked
    int m_CanMultiConvert = 0;
    int m_HasGroup = 0;
    int m_CanConvert1 = 0;
    int m_CanConvert2 = 0;
    int m_CanOffset = 0;
    int m_FirstSelectedSegments = 0;
    unsigned m_EntitySerial = 0; ///< name of the next new object; DOCINFO code 101
    int m_PropertyBarType = 0;
    unsigned char m_TextAlign = 0;
    std::vector<std::unique_ptr<GuideLine>> m_GuideLines;
    /// Marks the box index stale on entry and at every exit of a change path, so a redraw
    /// in the middle of the change rebuilds it and one after the change does too.
    struct BoxIndexGuard
    {
        explicit BoxIndexGuard(CLumoraDoc* d) : doc(d) { doc->InvalidateBoxIndex(); }
        ~BoxIndexGuard() { doc->InvalidateBoxIndex(); }
        BoxIndexGuard(const BoxIndexGuard&) = delete;
        BoxIndexGuard& operator=(const BoxIndexGuard&) = delete;
        CLumoraDoc* doc;
    };
    /// The drawable objects in drawing order with their boxes on the plane and the objects of
    /// the order they belong to, as a walk over the order finds them.
    void CollectIndexItems(int plane, std::vector<const VX_Entity*>& entities,
                           std::vector<VX_Entity*>& owners, std::vector<VX_BoxIndex::Item>& items) const;
    std::uint64_t OrderFingerprint() const;
    /// What an edit does to the indexed objects; applied at the next use of the index.
    struct IndexEdit
    {
        enum class Kind
        {
            Changed, ///< changed in place (re-read at every use until the next edit)
            Removed, ///< left the order
            Added,   ///< appended to the order
        };
        Kind kind;
        VX_Entity* object;
        std::uint32_t first = 0; ///< its first rank
        std::uint32_t count = 0; ///< its number of ranks
    };
    /// Notes objects (of the order or members) that are about to change in place or leave the
    /// order; an object just appended to the order. Too many at once mark the index stale.
    void NoteIndexChanged(const VX_EntityList& objects);
    void NoteIndexRemoved(const VX_EntityList& objects);
    void NoteIndexAdded(VX_Entity* object);
    void NoteIndexEdits(const VX_EntityList& objects, IndexEdit::Kind kind);
    /// Brings the ranks and the built planes up to date with the noted edits; false when the
    /// index must be built anew (an edit it cannot follow, or too many since the build).
    bool ApplyIndexEdits();
    /// Builds the ranks and the plane's index from a walk of the order.
    void RebuildIndex(int plane);
    /// Builds the plane's index from the ranks as they stand.
    void BuildIndexPlane(int plane);
    /// The objects' ranks, found through a built plane; false when one cannot be found.
    bool FindIndexRanks(const VX_EntityList& objects, IndexEdit::Kind kind, std::vector<IndexEdit>& edits);
    /// Notes the selection changed on entry and again on exit, so that a redraw in the middle
    /// of the change sees it and one after it does too.
    struct IndexChangeGuard
    {
        explicit IndexChangeGuard(CLumoraDoc* d) : doc(d) { doc->NoteIndexChanged(doc->m_SelectionList); }
        ~IndexChangeGuard() { doc->NoteIndexChanged(doc->m_SelectionList); }
        IndexChangeGuard(const IndexChangeGuard&) = delete;
        IndexChangeGuard& operator=(const IndexChangeGuard&) = delete;
        CLumoraDoc* doc;
    };
    struct PlaneIndex
    {
        VX_BoxIndex index;
        bool current = false; ///< built from the ranks and updated with every edit applied
    };
    PlaneIndex m_BoxIndexes[3];
    std::vector<const VX_Entity*> m_IndexedEntities;
    std::vector<VX_Entity*> m_IndexedOwners; ///< by rank: the object of the order (a member's group)
    bool m_IndexRanksValid = false;
    std::size_t m_IndexedOrderSize = 0;     ///< the length of the order the ranks stand for
    std::uint64_t m_IndexedOrder = 0;       ///< the fingerprint of that order
    std::size_t m_IndexHoles = 0;           ///< ranks of removed objects
    std::vector<IndexEdit> m_IndexEdits;    ///< noted, and the last edit's changed objects
    std::vector<std::uint32_t> m_NearRanks; ///< kept between queries to spare allocations
    VX_LayerManager m_LayerManager;
    int m_PrevToolId = 0;
    int m_CurToolId = 0;
    int m_AutoRefreshPropertyBar = 1;
    int m_GripsShown = 0;
    int m_SnapMarkerShown = 0;

    // --- change protocol ---
    enum class ChangeRefresh
    {
        None,      ///< values that are not drawn: no refresh, no repaint
        Selection, ///< OnSelectionChanged only
        Full,      ///< RefreshEditTool, OnSelectionChanged, UpdateBarButtons
    };
    struct SelectionChange
    {
        bool recordUndo = true;        ///< false: the caller recorded (selection transforms)
        int undoOp = OpType::Modified; ///< the kind of the undo record
        bool needsView = false;        ///< refused without an active view
        ChangeRefresh refresh = ChangeRefresh::Full;
        long hint = 45; ///< update hint with the selection area; 0 none
        bool aroundMarker =
            false; ///< in the view's buffer: the rotation centre hidden and shown, old and new area repainted
        bool spaceAreas = false; ///< the new area and the union through the view's 3-D conversions (move)
        bool evenLocked = false; ///< also with a locked first object (unlocking)
    };
    /// Guard, undo record, the change on every selected object, refresh, hint. False when refused.
    bool ChangeSelection(const SelectionChange& how, const std::function<void(VX_Entity&)>& change);
    static SelectionChange PropertyChange(bool refresh);
    static SelectionChange TransformChange(bool redraw, long hint);
    /// Ends the current tool's selection; without a tool the document empties it itself.
    void EndToolSelection();
    void ReleaseActions();
    /// Tells the listeners which tool is current now.
    void NotifyCurrentTool();
    using RemovalRecorder = std::function<void(const VX_EntityList&, const VX_IndexList&)>;
    /// Unlinks the objects `pick` chooses (they stay in the pool), has `record` record them
    /// with their former positions, deletes their rows and refreshes.
    void RemoveFromOrder(const std::function<bool(VX_Entity&)>& pick, const RemovalRecorder& record);
    void ReinsertEntities(const VX_EntityList& entities, const VX_IndexList& positions);
    /// Selects the objects an undo step restored (those in the order) and refreshes.
    void SelectRestored(const VX_EntityList& entities);
    void RestoreOrder(const VX_EntityList& order);
    void StepHistory(bool undo);
    bool TopIs(bool undo, int op) const;
    /// Refresh after a new selection, with its marks and the tool's overlay drawn into the
    /// active view's buffer.
    void DrawNewSelection();
    /// Undo, redo and the mirror commands in the document's command table.
    void RegisterEditCommands();
    /// Members of a container copy join the pool (a group's get ids and names).
    void AdoptContainerCopy(VX_Entity* copy);
    /// New objects (copies the document takes over) get ids and names, join the pool and
    /// the end of the order and become the selection; one undo record, refresh and hint.
    void AddCopiesAsSelection(const VX_EntityList& copies);
    void SetDibValue(void (VX_Dib::*set)(int), int value, bool refresh);
    bool GetDibValue(int (VX_Dib::*get)() const, int& value) const;

    // --- structural changes (editing/) ---
    /// The order without the objects of `gone`, then `added`.
    static VX_EntityList OrderWithout(const VX_EntityList& order,
                                      const std::unordered_set<const VX_Entity*>& gone,
                                      const VX_EntityList& added);
    /// A new object of an operation: id, name from the counter, the current pen, the pool.
    void AdoptNewEntity(VX_Entity* entity);
    /// The structural change protocol: the selected objects leave the order (undo "removed"
    /// with their places), `order` becomes the order and `selection` (objects of it) the
    /// selection (undo "added"), both one step (undo "compound"); modified flag, object list,
    /// refresh and hint. Every new object is built before this, so a failure changes nothing.
    void CommitStructureChange(VX_EntityList order, const VX_EntityList& selection);
    /// The copies of an array enter the job: added after the sources (deselected), or in the
    /// sources' place with `replace`; one undo step.
    void FinishArray(const VX_EntityList& copies, bool replace);

    static constexpr int kActionStackSize = 10;
    std::array<VX_Action*, kActionStackSize> m_ActionStack{}; ///< owned
    int m_ActionTop = -1;
    VX_Action* m_pCurrentAction = nullptr;
    VX_UndoRedoManager m_UndoManager;
};
