#pragma once
// VX_AutomationEntity: the base of the automation commands (delay, wait for inputs, set
// outputs, turn the R axis, move the XY table, move the Z axis). A command has a place in the
// marking order and a pen (whose mark count repeats it) but no geometry: no outline, no fills,
// an empty box, and transforms leave it alone. Its record is the kind's own.

#include "VX_Entity.h"

class VX_AutomationEntity : public VX_Entity
{
public:
    using VX_Entity::GetEntityPath;

    bool IsAtom() const override;
    bool IsAutomation() const override;
    void GetEntityPath(VX_PolylineList& list, double chord) const override;
    void SetFill(int i, const FillData& data) override;
    void SetFillProperty(int i, const FillData& data) override;
    void ReFill() override;
    void DrawDirect(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers,
                    int mode) const override;
    void DrawWithOffset(QPainter* dc, const CVXZoom& zoom, const VX_LayerManager* layers, double dx,
                        double dy, double dz, int mode) const override;
    bool Pick(const VX_Point& p, double tol) const override;
    void CalculateBorder() override;
    bool IsInWindow(const VX_Rect& window) const override;
    void TransByMatrix(const VX_Matrix& matrix) override;

protected:
    VX_AutomationEntity() = default;
    VX_AutomationEntity(const VX_AutomationEntity& other) = default;
};
