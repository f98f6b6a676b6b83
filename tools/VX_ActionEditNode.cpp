/*
 * Edits the nodes of one path on a working copy: a press picks a handle, node, piece or band, a
 * drag changes the copy, and the result is copied back to the document's entity. Marks are drawn
 * in XOR, so they are hidden before the selection or the nodes change and shown again afterwards.
 * m_nodes and m_subpaths are parallel arrays, and the node pointers belong to the working copy;
 * Revalidate drops the ones that left it. Commands pass through StartCommand before they touch the
 * path. Some calls can delete the tool, and nothing may use its members after them.
 */
#include "VX_ActionEditNode.h"

#include "NodeDialogs.h"
#include "ToolRequest.h"

#include <document/LumoraDoc.h>
#include <frame/AppServices.h>
#include <resources/Cursors.h>
#include <resources/FrameIds.h>
#include <resources/NodeEditIds.h>
#include <resources/Resource.h>
#include <view/LumoraView.h>
#include <view/ViewInput.h>

#include <DisplayUnit.h>
#include <LanguageUi.h>
#include <Menu.h>
#include <VX_Bezier.h>
#include <VX_BezierRules.h>
#include <VX_DrawInfo.h>

#include <QGuiApplication>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

/// The path as a side view shows it: every point in projection coordinates (z 0), so that the
/// plane's picking finds its pieces. Null in the top view, where the path is its own picture.
std::unique_ptr<VX_Bezier> ProjectedPath(const VX_Bezier& path, const CVXZoom& zoom)
{
    if (zoom.GetViewMode() == 0)
        return nullptr;
    std::unique_ptr<VX_Entity> copy = path.Clone();
    auto* projected = dynamic_cast<VX_Bezier*>(copy.get());
    if (!projected)
        return nullptr;
    // Let go of the base pointer only after the cast has succeeded, so that a failed cast still
    // frees the clone.
    copy.release();
    for (int s = 0; s < projected->GetSize(); ++s) {
        VX_BezierSegment* seg = projected->GetAt(s);
        for (int i = 0; i < seg->GetSize(); ++i) {
            VX_BezierNode* n = seg->GetAt(i);
            n->m_anchor = zoom.D3ToD2(n->m_anchor);
            n->m_in = zoom.D3ToD2(n->m_in);
            n->m_out = zoom.D3ToD2(n->m_out);
        }
    }
    // The clone's borders still describe the unprojected points, so they are recomputed before
    // anything is picked on it.
    projected->CalculateBorder();
    return std::unique_ptr<VX_Bezier>(projected);
}

/// The node of `to` at the place that `n` has in `from` (same subpath, same index).
VX_BezierNode* Counterpart(const VX_Bezier& from, VX_Bezier& to, const VX_BezierNode* n)
{
    // The clone keeps the order of subpaths and nodes, so equal indices mean the same node. A node
    // that is not in `from` gives null.
    for (int s = 0; s < from.GetSize() && s < to.GetSize(); ++s) {
        const VX_BezierSegment* seg = from.GetAt(s);
        for (int i = 0; i < seg->GetSize() && i < to.GetAt(s)->GetSize(); ++i)
            if (seg->GetAt(i) == n)
                return to.GetAt(s)->GetAt(i);
    }
    return nullptr;
}

/// Finds the piece of `path` within tol of w (projection coordinates) in the view's plane;
/// `on` is the point hit, as a space point of the plane (third coordinate 0 in a side view).
bool PickPiece(VX_Bezier& path, const CVXZoom& zoom, const VX_Point& w, double tol, VX_Point& on,
               VX_BezierNode*& before, VX_BezierNode*& after, double& t, int& subpath)
{
    const std::unique_ptr<VX_Bezier> projected = ProjectedPath(path, zoom);
    if (!projected)
        return path.SnapBezierOnEntity(w, on, tol, before, after, t, subpath);
    VX_BezierNode *b = nullptr, *a = nullptr;
    VX_Point hit;
    if (!projected->SnapBezierOnEntity(w, hit, tol, b, a, t, subpath))
        return false;
    // The nodes found belong to the temporary projection, which is destroyed on return, so the
    // caller gets the path's own nodes instead.
    before = Counterpart(*projected, path, b);
    after = Counterpart(*projected, path, a);
    on = zoom.D2ToD3(hit);
    return before && after;
}

} // namespace

namespace {

// The fourteen node commands in menu order, with the command bit that enables each.
struct NodeCommand
{
    unsigned id;
    int bit;
};
// Precise move and coordinate share the delete bit because they too need at least one selected
// node, which is exactly when that bit is set.
constexpr NodeCommand kNodeCommands[] = {
    {ID_NODE_ADD, VX_ActionEditNode::CanAdd},
    {ID_NODE_DELETE, VX_ActionEditNode::CanDelete},
    {ID_NODE_CONNECT, VX_ActionEditNode::CanConnect},
    {ID_NODE_SPLIT, VX_ActionEditNode::CanSplit},
    {ID_NODE_TO_LINE, VX_ActionEditNode::CanToLine},
    {ID_NODE_TO_CURVE, VX_ActionEditNode::CanToCurve},
    {ID_NODE_CUSP, VX_ActionEditNode::CanCusp},
    {ID_NODE_SMOOTH, VX_ActionEditNode::CanSmooth},
    {ID_NODE_SYMMETRIC, VX_ActionEditNode::CanSymmetric},
    {ID_NODE_REVERSE, VX_ActionEditNode::CanReverse},
    {ID_NODE_CLOSE, VX_ActionEditNode::CanClose},
    {ID_NODE_ALIGN, VX_ActionEditNode::CanAlign},
    {ID_NODE_PRECISE_MOVE, VX_ActionEditNode::CanDelete},
    {ID_NODE_COORDINATE, VX_ActionEditNode::CanDelete},
};

// A shift shorter than this is ignored by MoveNodesBy, which then returns 0.
constexpr double kMinMove = 1e-5;

} // namespace

// A function stored here is asked for the command instead of opening the popup menu; while it is
// empty the menu runs as usual.
NodeMenuAnswererFn& NodeMenuAnswerer()
{
    static NodeMenuAnswererFn answerer;
    return answerer;
}

VX_ActionEditNode::VX_ActionEditNode(CLumoraDoc* doc, CLumoraView* view)
    : VX_ActionEditObject(doc, view, ToolId::EditNode)
{
}

