#pragma once
// VX_Rectangle (type 5): a rectangle with a roundness per corner. Its local form is the box
// [0, w] x [0, h]; a frame matrix places it, so rotation, shear and mirror stay exact.
// Corners are numbered 0 top-left, 1 bottom-left, 2 bottom-right, 3 top-right (local); a
// corner's roundness is a fraction 0..1 of half the shorter side, its radius. The outline
// starts on the left edge below the top-left corner and runs counter-clockwise.
// End points 2i and 2i+1 are the two ends of corner i's rounding (on its vertical and on its
// horizontal edge; the same point when the corner is sharp).

#include "VX_ArcMath.h"
#include "VX_Entity.h"

#include <array>

/// The rectangle tool's construction record.
struct RectangleData
{
    /// (x min, y max), (x min, y min), (x max, y max), (x max, y min), z 0.
    std::array<VX_Point, 4> m_corners;
    /// Corner roundness fractions, corners 0..3.
    std::array<double, 4> m_round{0.0, 0.0, 0.0, 0.0};
};

class VX_Rectangle : public VX_Entity
{
public:
    VX_Rectangle();
    explicit VX_Rectangle(const RectangleData& data);
    VX_Rectangle(const VX_Rectangle& other) = default;

    double GetWidth() const { return m_w; }
    double GetHeight() const { return m_h; }
    const VX_Matrix& GetFrame() const { return m_frame; }
    /// Roundness fractions in the order top-left, bottom-left, bottom-right, top-right.
    void GetRoundness(double& tl, double& bl, double& br, double& tr) const;
    /// Each clamped to 0..1.
    void SetRoundness(double tl, double bl, double br, double tr);
    /// World position of corner 0..3 (the sharp corner).
    VX_Point GetCorner(int i) const;
    /// Drags corner index 0..3 to pos, the opposite corner staying; false when the
    /// rectangle would get a side of tol or less, or for another index.
    bool SetEndpointPos(int index, const VX_Point& pos, double tol);
    /// The outline displaced, as the transform tools draw their previews.
    void DrawBoxWithOffset(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, double dx,
                           double dy, int mode) const;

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
    bool SnapMiddle(const VX_Point& p, VX_Point& out, int& index, double tol) const override;
    bool SnapCenter(const VX_Point& p, VX_Point& out, double tol) const override;
    bool CanToBezier() const override;
    int GetSegmentCounts() const override;
    std::unique_ptr<VX_BezierSegment> GetNewSegment(int i) const override;
    void TransByMatrix(const VX_Matrix& matrix) override;
    bool GetEntityHead(VX_Point& head) const override;
    bool GetEntityTail(VX_Point& tail) const override;

    using VX_Entity::GetEntityPath;

protected:
    bool ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar) override;

private:
    /// One piece of the outline: a straight edge (local a to b) or a corner arc.
    struct Piece
    {
        bool isArc = false;
        VX_Point a, b;
        VX_ArcMath arc;
    };
    std::vector<Piece> Pieces() const;
    double Radius(int corner) const;
    /// The two rounding ends of corner i, world.
    void CornerEnds(int i, VX_Point& onVertical, VX_Point& onHorizontal) const;

    double m_w = 0.0;
    double m_h = 0.0;
    std::array<double, 4> m_round{0.0, 0.0, 0.0, 0.0};
    VX_Matrix m_frame;
};
