#pragma once
// VX_Polygon (types 6 and 3): a closed polygon. Type 6 is the polygon tool's regular polygon,
// its vertices on the ellipse of the record's half-width and half-height from the start
// angle; type 3 holds any vertex list. The local vertices are placed by a frame matrix, so
// every transform stays exact and a regular polygon keeps its edge count.
// End points are the vertices; the outline starts at vertex 0.

#include "VX_Entity.h"

/// The polygon tool's construction record.
struct PolygonData
{
    int m_reserved = 0;
    int m_edgeCount = 5;
    double m_startAngle = 0.0; ///< radians
    double m_halfWidth = 0.0;
    double m_halfHeight = 0.0;
    VX_Point m_centre;
};

class VX_Polygon : public VX_Entity
{
public:
    static constexpr int MinEdges = 3;
    static constexpr int MaxEdges = 500;

    VX_Polygon();
    /// A regular polygon (type 6); the edge count is clamped to MinEdges..MaxEdges.
    explicit VX_Polygon(const PolygonData& data);
    /// A polygon of any vertices (type 3), without the closing repeat.
    explicit VX_Polygon(std::vector<VX_Point> vertices);
    VX_Polygon(const VX_Polygon& other) = default;

    int GetEdgeNum() const { return static_cast<int>(m_vertices.size()); }
    /// Type 6 only: the same polygon with n edges (MinEdges..MaxEdges); false otherwise.
    bool SetEdgeNum(int n);
    /// World position of vertex i.
    VX_Point GetVertex(int i) const;
    /// The nearest vertex within tol: first the vertex index, second 0.
    bool SnapPolygonEndpoint(const VX_Point& p, VX_Point& out, int& first, int& second, double tol) const;
    /// Drags vertex `first` to pos: a type 3 polygon moves that vertex, a regular one turns
    /// and scales about its centre so the vertex lands on pos. False for a bad index or a
    /// point within tol of the centre.
    bool SetEndpointPos(int first, int second, const VX_Point& pos, double tol);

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
    void EndReadText() override;

private:
    void BuildRegular();
    VX_Point LocalCentre() const;

    int m_type = EntityType::RegularPolygon;
    PolygonData m_data;               ///< local record (centre at the origin) of a regular polygon
    std::vector<VX_Point> m_vertices; ///< local
    VX_Matrix m_frame;
};
