#pragma once
// CLadderPlane: a ladder of level steps (COnePlane), in step order; it owns its steps. Its
// position is the plan centre of the steps at the lowest step's height (the origin when it has
// none), so moving it to Z = 0 puts its lowest step on the table.

#include "Entity.h"
#include "OnePlane.h"

#include <memory>
#include <vector>

class CLadderPlane : public CEntity
{
public:
    CLadderPlane();

    void Draw(VX_Opengl* gl) const override;
    eEntityType GetType() const override { return eEntityType::LadderPlane; }
    void Move(double dx, double dy, double dz) override;
    /// Only quarter turns about Z, so that the steps stay axis-aligned.
    bool Rotate(int axis, double angle) override;
    using CEntity::GetPosition;
    void GetPosition(CPoint3D& p) const override;
    void UpdateBox() override;

    int GetPlaneArraySize() const { return static_cast<int>(m_planes.size()); }
    /// The step, or null outside 0 .. size - 1.
    COnePlane* GetPlane(int i);
    const COnePlane* GetPlane(int i) const;
    /// Appends the step, which the ladder takes over (null is ignored).
    void AddPlane(std::unique_ptr<COnePlane> plane);
    /// Copies the step's values into step i; false outside the steps.
    bool ModifyPlane(int i, const COnePlane& plane);
    /// Deletes step i; false outside the steps.
    bool DeletePlane(int i);

private:
    std::vector<std::unique_ptr<COnePlane>> m_planes;
};