VX_ActionEditNode::~VX_ActionEditNode()
{
    // End has normally done the clean-up. Without it, only the document is informed here and
    // nothing is drawn. m_edited belongs to the document, so its presence there is checked first.
    if (m_ended)
        return;
    m_ended = true;
    if (ViewAlive() && m_edited && EditedInDocument()) {
        GetDocument()->OnSelectionChanged();
        GetDocument()->UpdateBarButtons();
    }
}

// Null when there is no working copy or it is not a path, so callers have to test the result.
VX_Bezier* VX_ActionEditNode::GetWorkingPath() const
{
    return dynamic_cast<VX_Bezier*>(m_work.get());
}

VX_BezierNode* VX_ActionEditNode::Prev(const VX_BezierNode* n) const
{
    VX_Bezier* path = GetWorkingPath();
    return path && n ? path->GetPreNode(n) : nullptr;
}

VX_BezierNode* VX_ActionEditNode::Next(const VX_BezierNode* n) const
{
    VX_Bezier* path = GetWorkingPath();
    return path && n ? path->GetNextNode(n) : nullptr;
}

double VX_ActionEditNode::Tolerance(double pixels) const
{
    return PixelsToWorld(pixels);
}

// Maps each node to its subpath and its type: 1 is the first node of an open subpath, 3 its last
// and 2 everything else. An open subpath of three nodes gives 1, 2, 3, a closed one 2, 2, 2, and a
// lone node in an open one 1.
std::unordered_map<const VX_BezierNode*, VX_ActionEditNode::NodePlace> VX_ActionEditNode::NodePlaces() const
{
    // One walk of the path, so checking many selected nodes stays linear.
    std::unordered_map<const VX_BezierNode*, NodePlace> places;
    VX_Bezier* path = GetWorkingPath();
    for (int s = 0; path && s < path->GetSize(); ++s) {
        const VX_BezierSegment* seg = path->GetAt(s);
        const int last = seg->GetSize() - 1;
        for (int i = 0; i <= last; ++i)
            places[seg->GetAt(i)] = {s, seg->IsClosed() ? 2 : i == 0 ? 1 : i == last ? 3 : 2};
    }
    return places;
}

// Drops selected nodes that are no longer in the working path as well as duplicates, keeps the
// order of the rest and looks up their subpath indices again. Run it after anything that inserts,
// removes or joins nodes, since both the pointers and the indices may be out of date.
void VX_ActionEditNode::Revalidate()
{
    // A few nodes are looked up one by one (the hover runs this on every move); many through
    // one table of the path.
    VX_Bezier* path = GetWorkingPath();
    constexpr std::size_t kFew = 8;
    std::unordered_map<const VX_BezierNode*, NodePlace> places;
    if (m_nodes.size() > kFew)
        places = NodePlaces();
    auto subpathOf = [&](const VX_BezierNode* n) {
        int s = -1;
        if (!path || !n)
            return -1;
        if (m_nodes.size() <= kFew)
            return path->GetNodeType(n, s) != 0 ? s : -1;
        const auto it = places.find(n);
        return it == places.end() ? -1 : it->second.subpath;
    };
    std::vector<VX_BezierNode*> kept;
    std::vector<int> subpaths;
    std::unordered_set<const VX_BezierNode*> seen;
    for (VX_BezierNode* n : m_nodes) {
        const int s = subpathOf(n);
        if (s >= 0 && seen.insert(n).second) {
            kept.push_back(n);
            subpaths.push_back(s);
        }
    }
    // m_grabbed is an index into m_nodes, so once an entry has gone it could point at a different
    // node.
    if (kept.size() != m_nodes.size())
        m_grabbed = -1;
    m_nodes = std::move(kept);
    m_subpaths = std::move(subpaths);
    // The curve mark lasts only while both nodes of its piece are still in the path.
    int s = -1;
    if (m_curveMarked &&
        (!path || path->GetNodeType(m_markBefore, s) == 0 || path->GetNodeType(m_markAfter, s) == 0))
        m_curveMarked = false;
}

// Nothing is erased here. Hide the marks first, because ToggleMarks draws from m_nodes and could
// not remove the old ones afterwards.
void VX_ActionEditNode::ClearNodes()
{
    m_nodes.clear();
    m_subpaths.clear();
    m_grabbed = -1;
}

// Both arrays grow together; an index must mean the same node in each.
void VX_ActionEditNode::AppendNode(VX_BezierNode* n, int subpath)
{
    m_nodes.push_back(n);
    m_subpaths.push_back(subpath);
}

void VX_ActionEditNode::SelectNodes(const std::vector<VX_BezierNode*>& nodes)
{
    QPainter* dc = BeginBuffer();
    ShowMarks(dc, false);
    m_curveMarked = false;
    m_nodes = nodes;
    // The zeros only give the array its length; Revalidate puts the real subpath indices in.
    m_subpaths.assign(nodes.size(), 0);
    Revalidate();
    ShowMarks(dc, true);
    if (dc)
        EndBuffer();
    UpdateCommandState();
}

void VX_ActionEditNode::SetNodeCursor(int kind)
{
    // Nodes and handles share the move cursor; only a piece and empty space have their own.
    const unsigned id = kind == PressCurve  ? IDC_CURSOR_NODE_CURVE
                        : kind == PressNone ? IDC_CURSOR_NODE
                                            : IDC_CURSOR_NODE_MOVE;
    SetViewCursor(LoadProgramCursor(id));
}

// --- marks ---

