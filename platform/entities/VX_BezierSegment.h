#pragma once
// VX_BezierSegment (type 26): one Bezier subpath, an ordered list of nodes with a closed flag.
// It is an object of its own and the subpath unit of VX_Bezier paths; GetNewSegment of every
// convertible kind gives one. It owns its nodes; a node pointer stays valid until that node is
// removed (inserting or removing other nodes does not move it).
//
// Piece i (0 .. GetSegmentSize()-1) runs from node i to node i+1 (the last piece of a closed
// subpath back to node 0); its kind is the end node's m_kind.

#include "VX_BezierNode.h"
#include "VX_Entity.h"
#include "VX_OwnerList.h"

#include <BlockPool.h>

#include <cstddef>
#include <vector>

class VX_BezierSegment : public VX_Entity
{
public:
    /// Each line of a large drawing is a path holding one of these: from a pool of their size.
    static void* operator new(std::size_t size) { return PooledNew<VX_BezierSegment>(size); }
    static void operator delete(void* p, std::size_t size) noexcept
    {
        PooledDelete<VX_BezierSegment>(p, size);
    }

    VX_BezierSegment() = default;
    /// A subpath of copies of the nodes.
    explicit VX_BezierSegment(const std::vector<VX_BezierNode>& nodes, bool closed = false);
    /// A subpath that takes the nodes over (null entries are skipped).
    explicit VX_BezierSegment(std::vector<std::unique_ptr<VX_BezierNode>> nodes, bool closed = false);
    VX_BezierSegment(const VX_BezierSegment& other);
    /// Deep: the nodes are copied (pointers to the old nodes go stale).
    VX_BezierSegment& operator=(const VX_BezierSegment& other);

    /// Written directly by the tools (0 open, 1 closed).
    int m_closed = 0;

    // --- nodes ---
    int GetSize() const { return static_cast<int>(m_nodes.size()); }
    /// Number of pieces: nodes - 1 when open, nodes when closed (0 for fewer than 2 nodes).
    int GetSegmentSize() const;
    VX_BezierNode* GetAt(int i);
    const VX_BezierNode* GetAt(int i) const;
    VX_BezierNode* GetFirst() { return GetAt(0); }
    VX_BezierNode* GetLast() { return GetAt(GetSize() - 1); }
    const VX_BezierNode* GetFirst() const { return GetAt(0); }
    const VX_BezierNode* GetLast() const { return GetAt(GetSize() - 1); }
    /// Copies of the nodes, in order.
    std::vector<VX_BezierNode> GetNodes() const;
    /// Appends a copy; the new node.
    VX_BezierNode* AddTail(const VX_BezierNode& node);
    /// Inserts a copy before position i (0..size); the new node, null outside the range.
    VX_BezierNode* InsertAt(int i, const VX_BezierNode& node);
    /// Removes node i; false outside the range.
    bool RemoveAt(int i);
    /// Takes node i out and gives it to the caller (null outside the range); the node object
    /// itself moves, so pointers to it stay valid.
    std::unique_ptr<VX_BezierNode> TakeAt(int i);
    /// Puts a node object in before position i (0..size); the node, null outside the range.
    VX_BezierNode* AdoptAt(int i, std::unique_ptr<VX_BezierNode> node);
    /// Turns the order so node i comes first (node objects move, none is copied).
    void RotateTo(int i);
    /// The same, by the name the transform tools use when they cut a box outline back.
    bool DeleteNode(int i) { return RemoveAt(i); }
    /// Position of a node of this subpath, -1 for another.
    int IndexOf(const VX_BezierNode* node) const;
    /// Replaces node i; false outside the range.
    bool SetNode(int i, const VX_BezierNode& node);
    bool IsClosed() const { return m_closed != 0; }
    void SetClosed(bool closed) { m_closed = closed ? 1 : 0; }
    void UncloseSegment() { m_closed = 0; }
    /// Reverses the direction (nodes, control points and segment kinds).
    void Reverse();

    /// The four points of piece i and whether it is cubic; false outside the range.
    bool GetPiece(int i, VX_Point& p0, VX_Point& c1, VX_Point& c2, VX_Point& p3, bool& cubic) const;
    /// Appends the flattened subpath as one polyline to `out` (closed subpaths end on their
    /// first point).
    void Flatten(VX_Polyline& out, double chord) const;
    /// Exact box of the curve (control points do not count).
    VX_Rect CurveBox() const;

    // --- VX_Entity ---
    std::unique_ptr<VX_Entity> Clone() const override;
    void CopyFrom(const VX_Entity& source) override { VX_AssignSameKind(*this, source); }
    int GetType() const override;
    void SaveText(VX_Archive& ar) const override;
    void GetEntityPath(VX_PolylineList& list, double chord) const override;
    void CalculateBorder() override;
    bool SnapEndpoint(const VX_Point& p, VX_Point& out, int& index, double tol) const override;
    bool CanToBezier() const override;
    int GetSegmentCounts() const override;
    std::unique_ptr<VX_BezierSegment> GetNewSegment(int i) const override;
    void TransByMatrix(const VX_Matrix& matrix) override;
    bool GetEntityHead(VX_Point& head) const override;
    bool GetEntityTail(VX_Point& tail) const override;
    void DrawSelectedMark(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, int mode,
                          int nodeMode) const override;

    using VX_Entity::GetEntityPath;

    /// Writes the nodes as one "NODES" field line (also used by VX_Bezier).
    void SaveNodes(VX_Archive& ar) const;
    /// Reads the values of a "NODES" field line (replacing the nodes and the closed flag).
    void ReadNodesField(VX_FieldReader& fields, VX_Archive& ar);
    /// The subpath displaced, as the transform tools draw their previews.
    void DrawBoxWithOffset(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, double dx,
                           double dy, int mode) const
    {
        DrawWithOffset(dc, zoom, layers, dx, dy, 0.0, mode);
    }
    /// Small XOR squares on the anchors.
    void DrawNodeMarks(QPainter* dc, const CVXZoom& zoom, int mode) const;

protected:
    bool ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar) override;

private:
    VX_OwnerList<VX_BezierNode, 2> m_nodes;
};
