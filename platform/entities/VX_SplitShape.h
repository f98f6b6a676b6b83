#pragma once
// VX_SplitShape (type 28): one piece of an object cut for a tile or a segment of split and
// rotary marking. It carries the pen, the mark mode, the cut outline, the three cut fills
// (settings and lines, in the base fills) and a box. Its fills are cut, not hatched: ReFill
// keeps them. The box is computed (CalculateBorder) or written by the cut (SetBox).

#include "VX_Entity.h"

class VX_SplitShape final : public VX_Entity
{
public:
    using VX_Entity::GetEntityPath;

    VX_SplitShape() = default;
    VX_SplitShape(const VX_SplitShape& other) = default;

    /// The outline the cut fills; CalculateBorder afterwards.
    VX_PolylineList& GetOutline() { return m_outline; }
    const VX_PolylineList& GetOutline() const { return m_outline; }
    void SetBox(const VX_Rect& box) { m_box = box; }

    std::unique_ptr<VX_Entity> Clone() const override;
    void CopyFrom(const VX_Entity& source) override { VX_AssignSameKind(*this, source); }
    int GetType() const override;
    void SaveText(VX_Archive& ar) const override;
    void GetEntityPath(VX_PolylineList& list, double chord) const override;
    void ReFill() override;
    void TransByMatrix(const VX_Matrix& matrix) override;
    bool CanToBezier() const override;

protected:
    bool ReadTextField(std::string_view key, VX_FieldReader& fields, VX_Archive& ar) override;
    void EndReadText() override;

private:
    VX_PolylineList m_outline;
    bool m_boxRead = false; ///< reading: the stored box stands as it was written
};