void VX_ActionEditNode::ToggleMarks(QPainter* dc)
{
    // Draws the marks for the current selection in XOR, so a second call with the same selection
    // and zoom removes them. ShowMarks keeps track of which of the two a call does.
    CLumoraView* view = GetView();
    if (!dc || !view || (!m_curveMarked && m_nodes.empty()))
        return;
    const CVXZoom& zoom = view->GetZoom();
    dc->save();
    QPen pen;
    SetDrawInfo(dc, VX_DrawMode::Xor, pen, qRgb(0, 0, 0));
    dc->setRenderHint(QPainter::Antialiasing, false);
    auto at = [&zoom](const VX_Point& p) { return zoom.WPtoLP_3D(p); };
    auto square = [&](const VX_Point& p, int half) {
        const QPoint c = at(p);
        dc->fillRect(QRect(c.x() - half, c.y() - half, 2 * half, 2 * half), Qt::black);
    };
    // A marked piece takes precedence over the nodes, and handles appear only when a single node
    // is selected.
    if (m_curveMarked) {
        dc->setBrush(Qt::NoBrush);
        const QPoint c = at(m_markPoint);
        dc->drawEllipse(QRect(c.x() - 4, c.y() - 4, 8, 8));
    } else if (m_nodes.size() > 1) {
        // One square per spot: two on one pixel would cancel out in XOR.
        std::set<std::pair<int, int>> drawn;
        for (const VX_BezierNode* n : m_nodes) {
            const QPoint c = at(n->m_anchor);
            if (drawn.insert({c.x(), c.y()}).second)
                square(n->m_anchor, 4);
        }
    } else {
        // m_nodes cannot be empty here: without a curve mark the first test has already returned.
        const VX_BezierNode* n = m_nodes.front();
        square(n->m_anchor, 4);
        auto handle = [&](const VX_Point& h, const VX_Point& anchor) {
            square(h, 2);
            dc->drawLine(at(h), at(anchor));
        };
        // A node's kind describes the piece that arrives at it. When n is Cubic, the piece from p
        // to n is shaped by p's out handle and n's in handle, so both are shown.
        if (const VX_BezierNode* p = Prev(n); p && n->m_kind == VX_BezierNode::Cubic) {
            handle(p->m_out, p->m_anchor);
            handle(n->m_in, n->m_anchor);
        }
        // The piece that leaves n is governed by the kind of the next node, not by that of n.
        if (const VX_BezierNode* m = Next(n); m && m->m_kind == VX_BezierNode::Cubic) {
            handle(m->m_in, m->m_anchor);
            handle(n->m_out, n->m_anchor);
        }
    }
    dc->restore();
}

void VX_ActionEditNode::ShowMarks(QPainter* dc, bool show)
{
    // Asking twice for the same state does nothing, and without a painter the flag stays as it
    // was. The flag turns true even when there was nothing to draw, so a node added while it is
    // true would be drawn by the next hide instead of erased.
    if (!dc || show == m_marksShown)
        return;
    ToggleMarks(dc);
    m_marksShown = show;
}

void VX_ActionEditNode::Draw(QPainter* dc, int mode)
{
    if (mode == VX_DrawMode::Hide) {
        ShowMarks(dc, false);
        ShowWorkingCopy(dc, false, false);
        return;
    }
    // Any mode other than Hide counts as showing.
    ShowMarks(dc, true);
}

void VX_ActionEditNode::ResetFeedback()
{
    VX_ActionEditObject::ResetFeedback();
    // The flags record what is on the canvas and are cleared without drawing, so the old marks
    // must already be gone.
    m_marksShown = false;
    m_bandShown = false;
}

// --- press, drag, release ---

void VX_ActionEditNode::OnLButtonDown(unsigned flags, const QPoint& point)
{
    // Targets are tried in a fixed order: the handles of a lone selected node, the selected nodes,
    // any node of the path, a piece of the path, and last a band. A handle lying on an anchor
    // therefore wins over it.
    SetNodeCursor(m_pressKind);
    m_lastPoint = m_pressPoint = point;
    m_pressKind = PressNone;
    const bool shift = (flags & MK_SHIFT) || (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
    VX_Bezier* path = GetWorkingPath();
    if (!path) {
        FollowPick(point); // may delete this tool
        return;
    }
    QPainter* dc = BeginBuffer();
    ShowMarks(dc, false);
    m_curveMarked = false;
    m_deleteOnDblClk = false;
    Revalidate();
    const CVXZoom& zoom = GetView()->GetZoom();
    const VX_Point w = ClientToWorld(point);
    const double tol = Tolerance(4.0);
    // Distances are taken in projection coordinates, so a node is hit where the current view shows
    // it, whatever its depth.
    auto near = [&](const VX_Point& p) { return zoom.D3ToD2(p).DistanceTo2D(w) <= tol; };
    // The common exit of a press that hit something: it stores what was grabbed, brings the marks
    // back and closes the buffer. Leaving without it would keep the marks hidden.
    auto done = [&](int kind) {
        m_pressKind = kind;
        ShowMarks(dc, true);
        if (dc)
            EndBuffer();
        UpdateCommandState();
    };
    if (m_nodes.size() == 1) {
        VX_BezierNode* n = m_nodes.front();
        VX_BezierNode* p = Prev(n);
        VX_BezierNode* m = Next(n);
        if (p && n->m_kind == VX_BezierNode::Cubic) {
            if (near(p->m_out)) {
                // This handle belongs to the previous node, so that node becomes the selected one;
                // DragTo works on the only entry of m_nodes.
                m_nodes.front() = p;
                return done(PressOut);
            }
            if (near(n->m_in))
                return done(PressIn);
        }
        if (m && m->m_kind == VX_BezierNode::Cubic) {
            if (near(m->m_in)) {
                m_nodes.front() = m;
                return done(PressIn);
            }
            if (near(n->m_out))
                return done(PressOut);
        }
        if (near(n->m_anchor)) {
            if (shift) {
                ClearNodes();
                return done(PressNone);
            }
            return done(PressNode);
        }
    } else if (m_nodes.size() > 1) {
        // A press on one of several selected nodes keeps them all for the drag, while Shift takes
        // just that node out of the selection.
        m_grabbed = -1;
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            if (!near(m_nodes[i]->m_anchor))
                continue;
            if (shift) {
                // Erase the same index from both arrays, or the later nodes would be paired with
                // the wrong subpaths.
                m_nodes.erase(m_nodes.begin() + static_cast<long>(i));
                m_subpaths.erase(m_subpaths.begin() + static_cast<long>(i));
                return done(PressNone);
            }
            m_grabbed = static_cast<int>(i);
            return done(PressNodes);
        }
    }
    // A node of the path: the nearest within the tolerance.
    VX_BezierNode* hit = nullptr;
    int hitSubpath = -1;
    // The limit shrinks with each hit, and an equal distance still counts, so of two nodes on the
    // same spot the later one is taken.
    double best = tol;
    for (int s = 0; s < path->GetSize(); ++s) {
        VX_BezierSegment* seg = path->GetAt(s);
        for (int i = 0; i < seg->GetSize(); ++i) {
            const double d = zoom.D3ToD2(seg->GetAt(i)->m_anchor).DistanceTo2D(w);
            if (d <= best) {
                best = d;
                hit = seg->GetAt(i);
                hitSubpath = s;
            }
        }
    }
    // Without Shift the hit node replaces the selection, with Shift it joins it. The search before
    // AppendNode keeps a node from being selected twice.
    if (hit) {
        if (!shift)
            ClearNodes();
        if (std::find(m_nodes.begin(), m_nodes.end(), hit) == m_nodes.end())
            AppendNode(hit, hitSubpath);
        // The grabbed node is the one from which DragTo measures the shift for the whole
        // selection.
        m_grabbed = static_cast<int>(std::find(m_nodes.begin(), m_nodes.end(), hit) - m_nodes.begin());
        return done(m_nodes.size() > 1 ? PressNodes : PressNode);
    }
    VX_Point on;
    if (PickPiece(*path, zoom, w, tol, on, m_markBefore, m_markAfter, m_markT, m_markSubpath)) {
        // Only the place is stored here. m_curveMarked is set on release if the mouse has not
        // moved; otherwise the drag bends the piece.
        m_markPoint = on;
        return done(PressCurve);
    }
    // Nothing: a band from here (with Shift it toggles the nodes selected before).
    if (!shift)
        ClearNodes();
    // Nodes up to this count were selected before the band, and only they can be toggled off by
    // it.
    m_bandKept = static_cast<int>(m_nodes.size());
    m_bandShift = shift;
    m_banding = true;
    m_bandEnd = point;
    ShowMarks(dc, true);
    DrawBand(dc);
    m_bandShown = dc != nullptr;
    if (dc)
        EndBuffer();
}

