#pragma once
// VX_Bezier (type 27): a Bezier path, an ordered list of subpaths (VX_BezierSegment) that it
// owns; each subpath's parent is the path. The curve, polyline and node tools edit the
// subpaths' nodes directly and then call CalculateBorder on the subpath and the path.

#include "VX_BezierSegment.h"
#include "VX_Entity.h"

#include <memory>
#include <vector>

class VX_Bezier : public VX_Entity
{
public:
    VX_Bezier() = default;
    /// A path on its first subpath (taken over; null gives an empty path).
    explicit VX_Bezier(std::unique_ptr<VX_BezierSegment> first);
    VX_Bezier(const VX_Bezier& other);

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

    // --- VX_Entity ---
    std::unique_ptr<VX_Entity> Clone() const override;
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

protected:
    bool ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar) override;

private:
    std::vector<std::unique_ptr<VX_BezierSegment>> m_segments;
};
