#pragma once
// VX_MPLine (type 29): a multi-line, a list of polylines made by other operations (dashes,
// wrapped paths). It takes over the polylines of its record; its fill path lists (0 to 2) may
// be filled directly through GetFillPathList, and ReFill keeps them.

#include "VX_PolylineEntity.h"

/// The construction record: the polylines the new object takes over.
struct MPLineData
{
    VX_PolylineList m_lines;
};

class VX_MPLine : public VX_PolylineEntity
{
public:
    VX_MPLine();
    /// Takes the record's polylines over (the record is left empty).
    explicit VX_MPLine(MPLineData& data);
    explicit VX_MPLine(MPLineData&& data);
    VX_MPLine(const VX_MPLine& other) = default;

    std::unique_ptr<VX_Entity> Clone() const override;
    void CopyFrom(const VX_Entity& source) override { VX_AssignSameKind(*this, source); }
    int GetType() const override;
    /// Dashes and wrapped pieces keep the fill lines they were given.
    void ReFill() override;
};