void VX_ActionEditNode::DrawBand(QPainter* dc) const
{
    // Drawing the same rectangle again removes it, so the shown band has to be redrawn before
    // m_bandEnd changes.
    DrawRubberBand(dc, QRect(m_pressPoint, m_bandEnd));
}

void VX_ActionEditNode::FinishBand(const QPoint& end)
{
    m_banding = false;
    QPainter* dc = BeginBuffer();
    if (m_bandShown)
        DrawBand(dc);
    m_bandShown = false;
    m_bandEnd = end;
    const QRect band = QRect(m_pressPoint, end).normalized();
    // A band this thin counts as a click and passes to picking. QRect includes both corners: a
    // drag from (10, 10) to (50, 10) is 41 wide but 1 high, so it is a click too.
    if (end == m_pressPoint || band.width() <= 1 || band.height() <= 1) {
        if (dc)
            EndBuffer();
        UpdateCommandState();
        FollowPick(end); // may delete this tool
        return;
    }
    ShowMarks(dc, false);
    const CVXZoom& zoom = GetView()->GetZoom();
    const VX_Point a = ClientToWorld(band.topLeft()), b = ClientToWorld(band.bottomRight());
    VX_Bezier* path = GetWorkingPath();
    // The first `kept` entries are the earlier selection. Each one toggled off lowers the count,
    // so a node added by this band is never taken for an earlier one: with 3 kept and one erased,
    // index 2 already belongs to the band.
    int kept = m_bandKept;
    for (int s = 0; path && s < path->GetSize(); ++s) {
        VX_BezierSegment* seg = path->GetAt(s);
        for (int i = 0; i < seg->GetSize(); ++i) {
            VX_BezierNode* n = seg->GetAt(i);
            // Only the anchor counts; a piece or handle that crosses the band selects nothing.
            if (!zoom.D3ToD2(n->m_anchor).IsInWindow(a, b))
                continue;
            const auto first = m_nodes.begin(), last = m_nodes.begin() + kept;
            const auto it = std::find(first, last, n);
            if (m_bandShift && it != last) {
                m_subpaths.erase(m_subpaths.begin() + (it - first));
                m_nodes.erase(it);
                --kept;
            } else if (std::find(m_nodes.begin(), m_nodes.end(), n) == m_nodes.end()) {
                AppendNode(n, s);
            }
        }
    }
    ShowMarks(dc, true);
    if (dc)
        EndBuffer();
    UpdateCommandState();
}

void VX_ActionEditNode::OnMouseMove(unsigned /*flags*/, const QPoint& point)
{
    if (m_banding) {
        QPainter* dc = BeginBuffer();
        if (m_bandShown)
            DrawBand(dc);
        m_bandEnd = point;
        DrawBand(dc);
        m_bandShown = dc != nullptr;
        if (dc)
            EndBuffer();
        return;
    }
    // With no button action running, a move changes only the cursor.
    if (m_pressKind == PressNone) {
        SetNodeCursor(HitTestNode(point));
        return;
    }
    SetNodeCursor(m_pressKind);
    if (point == m_lastPoint || !GetView())
        return;
    VX_Point snapped;
    QPoint at = point;
    if (Snap(point.x(), point.y(), snapped) != SnapNone)
        at = GetView()->WPtoLP(snapped);
    const VX_Point w = GetView()->GetZoom().D2ToD3(snapped);
    QPainter* dc = BeginBuffer();
    // The order matters: marks and copy are erased with the old nodes, DragTo changes them, then
    // both are drawn anew. Changing the nodes first would leave the old picture behind.
    ShowMarks(dc, false);
    ShowWorkingCopy(dc, false, false);
    DragTo(w);
    ShowWorkingCopy(dc, true, false);
    m_lastPoint = at;
    ShowMarks(dc, true);
    if (dc)
        EndBuffer();
}

// Node shifts are measured from the current anchor, not from the press, so repeated calls do not
// add up. With the anchor at x 10, a move to 12 shifts it by 2 and the next one to 13 by 1, which
// makes 3 in all.
void VX_ActionEditNode::DragTo(const VX_Point& w)
{
    const int plane = GetView()->GetZoom().GetViewMode();
    // Removes the component along the viewing direction, so a drag never changes a node's depth.
    // In mode 1 the target has y 0, and a node at y 5 would otherwise drop to 0.
    auto confined = [plane](VX_Point d) {
        if (plane == 0)
            d.z = 0;
        else if (plane == 1)
            d.y = 0;
        else
            d.x = 0;
        return d;
    };
    switch (m_pressKind) {
    case PressNode:
        if (m_nodes.size() == 1) {
            VX_BezierNode* n = m_nodes.front();
            VX_BezierRules::MoveNode(*n, Prev(n), Next(n), confined(w - n->m_anchor));
        }
        break;
    case PressNodes:
        if (m_grabbed >= 0 && m_grabbed < static_cast<int>(m_nodes.size())) {
            // Worked out once before the loop, because moving the grabbed node changes the anchor
            // it is measured from.
            const VX_Point d = confined(w - m_nodes[static_cast<std::size_t>(m_grabbed)]->m_anchor);
            for (VX_BezierNode* n : m_nodes)
                VX_BezierRules::MoveNode(*n, Prev(n), Next(n), d);
        }
        break;
    case PressIn:
        if (m_nodes.size() == 1)
            VX_BezierRules::DragInHandle(*m_nodes.front(), Next(m_nodes.front()), w);
        break;
    case PressOut:
        if (m_nodes.size() == 1)
            VX_BezierRules::DragOutHandle(*m_nodes.front(), Prev(m_nodes.front()), w);
        break;
    case PressCurve:
        // Only a Cubic piece bends; dragging a straight one leaves the path as it is.
        if (m_markBefore && m_markAfter && m_markAfter->m_kind == VX_BezierNode::Cubic)
            VX_BezierRules::DragCurve(*m_markBefore, Prev(m_markBefore), *m_markAfter, Next(m_markAfter),
                                      m_markT, m_markPoint, w);
        break;
    default:
        break;
    }
}

