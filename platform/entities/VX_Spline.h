#pragma once
// VX_Spline (type 4): a uniform cubic B-spline through its control points. An open spline
// starts and ends on its first and last control point (both ends held threefold); a closed
// one runs round its control polygon. Its outline is exactly a chain of cubic Bezier pieces.

#include "VX_BezierSegment.h"
#include "VX_Entity.h"

class VX_Spline : public VX_Entity
{
public:
    VX_Spline();
    explicit VX_Spline(std::vector<VX_Point> controls, bool closed = false);
    VX_Spline(const VX_Spline& other) = default;

    const std::vector<VX_Point>& GetControlPoints() const { return m_controls; }
    bool IsClosed() const { return m_closed; }
    /// The outline as one Bezier subpath (empty for fewer than 2 control points, or fewer
    /// than 3 when closed).
    VX_BezierSegment ToSegment() const;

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
    std::vector<VX_Point> m_controls;
    bool m_closed = false;
};
