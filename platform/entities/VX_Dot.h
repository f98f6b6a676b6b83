#pragma once
// VX_Dot (type 1): a point marked by holding the laser on for its on-laser time.

#include "VX_Entity.h"

#include <cstdint>

/// The point tool's construction record.
struct DotData
{
    VX_Point m_pos;
};

class VX_Dot : public VX_Entity
{
public:
    /// The on-laser time of a new point, microseconds.
    static constexpr std::uint32_t kDefaultOnLaserTime = 1000;

    VX_Dot();
    explicit VX_Dot(const DotData& data);
    VX_Dot(const VX_Dot& other) = default;

    const VX_Point& GetPosition() const { return m_pos; }
    void SetPosition(const VX_Point& p);
    /// On-laser time in microseconds.
    std::uint32_t GetOnLaserTime() const { return m_onLaserTime; }
    void SetOnLaserTime(std::uint32_t us) { m_onLaserTime = us; }

    // --- VX_Entity ---
    std::unique_ptr<VX_Entity> Clone() const override;
    /// Points and bitmaps hold no fill.
    void SetFill(int i, const FillData& data) override;
    void SetFillProperty(int i, const FillData& data) override;
    void CopyFrom(const VX_Entity& source) override { VX_AssignSameKind(*this, source); }
    int GetType() const override;
    void SaveText(VX_Archive& ar) const override;
    void GetEntityPath(VX_PolylineList& list, double chord) const override;
    void DrawWithOffset(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, double dx,
                        double dy, double dz, int mode) const override;
    void CalculateBorder() override;
    bool SnapEndpoint(const VX_Point& p, VX_Point& out, int& index, double tol) const override;
    bool SnapCenter(const VX_Point& p, VX_Point& out, double tol) const override;
    void TransByMatrix(const VX_Matrix& matrix) override;

    using VX_Entity::GetEntityPath;

protected:
    bool ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar) override;

private:
    VX_Point m_pos;
    std::uint32_t m_onLaserTime = kDefaultOnLaserTime;
};