void VX_ActionEditNode::OnLButtonUp(unsigned /*flags*/, const QPoint& point)
{
    if (m_banding) {
        FinishBand(point); // may delete this tool
        return;
    }
    SetNodeCursor(m_pressKind);
    // The kind is saved and cleared first, so the press is over for whatever the calls below set
    // off.
    const int kind = m_pressKind;
    m_pressKind = PressNone;
    if (kind == PressNone)
        return;
    // A release away from the press ends a drag and writes the working copy back. A release on the
    // spot is a click, which only marks a piece or prepares a double click.
    if (point != m_pressPoint) {
        QPainter* dc = BeginBuffer();
        ShowWorkingCopy(dc, false, false);
        if (dc)
            EndBuffer();
        Commit(false);
    } else if (kind == PressCurve) {
        QPainter* dc = BeginBuffer();
        ShowMarks(dc, false);
        m_curveMarked = true;
        // A marked piece and selected nodes exclude each other, so AddNode has one clear target.
        ClearNodes();
        ShowMarks(dc, true);
        if (dc)
            EndBuffer();
    } else if (kind == PressNode || kind == PressNodes) {
        // Arms deletion by double click; the next press that finds a working path disarms it
        // before it looks for a target.
        m_deleteOnDblClk = true;
    }
    UpdateCommandState();
}

void VX_ActionEditNode::OnLButtonDblClk(unsigned /*flags*/, const QPoint& /*point*/)
{
    // A double click on a piece adds a node at the mark, one on a node deletes the selection. The
    // two do not meet, since a press on a piece has disarmed the deletion.
    if (m_curveMarked) {
        AddNode();
        m_curveMarked = false;
    }
    if (m_deleteOnDblClk) {
        m_deleteOnDblClk = false;
        DeleteNode(); // may delete this tool: nothing after it
    }
}

// The result serves the cursor only, and no node is selected or grabbed. Handles are tested before
// anchors, and anchors before pieces.
int VX_ActionEditNode::HitTestNode(const QPoint& point)
{
    VX_Bezier* path = GetWorkingPath();
    if (!path || !GetView())
        return PressNone;
    Revalidate();
    const CVXZoom& zoom = GetView()->GetZoom();
    const VX_Point w = ClientToWorld(point);
    auto near = [&](const VX_Point& p, double pixels) {
        return zoom.D3ToD2(p).DistanceTo2D(w) <= Tolerance(pixels);
    };
    if (m_nodes.size() == 1) {
        const VX_BezierNode* n = m_nodes.front();
        if (const VX_BezierNode* p = Prev(n)) {
            if (near(n->m_in, 4))
                return PressIn;
            if (near(p->m_out, 4))
                return PressOut;
        }
        if (const VX_BezierNode* m = Next(n)) {
            if (near(n->m_out, 4))
                return PressOut;
            if (near(m->m_in, 4))
                return PressIn;
        }
        if (near(n->m_anchor, 4))
            return PressNode;
    } else if (m_nodes.size() > 1) {
        for (const VX_BezierNode* n : m_nodes)
            if (near(n->m_anchor, 4))
                return PressNodes;
        // While several nodes are selected, the other nodes and the pieces do not change the
        // cursor.
        return PressNone;
    }
    VX_Point out;
    int index = 0;
    double param = 0;
    // A side view tests the path as it shows it.
    const std::unique_ptr<VX_Bezier> projected = ProjectedPath(*path, zoom);
    VX_Bezier& seen = projected ? *projected : *path;
    if (seen.SnapEndpoint(w, out, index, Tolerance(4)))
        return PressNode;
    // Pieces are tested within their control boxes only, so hovering stays cheap on long paths.
    VX_BezierNode *before = nullptr, *after = nullptr;
    int subpath = -1;
    // Pieces come last and with 3 pixels instead of 4, so a node wins over the pieces that meet in
    // it.
    if (seen.SnapBezierOnEntity(w, out, Tolerance(3), before, after, param, subpath))
        return PressCurve;
    return PressNone;
}

void VX_ActionEditNode::OnRButtonDown(unsigned /*flags*/, const QPoint& /*point*/)
{
    CLumoraView* view = GetView();
    CLumoraDoc* doc = GetDocument();
    if (!view || !doc)
        return;
    // The menu opens after the press handler returns; the tool may be gone by then.
    QMetaObject::invokeMethod(
        view,
        [view, doc, self = this] {
            // The address is compared before self is used, because the tool may have been deleted
            // between the press and this call. Swapping the two tests would read a deleted object.
            if (doc->GetCurrentAction() != self || self->GetToolId() != ToolId::EditNode)
                return;
            CMenu menu;
            if (!menu.LoadMenu(
                    IDR_NODE_EDIT_POPUP, view, [](unsigned) {}, [](QMenu*) {}) ||
                menu.Popups().empty())
                return;
            TranslateMenu(menu.Popups(), IDR_NODE_EDIT_POPUP);
            QMenu* popup = menu.Popups().front();
            // User level 0 sees the menu with its commands greyed, and the test after the menu
            // refuses a command from the answerer as well.
            const bool operatorLevel = GetApp().m_userLevel == 0;
            for (QAction* a : popup->actions())
                if (const unsigned id = CommandIdOf(a))
                    a->setEnabled(!operatorLevel && self->IsCommandEnabled(id));
            unsigned command = 0;
            if (NodeMenuAnswerer())
                command = NodeMenuAnswerer()(popup);
            else if (QAction* chosen = popup->exec(QCursor::pos()))
                command = CommandIdOf(chosen);
            // Everything is tested again because exec runs its own event loop, during which the
            // tool or the selection can change.
            if (command == 0 || operatorLevel || doc->GetCurrentAction() != self ||
                !self->IsCommandEnabled(command))
                return;
            self->RunCommand(command);
        },
        Qt::QueuedConnection);
}

