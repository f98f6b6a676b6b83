#pragma once
// VX_Fill (type 22): hatch lines that stand on their own, with the settings they were made
// with. The object's content is its fill 0 (settings and lines); it has no outline to hatch
// anew from, so ReFill and SetFill keep the lines as they are.

#include "VX_Entity.h"

class VX_Fill final : public VX_Entity
{
public:
    VX_Fill();
    /// A fill of these settings and lines.
    VX_Fill(const FillData& data, VX_PolylineList lines);
    VX_Fill(const VX_Fill& other) = default;

    /// The lines; change them through here, then CalculateBorder.
    VX_PolylineList& GetLines() { return *GetFillPathList(0); }
    const VX_PolylineList& GetLines() const { return GetFillSlot(0)->m_path; }

    std::unique_ptr<VX_Entity> Clone() const override;
    void CopyFrom(const VX_Entity& source) override { VX_AssignSameKind(*this, source); }
    int GetType() const override;
    void SetFill(int i, const FillData& data) override;
    void ReFill() override;
    bool CanToBezier() const override;
};
