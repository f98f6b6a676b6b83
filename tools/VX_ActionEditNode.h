#pragma once
// VX_ActionEditNode (tool 3): edits one Bezier path node by node. Nodes are picked by click,
// Shift-click or band and dragged alone or together; a handle or a point of the curve itself
// is dragged by the node rules; a double click adds or deletes nodes; the right button opens
// the node commands. Every change is made on the working copy, shown in XOR during the
// gesture and committed (one undo step for the edited path) when the gesture or command ends.
// Selected nodes point into the working copy; after a path operation the ones it no longer
// holds are dropped before any is read. User-interface thread.

#include "VX_ActionEditObject.h"

#include <VX_BezierNode.h>

#include <QPoint>

#include <functional>
#include <unordered_map>
#include <vector>

class QMenu;
class VX_Bezier;

/// Tests answer the node menu: the command chosen from the menu as shown (0: dismissed).
using NodeMenuAnswererFn = std::function<unsigned(QMenu*)>;
NodeMenuAnswererFn& NodeMenuAnswerer();

class VX_ActionEditNode : public VX_ActionEditObject
{
public:
    /// What a press grabbed.
    enum PressKind
    {
        PressNone = 0,
        PressNode = 1,  ///< the only selected node
        PressNodes = 2, ///< one of several selected nodes: all move
        PressIn = 3,    ///< the incoming handle of the selected node
        PressOut = 4,   ///< the outgoing handle
        PressCurve = 5, ///< a point of the curve between two nodes
    };
    /// Command bits of the command state.
    enum Command : int
    {
        CanAdd = 0x001,
        CanDelete = 0x002,
        CanConnect = 0x004,
        CanSplit = 0x008,
        CanToLine = 0x010,
        CanToCurve = 0x020,
        CanCusp = 0x040,
        CanSmooth = 0x080,
        CanSymmetric = 0x100,
        CanReverse = 0x200,
        CanClose = 0x400,
        CanAlign = 0x800,
    };

    VX_ActionEditNode(CLumoraDoc* doc, CLumoraView* view);
    ~VX_ActionEditNode() override;

    void End() override;
    void Reload() override;
    void Draw(QPainter* dc, int mode) override;
    void ResetFeedback() override;
    void OnLButtonDown(unsigned flags, const QPoint& point) override;
    void OnLButtonUp(unsigned flags, const QPoint& point) override;
    void OnLButtonDblClk(unsigned flags, const QPoint& point) override;
    void OnRButtonDown(unsigned flags, const QPoint& point) override;
    void OnMouseMove(unsigned flags, const QPoint& point) override;

    /// The hover hit test: the press kind a press here would give.
    int HitTestNode(const QPoint& point);

    // --- commands (results: 1 done or nothing to do, 0 precondition not met) ---
    void UpdateCommandState();
    int GetCommandState() const { return m_commands; }
    bool Can(int bit) const { return (m_commands & bit) != 0; }
    int AddNode();
    /// May delete the whole object, and then this tool: return at once.
    int DeleteNode();
    int ConnectNodes();
    int SplitCurve();
    int ToLine();
    int ToCurve();
    int SetNodeState(int state);
    int ReverseCurve();
    int CloseCurve();
    int AlignNodes(bool horizontal, bool vertical, bool controlPoints);
    /// Moves the selected nodes by d (mm); nothing below 1e-5 mm.
    int MoveNodesBy(const VX_Point& d);
    /// Sets the first selected node's anchor (one node) or every selected node's z.
    int SetNodePosition(const VX_Point& p);
    /// Runs a command of the node menu or bar by its id (the dialogs included).
    void RunCommand(unsigned id);
    /// Whether the command of the id is enabled now.
    bool IsCommandEnabled(unsigned id) const;

    // --- state, for the view and tests ---
    VX_Bezier* GetWorkingPath() const;
    const std::vector<VX_BezierNode*>& GetSelectedNodes() const { return m_nodes; }
    const std::vector<int>& GetSelectedSubpaths() const { return m_subpaths; }
    int GetPressKind() const { return m_pressKind; }
    bool IsCurvePointMarked() const { return m_curveMarked; }
    const VX_Point& GetMarkedPoint() const { return m_markPoint; }
    /// Selects exactly these nodes of the working copy (tests and the band).
    void SelectNodes(const std::vector<VX_BezierNode*>& nodes);

private:
    VX_BezierNode* Prev(const VX_BezierNode* n) const;
    VX_BezierNode* Next(const VX_BezierNode* n) const;
    struct NodePlace
    {
        int subpath;
        int type; ///< 1 first of an open subpath, 3 its last, 2 any other
    };
    /// Where each node of the working copy is.
    std::unordered_map<const VX_BezierNode*, NodePlace> NodePlaces() const;
    /// Drops selected nodes the working copy no longer holds and renews their subpath indices.
    void Revalidate();
    void ClearNodes();
    void AppendNode(VX_BezierNode* n, int subpath);
    void ShowMarks(QPainter* dc, bool show);
    void ToggleMarks(QPainter* dc);
    void SetNodeCursor(int kind);
    /// Commit: undo for the edited path, the working copy into it, refresh and repaint.
    void Commit(bool barUpdate, bool repaint = true);
    /// A command's start: false (command state renewed) without a working copy or, when it
    /// needs them, without selected nodes; else the marks are hidden for the change.
    bool StartCommand(bool needsNodes);
    /// A command's end: commit with bar update when it changed something, marks shown again,
    /// command state renewed.
    void FinishCommand(bool changed, bool repaint = true);
    void ShowMarksNow(bool show);
    void DragTo(const VX_Point& w);
    void FinishBand(const QPoint& end);
    void DrawBand(QPainter* dc) const;
    double Tolerance(double pixels) const;
    void RunAlignDialog();
    void RunMoveDialog();
    void RunCoordinateDialog();

    std::vector<VX_BezierNode*> m_nodes; ///< into the working copy, in selection order
    std::vector<int> m_subpaths;         ///< parallel to m_nodes
    int m_grabbed = -1;
    int m_pressKind = PressNone;
    QPoint m_lastPoint;
    int m_commands = CanReverse | CanClose;
    int m_markSubpath = -1;
    double m_markT = 0.0;
    VX_Point m_markPoint;
    VX_BezierNode* m_markBefore = nullptr;
    VX_BezierNode* m_markAfter = nullptr;
    bool m_curveMarked = false;
    QPoint m_pressPoint;
    bool m_ended = false;
    bool m_deleteOnDblClk = false;
    bool m_marksShown = false;
    // The rubber band, dragged after a press on nothing.
    bool m_banding = false;
    bool m_bandShown = false;
    bool m_bandShift = false;
    int m_bandKept = 0;
    QPoint m_bandEnd;
};