// --- life cycle ---

void VX_ActionEditNode::Reload()
{
    // Erase while the nodes and the copy that the picture was drawn from are still there; the
    // steps below reset them.
    QPainter* dc = BeginBuffer();
    ShowMarks(dc, false);
    ShowWorkingCopy(dc, false, false);
    if (dc)
        EndBuffer();
    ClearNodes();
    m_pressKind = PressNone;
    m_commands = CanReverse | CanClose;
    m_curveMarked = m_deleteOnDblClk = m_banding = false;
    m_ended = false;
    if (!RenewWorkingCopy())
        return; // the object left the document: the pick tool took over
    UpdateCommandState();
}

void VX_ActionEditNode::End()
{
    // The flag makes a second End harmless and tells the destructor that nothing is left to do.
    // Reload clears it when the tool starts again.
    if (m_ended)
        return;
    m_ended = true;
    CLumoraDoc* doc = GetDocument();
    // Without a view nothing is drawn and the document is not called; only the tool's own data is
    // dropped.
    if (!ViewAlive()) { // the document is closing
        ClearNodes();
        m_work.reset();
        return;
    }
    if (QPainter* dc = BeginBuffer()) {
        ShowMarks(dc, false);
        ShowWorkingCopy(dc, false, false);
        if (m_bandShown)
            DrawBand(dc);
        m_bandShown = false;
        EndBuffer();
    }
    // The selected nodes live in the working copy, so their pointers go before m_work does.
    ClearNodes();
    m_curveMarked = false;
    m_work.reset();
    if (doc) {
        doc->SetEditState(0);
        if (m_edited && EditedInDocument()) {
            doc->OnSelectionChanged();
            doc->UpdateBarButtons();
        }
    }
    ShowGripsOnCleanCanvas();
}

// --- commands ---

void VX_ActionEditNode::UpdateCommandState()
{
    // The bits are rebuilt from nothing each time. Without an edited path or a working copy all of
    // them stay off.
    m_commands = 0;
    VX_Bezier* path = GetWorkingPath();
    auto* edited = dynamic_cast<VX_Bezier*>(m_edited);
    if (!edited || !path)
        return;
    Revalidate();
    if (m_nodes.size() == 1) {
        VX_BezierNode* n = m_nodes.front();
        m_commands = CanAdd | CanDelete;
        // Offers the two states that the node is not in; a Cusp node can become Smooth or
        // Symmetric.
        m_commands |= n->m_state == VX_BezierNode::Cusp     ? CanSmooth | CanSymmetric
                      : n->m_state == VX_BezierNode::Smooth ? CanCusp | CanSymmetric
                                                            : CanCusp | CanSmooth;
        m_commands |= n->m_kind == VX_BezierNode::Straight ? CanToCurve : CanToLine;
        int s = -1;
        const int type = path->GetNodeType(n, s);
        const VX_BezierSegment* seg = path->GetAt(s);
        // A node can be split if pieces meet in it: an inner node, or any node of a closed
        // subpath. The first node of an open subpath has no piece arriving at it, so adding and
        // converting are taken away and it keeps delete and two state commands.
        if (type == 2 || (seg && seg->IsClosed()))
            m_commands |= CanSplit;
        else if (type == 1)
            m_commands &= ~(CanAdd | CanToLine | CanToCurve);
    } else if (m_nodes.empty()) {
        m_commands = m_curveMarked ? CanAdd : 0;
    } else {
        // For several nodes the bits are joined, so a command is enabled as soon as one node can
        // use it; the commands skip or ignore nodes that already fit.
        m_commands = CanAdd | CanDelete | CanAlign;
        int ends = 0;
        const auto places = NodePlaces();
        for (const VX_BezierNode* n : m_nodes) {
            // at() cannot throw here, because Revalidate has just removed the nodes that are not
            // in the path.
            const int type = places.at(n).type;
            if (type == 1 || type == 3)
                ++ends;
            if (type == 2)
                m_commands |= CanSplit;
            m_commands |= n->m_kind == VX_BezierNode::Straight ? CanToCurve : CanToLine;
            m_commands |= n->m_state == VX_BezierNode::Cusp     ? CanSmooth | CanSymmetric
                          : n->m_state == VX_BezierNode::Smooth ? CanCusp | CanSymmetric
                                                                : CanCusp | CanSmooth;
        }
        // Joining needs exactly two open ends in the selection; inner nodes may be selected as
        // well.
        if (ends == 2)
            m_commands |= CanConnect;
    }
    m_commands |= CanReverse;
    if (edited->CanClose())
        m_commands |= CanClose;
}

// Writes the working copy back to the document's entity. barUpdate also refreshes the bar buttons;
// repaint can be left out when the visible shape has not changed.
void VX_ActionEditNode::Commit(bool barUpdate, bool repaint)
{
    CLumoraDoc* doc = GetDocument();
    VX_Bezier* path = GetWorkingPath();
    if (!doc || !path || !m_edited)
        return;
    // The borders have to follow the moved nodes before the path is copied.
    path->DeepCalcBordor();
    CopyToEdited();
    doc->OnSelectionChanged();
    if (barUpdate)
        doc->UpdateBarButtons();
    if (repaint)
        RepaintEdited();
}

// True means that the marks are now hidden, and the caller must show them again through
// FinishCommand or ShowMarksNow. On false nothing was hidden and the command has to stop.
bool VX_ActionEditNode::StartCommand(bool needsNodes)
{
    Revalidate();
    if (!GetWorkingPath() || !m_edited || (needsNodes && m_nodes.empty())) {
        UpdateCommandState();
        return false;
    }
    ShowMarksNow(false);
    return true;
}

void VX_ActionEditNode::FinishCommand(bool changed, bool repaint)
{
    // Comes first because the command may have added, removed or joined nodes, which leaves the
    // selection's indices out of date.
    Revalidate();
    if (changed)
        Commit(true, repaint);
    ShowMarksNow(true); // a repaint has shown them already
    UpdateCommandState();
}

void VX_ActionEditNode::ShowMarksNow(bool show)
{
    if (QPainter* dc = BeginBuffer()) {
        ShowMarks(dc, show);
        EndBuffer();
    }
}

