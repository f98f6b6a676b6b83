#pragma once
// VX_ActionDrawEdit: the base of every real tool. It owns the event plumbing every tool shares
// and the XOR feedback bookkeeping: the nine selection grips (look by edit state, hit test,
// cursor, the press that pushes a transform tool), snapping of the pointer to the grid, to
// objects and to guide lines with its marker, picking an object under the pointer and the
// rotation-centre marker. Whether grips and snap marker are shown is kept by the document, so
// that a tool pushed over another can hide what the one below showed.
// User-interface thread.

#include <document/VX_Action.h>

#include <VX_Point.h>

#include <QCursor>
#include <QRect>

#include <memory>

class VX_Bezier;
class VX_Entity;
struct ToolRequest;
struct DragRequest;

class VX_ActionDrawEdit : public VX_Action
{
public:
    /// Snap kinds (the tool's snap kind).
    enum SnapKind : int
    {
        SnapNone = -1,
        SnapGrid = 1,
        SnapEnd = 2,
        SnapMid = 3,
        SnapCentre = 4,
        SnapOutline = 5, ///< on the outline or on a fill
        SnapGuide = 7,
    };
    /// Pixel tolerances of the snaps and picks.
    static constexpr double kGridTolerance = 10.0;
    static constexpr double kEndTolerance = 4.0;
    static constexpr double kMiddleTolerance = 4.0;
    static constexpr double kCentreTolerance = 8.0;
    static constexpr double kOutlineTolerance = 3.0;
    static constexpr double kGuideTolerance = 10.0;

    VX_ActionDrawEdit(CLumoraDoc* doc, CLumoraView* view, int toolId);

    // --- input: the behaviour every tool starts from ---
    /// Starts the transform of the grip under the pointer (the last hover's grip).
    void OnLButtonDown(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;
    /// Grip hover: stores the grip under the pointer and shows its cursor.
    void OnMouseMove(unsigned flags, const QPoint& point) override;
    /// Space: the Select tool replaces this tool.
    void OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    /// Starts the tool from its record; nothing unless a tool needs it.
    virtual void Start(const ToolRequest* request);

    // --- drawing ---
    /// The grips of the edit state (mode 0 shows, 4 hides; shown once, hidden once).
    void Draw(QPainter* dc, int mode) override;
    void DrawRotateCenter(QPainter* dc, int mode) override;
    void ClearSelection() override;
    void ResetFeedback() override;
    /// Hides (4) or shows (0) the selection marks, the grips and this tool's own drawing in
    /// the view's back buffer.
    void RedrawGrips(int mode);
    /// The dotted rubber band in XOR (drawing it twice erases it).
    static void DrawRubberBand(QPainter* dc, const QRect& band);

    // --- grips ---
    /// The hit rectangle of grip 0..8 in client pixels; empty for another index.
    QRect GetGripRect(int grip) const;
    /// The first grip whose rectangle holds the point; -1 for none, without a selection, when
    /// the first selected object is locked or while no grips show (edit state 2).
    int HitTestGrip(int x, int y) const;
    QCursor GetGripCursor(int grip) const;
    int GetGrip() const { return m_Grip; }
    void SetGrip(int grip) { m_Grip = grip; }

    // --- snapping: client point in, world point (projection coordinates) out ---
    /// The first snap that applies (grid, then objects, then guide lines); stores kind and
    /// point. Without a snap the result is -1 and `out` the plain world point.
    int Snap(int x, int y, VX_Point& out);
    bool SnapToGrid(int x, int y, VX_Point& out) const;
    bool SnapEndpoint(int x, int y, VX_Point& out) const;
    bool SnapMiddle(int x, int y, VX_Point& out) const;
    bool SnapCenter(int x, int y, VX_Point& out) const;
    bool SnapOnEntity(int x, int y, VX_Point& out) const;
    bool SnapFillOnEntity(int x, int y, VX_Point& out) const;
    bool SnapToGuideLine(int x, int y, VX_Point& out) const;
    int GetSnapKind() const { return m_SnapKind; }
    const VX_Point& GetSnappedPoint() const { return m_SnapPoint; }
    void DrawSnapMarker(QPainter* dc, int mode) const;
    void ShowSnapMarker();
    void EraseSnapMarker();

    // --- picking (XY projection only) ---
    /// The first unselected object of the order whose outline or fill is within 3 pixels.
    bool PickEntity(const QPoint& point, VX_Entity*& entity, VX_Point* picked) const;
    /// The first selected object whose end point (4 pixels), outline or fill (3) is near.
    bool PickSelectedEntity(const QPoint& point, VX_Entity*& entity, VX_Point& picked) const;

protected:
    /// The grips drawing of this base, whatever a tool's Draw adds.
    void DrawGrips(QPainter* dc, int mode);
    /// World distance of a pixel tolerance at the view's scale.
    double PixelsToWorld(double pixels) const;
    VX_Point ClientToWorld(const QPoint& point) const;
    /// Opens the view's back buffer; null when there is none (the caller then draws nothing).
    QPainter* BeginBuffer() const;
    void EndBuffer() const;
    /// Whether the user may edit (the user level is not 0).
    static bool CanEdit();
    /// Sets the pointer's shape on the view.
    void SetViewCursor(const QCursor& cursor) const;
    /// Registers a new object the tool made (id, name, current pen, pool, order, undo,
    /// selection, hint `hint` with the object), sets scale grips and shows the object's
    /// selection mark (when asked) and the grips. The document owns the object afterwards.
    void RegisterNewObject(std::unique_ptr<VX_Entity> entity, int hint, bool drawMark);
    /// After a change of a path being drawn: the boxes, the rotation base and the selection
    /// information.
    void RefreshPath(VX_Bezier* path);
    /// A path tool finished its path: the view renders once, so the path shows as it now
    /// stands, with its selection mark and grips.
    void ShowFinishedPath(VX_Bezier* path);
    /// The Select tool replaces this tool (which is deleted: return at once).
    void ReturnToSelect();

private:
    /// The selection box as client pixels, normalised and enlarged (4 left and top, 5 right
    /// and bottom), MFC-style: right and bottom exclusive. False without a valid box.
    bool SelectionClientBox(int& l, int& t, int& r, int& b) const;
    /// Object snaps: the first object of the order for which `test` succeeds.
    template <class Test> bool SnapObjects(int x, int y, double tolerance, Test test) const;
    /// SnapObjects for tests met only on an object's outline or fills, which lie in its box: on
    /// the top view only the objects the box index finds near the point are tested.
    template <class Test> bool SnapOutlines(int x, int y, double tolerance, Test test) const;
    /// The objects of the order whose indexed boxes come within `tol` of the world point on
    /// the top view, in job order.
    const std::vector<VX_Entity*>& ObjectsNear(const VX_Point& world, double tol) const;
    mutable std::vector<VX_Entity*> m_Near; ///< kept between picks to spare allocations

    VX_Point m_SnapPoint;
    int m_SnapKind = SnapNone;
    int m_Grip = -1;
};
