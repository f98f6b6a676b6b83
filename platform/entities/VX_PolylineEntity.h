#pragma once
// VX_PolylineEntity: the common base of the objects whose outline is a list of polylines
// (VX_Line, VX_MPLine). It owns the polylines; vertices are its end points, segment middles
// its middle points; every polyline converts to one straight Bezier subpath.

#include "VX_Entity.h"

class VX_PolylineEntity : public VX_Entity
{
public:
    const VX_PolylineList& GetLines() const { return m_lines; }
    /// The polylines for direct editing; call CalculateBorder afterwards.
    VX_PolylineList& Lines() { return m_lines; }
    /// Number of vertices of all polylines.
    int GetPointCount() const;

    // --- VX_Entity ---
    void SaveText(VX_Archive& ar) const override;
    void GetEntityPath(VX_PolylineList& list, double chord) const override;
    void DrawWithOffset(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, double dx,
                        double dy, double dz, int mode) const override;
    bool DrawInRaster(VX_LineRaster& raster, const CVXZoom& zoom,
                      const VX_LayerManager* layers) const override;
    void CalculateBorder() override;
    bool SnapEndpoint(const VX_Point& p, VX_Point& out, int& index, double tol) const override;
    bool SnapMiddle(const VX_Point& p, VX_Point& out, int& index, double tol) const override;
    bool CanToBezier() const override;
    int GetSegmentCounts() const override;
    std::unique_ptr<VX_BezierSegment> GetNewSegment(int i) const override;
    void TransByMatrix(const VX_Matrix& matrix) override;
    bool GetEntityHead(VX_Point& head) const override;
    bool GetEntityTail(VX_Point& tail) const override;

    using VX_Entity::GetEntityPath;

protected:
    VX_PolylineEntity() = default;
    explicit VX_PolylineEntity(VX_PolylineList lines) : m_lines(std::move(lines)) {}
    VX_PolylineEntity(const VX_PolylineEntity& other) = default;

    bool ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar) override;

    VX_PolylineList m_lines;
};