int VX_ActionEditNode::AddNode()
{
    Revalidate();
    // With nothing marked or selected there is nothing to add, which still counts as 1; 0 is
    // returned only when there is no path to work on.
    if (!m_curveMarked && m_nodes.empty()) {
        UpdateCommandState();
        return 1;
    }
    if (!StartCommand(false))
        return 0;
    VX_Bezier* path = GetWorkingPath();
    if (m_curveMarked) {
        m_curveMarked = false;
        VX_BezierNode* n = path->InsertNode(m_markSubpath, m_markT, m_markBefore, m_markAfter);
        ClearNodes();
        if (n)
            AppendNode(n, m_markSubpath);
    } else {
        // Each new node, at parameter 0.5 of its piece, is put in front of the node it was made
        // for, and the index then skips both. A selection of A, B becomes X, A, Y, B; without the
        // skip A would be split again and the loop would not end.
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            VX_BezierNode* n = path->InsertNode(m_subpaths[i], 0.5, m_nodes[i]);
            if (!n)
                continue;
            m_nodes.insert(m_nodes.begin() + static_cast<long>(i), n);
            m_subpaths.insert(m_subpaths.begin() + static_cast<long>(i), m_subpaths[i]);
            ++i; // past both
        }
    }
    FinishCommand(true, false); // the shape is unchanged: no repaint beyond the marks
    return 1;
}

int VX_ActionEditNode::DeleteNode()
{
    CLumoraDoc* doc = GetDocument();
    if (!doc || !StartCommand(true))
        return 0;
    VX_Bezier* path = GetWorkingPath();
    // Subpath by subpath; a removed subpath moves the later ones down.
    const std::vector<VX_BezierNode*> nodes = m_nodes;
    // The selection is copied and cleared before nodes are deleted, so m_nodes never holds a
    // deleted node.
    const std::vector<int> subpaths = m_subpaths;
    ClearNodes();
    int s = 0, removed = 0;
    while (s < path->GetSize()) {
        std::vector<VX_BezierNode*> list;
        // The stored indices date from before the deletion, so s is shifted back by the subpaths
        // already removed. When subpath 0 of three goes, the old subpath 1 stands at s 0 with
        // removed 1, and 0 + 1 finds its nodes. After a removal s stays, as the next subpath has
        // moved into its place.
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (subpaths[i] == s + removed)
                list.push_back(nodes[i]);
        if (!list.empty() && path->DeleteNode(s, list))
            ++removed;
        else
            ++s;
    }
    if (path->GetSize() == 0) {
        // Every node went: the object goes (undoable) and the pick tool takes over.
        VX_Entity* edited = m_edited;
        // The selection is reduced to this object first, so DeleteSelection takes nothing else
        // with it.
        doc->ClearSelection();
        doc->SelectEntity(edited, true);
        doc->DeleteSelection(); // deletes this tool
        return 1;
    }
    // The copy is written back directly here; unlike Commit, this route calls neither
    // OnSelectionChanged nor UpdateBarButtons.
    path->DeepCalcBordor();
    CopyToEdited();
    RepaintEdited();
    ShowMarksNow(true);
    UpdateCommandState();
    return 1;
}

int VX_ActionEditNode::ConnectNodes()
{
    Revalidate();
    VX_Bezier* path = GetWorkingPath();
    std::vector<std::size_t> ends;
    // Collects the positions of the open ends. Inner nodes may be in the selection too, but
    // exactly two ends are needed to go on.
    for (std::size_t i = 0; path && i < m_nodes.size(); ++i) {
        const int type = path->CheckNodeType(m_nodes[i], m_subpaths[i]);
        if (type == 1 || type == 3)
            ends.push_back(i);
    }
    if (m_nodes.size() < 2 || ends.size() != 2 || !StartCommand(true)) {
        UpdateCommandState();
        return 0;
    }
    VX_BezierNode* a = m_nodes[ends[0]];
    VX_BezierNode* b = m_nodes[ends[1]];
    path->FoldNode(a, m_subpaths[ends[0]], b, m_subpaths[ends[1]]);
    // Both joined nodes leave the selection by address alone, without being read. m_subpaths is
    // longer than m_nodes until Revalidate in FinishCommand rebuilds it.
    m_nodes.erase(
        std::remove_if(m_nodes.begin(), m_nodes.end(), [&](VX_BezierNode* n) { return n == a || n == b; }),
        m_nodes.end());
    FinishCommand(true);
    return 1;
}

int VX_ActionEditNode::SplitCurve()
{
    if (!StartCommand(true))
        return 0;
    // The subpath indices may be out of date after a split, so nothing here uses m_subpaths;
    // FinishCommand looks them up again.
    for (VX_BezierNode* n : std::vector<VX_BezierNode*>(m_nodes))
        GetWorkingPath()->UnfoldNode(n);
    FinishCommand(true);
    return 1;
}

int VX_ActionEditNode::ToLine()
{
    if (!StartCommand(true))
        return 0;
    // The call stands to the left of || so that it runs for every node. The other way round, the
    // first change would short-circuit the rest and only one node would be converted.
    bool changed = false;
    for (VX_BezierNode* n : m_nodes)
        changed = VX_BezierRules::ToLine(*n, Prev(n)) || changed;
    FinishCommand(changed);
    return 1;
}

int VX_ActionEditNode::ToCurve()
{
    if (!StartCommand(true))
        return 0;
    bool changed = false;
    // Nodes that are Cubic already are skipped and do not count as a change, so a selection of
    // curves alone leaves the document untouched.
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i]->m_kind != VX_BezierNode::Cubic)
            changed = GetWorkingPath()->ToCurve(m_nodes[i], m_subpaths[i]) || changed;
    FinishCommand(changed);
    return 1;
}

int VX_ActionEditNode::SetNodeState(int state)
{
    if (!StartCommand(true))
        return 0;
    // Two separate facts: differed says that a state was changed and must be written back, moved
    // that the shape changed with it. A new state that moves nothing is committed without a
    // repaint.
    bool differed = false, moved = false;
    for (VX_BezierNode* n : m_nodes) {
        if (n->m_state == state)
            continue;
        differed = true;
        moved = GetWorkingPath()->SetNodeState(n, state) || moved;
    }
    FinishCommand(differed, moved);
    return 1;
}

int VX_ActionEditNode::ReverseCurve()
{
    // Acts on the whole path, so no node has to be selected.
    if (!StartCommand(false))
        return 0;
    GetWorkingPath()->ReverseSegments();
    FinishCommand(true);
    return 1;
}

