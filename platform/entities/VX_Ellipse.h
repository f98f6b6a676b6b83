#pragma once
// VX_Ellipse (types 8 and 7): an ellipse or elliptic arc. Its local form is the record the
// tools build (semi-axes along x and y, start and end angle, counter-clockwise) about the local
// origin; a frame matrix places it in the world, so every transform (shear and mirror
// included) stays exact. Equal start and end angles give the whole ellipse.
// Characteristic points: end point 0 the start, 1 the end (the whole ellipse has only 0).

#include "VX_ArcMath.h"
#include "VX_Entity.h"

/// The tools' construction record.
struct EllipseData
{
    int m_kind = 0;       ///< 0 from the ellipse tool, 2 from the arc tool
    double m_a = 0.0;     ///< semi-axis along x
    double m_b = 0.0;     ///< semi-axis along y
    double m_start = 0.0; ///< radians
    double m_end = 0.0;   ///< radians
    VX_Point m_centre;
};

class VX_Ellipse : public VX_Entity
{
public:
    VX_Ellipse();
    /// type: EntityType::EllipseArc (8, the tools' kind) or EntityType::Ellipse (7).
    explicit VX_Ellipse(const EllipseData& data, int type = EntityType::EllipseArc);
    VX_Ellipse(const VX_Ellipse& other) = default;

    /// The local record (centre at the local origin); the frame places it.
    EllipseData GetLocalData() const;
    const VX_Matrix& GetFrame() const { return m_frame; }
    VX_Point GetCenter() const { return m_frame.Apply(VX_Point()); }
    bool IsFull() const;
    /// Start and end angle, radians in [0, 2pi).
    void GetSEAngle(double& start, double& end) const;
    void SetSEAngle(double start, double end);
    /// Moves end point 0 (start) or 1 (end) to the angle of pos; false for another index or
    /// a point within tol of the centre. With onto, both semi-axes are also scaled about the
    /// centre so that the end lies on pos itself (a snapped drag: the grid point, not its ray).
    bool SetEndpointPos(int index, const VX_Point& pos, double tol, bool onto = false);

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
    VX_ArcMath Arc() const;

    int m_type = EntityType::EllipseArc;
    int m_kind = 0;
    double m_a = 0.0;
    double m_b = 0.0;
    double m_start = 0.0;
    double m_end = 0.0;
    VX_Matrix m_frame;
};
