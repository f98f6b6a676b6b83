#pragma once
// VX_Bezier (type 27): a Bezier path, an ordered list of subpaths (VX_BezierSegment) that it
// owns; each subpath's parent is the path. The curve, polyline and node tools edit the
// subpaths' nodes directly and then call CalculateBorder on the subpath and the path.

#include "VX_BezierSegment.h"
#include "VX_Entity.h"
#include "VX_OwnerList.h"

#include <BlockPool.h>

#include <cstddef>
#include <memory>
#include <vector>

class VX_Bezier : public VX_Entity
{
public:
    /// Each line of a large drawing is one of these: from a pool of their size.
    static void* operator new(std::size_t size) { return PooledNew<VX_Bezier>(size); }
    static void operator delete(void* p, std::size_t size) noexcept { PooledDelete<VX_Bezier>(p, size); }

    VX_Bezier() = default;
    /// A path on its first subpath (taken over; null gives an empty path).
    explicit VX_Bezier(std::unique_ptr<VX_BezierSegment> first);
    VX_Bezier(const VX_Bezier& other);
    /// Takes the other path's shape and settings (the node editor's commit); keeps its parent.
    VX_Bezier& operator=(const VX_Bezier& other);

    int GetSize() const { return static_cast<int>(m_segments.size()); }
    VX_BezierSegment* GetAt(int i);
    const VX_BezierSegment* GetAt(int i) const;
    /// Takes the subpath over (appended); null is ignored.
    void AddSegmentToBezier(std::unique_ptr<VX_BezierSegment> segment);
    /// Gives subpath i back to the caller (null outside the range).
    std::unique_ptr<VX_BezierSegment> RemoveSegment(int i);
    /// Joins open subpaths whose ends lie within tol of each other (reversing one where
    /// needed); true when something was joined.
    bool ConnectSegmentsByDist(double tol);
    /// The same by scanning every pair again after each join (quadratic and more); the result
    /// that ConnectSegmentsByDist keeps.
    bool ConnectSegmentsByDistScan(double tol);
    /// Some open subpath has at least two nodes.
    bool CanClose() const;
    /// Closes every open subpath of at least two nodes (a last node on the first node merges
    /// into it).
    void CloseSegments();
    void UncloseSegments();
    void ReverseSegments();
    /// Every subpath is closed (and there is one).
    bool IsClosedPath() const;
    /// Boxes of the subpaths and of the path.
    void DeepCalcBordor();

    // --- node editing (node pointers stay valid until their node is removed) ---
    /// Node kind for the editor: 1 the first node of an open subpath (no piece ends there),
    /// 3 its last node, 2 any other node; 0 for a node not in this path. subpath receives
    /// the node's subpath index (-1 when not found).
    int GetNodeType(const VX_BezierNode* node, int& subpath) const;
    /// The same for a node known to lie in subpath; 0 when it does not.
    int CheckNodeType(const VX_BezierNode* node, int subpath) const;
    /// Neighbours within the node's subpath; null at an open end or for a foreign node.
    VX_BezierNode* GetPreNode(const VX_BezierNode* node);
    VX_BezierNode* GetNextNode(const VX_BezierNode* node);
    /// The anchor nearest to p within tol: its node and subpath index.
    bool SnapBezierEndpoint(const VX_Point& p, VX_Point& out, double tol, VX_BezierNode*& node, int& subpath);
    /// The curve point nearest to p within tol: the piece's two nodes, the curve parameter t
    /// (0..1) on that piece and the subpath index.
    bool SnapBezierOnEntity(const VX_Point& p, VX_Point& out, double tol, VX_BezierNode*& before,
                            VX_BezierNode*& after, double& t, int& subpath);
    /// Splits the piece from `before` to `after` of the subpath at t (0 < t < 1) without
    /// changing the shape; the new node, or null when the nodes do not form a piece there.
    VX_BezierNode* InsertNode(int subpath, double t, VX_BezierNode* before, VX_BezierNode* after);
    /// Splits the piece that ends at `node` at t.
    VX_BezierNode* InsertNode(int subpath, double t, VX_BezierNode* node);
    /// Removes the given nodes of the subpath; a subpath left with fewer than two nodes is
    /// removed itself (true; the later subpaths move down by one).
    bool DeleteNode(int subpath, const std::vector<VX_BezierNode*>& nodes);
    /// Joins two end nodes of open subpaths: the same subpath closes, two subpaths become one.
    /// False when either is not an open end.
    bool FoldNode(VX_BezierNode* node1, int subpath1, VX_BezierNode* node2, int subpath2);
    /// Breaks the path at the node: a closed subpath opens there, an open one splits in two
    /// (the node is doubled). False at an open end or for a foreign node.
    bool UnfoldNode(VX_BezierNode* node);
    /// Makes the piece ending at the node a cubic with control points at its thirds.
    bool ToCurve(VX_BezierNode* node, int subpath);
    /// Sets the node state; smooth aligns and symmetric mirrors the control points about the
    /// anchor. True when control points moved.
    bool SetNodeState(VX_BezierNode* node, int state);

    // --- VX_Entity ---
    std::unique_ptr<VX_Entity> Clone() const override;
    void CopyFrom(const VX_Entity& source) override { VX_AssignSameKind(*this, source); }
    int GetType() const override;
    void SaveText(VX_Archive& ar) const override;
    void GetEntityPath(VX_PolylineList& list, double chord) const override;
    bool DrawInRaster(VX_LineRaster& raster, const CVXZoom& zoom,
                      const VX_LayerManager* layers) const override
    {
        return DrawPathInRaster(raster, zoom, layers);
    }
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

protected:
    bool ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar) override;

private:
    /// The subpath holding the node and its position there; false when none does.
    bool Locate(const VX_BezierNode* node, int& subpath, int& index) const;

    VX_OwnerList<VX_BezierSegment, 1> m_segments;
};