int VX_ActionEditNode::CloseCurve()
{
    // CanClose is tested before StartCommand, which hides the marks; a refusal after that would
    // have to bring them back.
    if (!GetWorkingPath() || !GetWorkingPath()->CanClose() || !StartCommand(false)) {
        UpdateCommandState();
        return 0;
    }
    GetWorkingPath()->CloseSegments();
    FinishCommand(true);
    return 1;
}

int VX_ActionEditNode::AlignNodes(bool horizontal, bool vertical, bool controlPoints)
{
    // With neither direction chosen nothing is changed, even if controlPoints is set, and the
    // result is still 1.
    if (!horizontal && !vertical)
        return 1;
    if (!StartCommand(true))
        return 0;
    // The first selected node is the reference and does not move, so the order of selection
    // decides where the others go.
    const VX_BezierNode first = *m_nodes.front();
    for (std::size_t i = 1; i < m_nodes.size(); ++i) {
        VX_BezierNode& n = *m_nodes[i];
        // Horizontal alignment gives the nodes the same y: with the first at y 2, a node at y 7
        // moves by -5. Vertical does the same with x.
        if (horizontal)
            n.Move(VX_Point(0, first.m_anchor.y - n.m_anchor.y, 0));
        if (vertical)
            n.Move(VX_Point(first.m_anchor.x - n.m_anchor.x, 0, 0));
        if (controlPoints) {
            n.m_in = first.m_out;
            n.m_out = first.m_in;
        }
    }
    // No node was added or removed, so the selection is still valid and the Revalidate of
    // FinishCommand is not needed.
    Commit(true);
    ShowMarksNow(true);
    return 1;
}

int VX_ActionEditNode::MoveNodesBy(const VX_Point& d)
{
    // The length is tested first, so a shift that is too small returns before the marks are
    // hidden.
    if (d.GetLength() < kMinMove || !StartCommand(true))
        return 0;
    // All three components are applied directly to each node, without the neighbour rules and the
    // view plane that a drag follows.
    for (VX_BezierNode* n : m_nodes)
        n->Move(d);
    Commit(false);
    ShowMarksNow(true);
    return 1;
}

int VX_ActionEditNode::SetNodePosition(const VX_Point& p)
{
    if (!StartCommand(true))
        return 0;
    // One node goes to p in all three coordinates, while several only take its z and keep x and y.
    // With p.z 5, nodes at z 0 and 3 move by 5 and 2.
    if (m_nodes.size() == 1) {
        VX_BezierNode* n = m_nodes.front();
        n->Move(p - n->m_anchor);
    } else {
        for (VX_BezierNode* n : m_nodes)
            n->Move(VX_Point(0, 0, p.z - n->m_anchor.z));
    }
    Commit(false);
    ShowMarksNow(true);
    return 1;
}

// An id that is not in the table counts as disabled.
bool VX_ActionEditNode::IsCommandEnabled(unsigned id) const
{
    for (const NodeCommand& c : kNodeCommands)
        if (c.id == id)
            return Can(c.bit);
    return false;
}

// The enable bits are not tested here; the menu handler does that before it calls. An unknown id
// is ignored.
void VX_ActionEditNode::RunCommand(unsigned id)
{
    switch (id) {
    case ID_NODE_ADD:
        AddNode();
        break;
    case ID_NODE_DELETE:
        DeleteNode(); // may delete this tool
        break;
    case ID_NODE_CONNECT:
        ConnectNodes();
        break;
    case ID_NODE_SPLIT:
        SplitCurve();
        break;
    case ID_NODE_TO_LINE:
        ToLine();
        break;
    case ID_NODE_TO_CURVE:
        ToCurve();
        break;
    case ID_NODE_CUSP:
        SetNodeState(VX_BezierNode::Cusp);
        break;
    case ID_NODE_SMOOTH:
        SetNodeState(VX_BezierNode::Smooth);
        break;
    case ID_NODE_SYMMETRIC:
        SetNodeState(VX_BezierNode::Symmetric);
        break;
    case ID_NODE_REVERSE:
        ReverseCurve();
        break;
    case ID_NODE_CLOSE:
        CloseCurve();
        break;
    case ID_NODE_ALIGN:
        RunAlignDialog();
        break;
    case ID_NODE_PRECISE_MOVE:
        RunMoveDialog();
        break;
    case ID_NODE_COORDINATE:
        RunCoordinateDialog();
        break;
    default:
        break;
    }
}

void VX_ActionEditNode::RunAlignDialog()
{
    CNodeAlignDlg dlg(GetView());
    // Cancelling leaves the path and the marks as they are, since StartCommand runs only inside
    // AlignNodes.
    if (dlg.exec() == QDialog::Accepted)
        AlignNodes(dlg.m_horizontal, dlg.m_vertical, dlg.m_controlPoints);
}

void VX_ActionEditNode::RunMoveDialog()
{
    if (m_nodes.empty() || !GetView())
        return;
    CNodePreciseMoveDlg dlg(GetView());
    // The view's rectangle in screen coordinates, because the dialog is a window of its own.
    dlg.m_viewRect = QRect(GetView()->mapToGlobal(QPoint(0, 0)), GetView()->size());
    if (dlg.exec() != QDialog::Accepted)
        return;
    // The dialog works in the display unit and the path in millimetres, so each component is
    // converted.
    MoveNodesBy(VX_Point(OthersToMm(dlg.m_dx), OthersToMm(dlg.m_dy), OthersToMm(dlg.m_dz)));
}

void VX_ActionEditNode::RunCoordinateDialog()
{
    if (m_nodes.empty() || !GetView())
        return;
    CNodeCoordinateDlg dlg(GetView());
    // The first selected node fills the fields in, also when several are selected.
    const VX_Point a = m_nodes.front()->m_anchor;
    dlg.m_x = MmToOthers(a.x);
    dlg.m_y = MmToOthers(a.y);
    dlg.m_z = MmToOthers(a.z);
    // Tells the dialog whether one node is edited, because x and y have no effect on several.
    dlg.m_singleNode = m_nodes.size() == 1;
    dlg.m_viewRect = QRect(GetView()->mapToGlobal(QPoint(0, 0)), GetView()->size());
    if (dlg.exec() != QDialog::Accepted)
        return;
    SetNodePosition(VX_Point(OthersToMm(dlg.m_x), OthersToMm(dlg.m_y), OthersToMm(dlg.m_z)));
}
