#pragma once
// CInclinedPlane: a rectangle in plan between two corners, tilted about one axis. Axis 0: the
// height runs along Y from corner 0's height at its y to corner 1's at its y; axis 1: the same
// along X. Its position is the plan centre at the lower corner's height, so moving it to Z = 0
// puts its lowest edge on the table.

#include "Entity.h"

class CInclinedPlane : public CEntity
{
public:
    CInclinedPlane();
    CInclinedPlane(const CPoint3D& corner0, const CPoint3D& corner1, unsigned axis);

    void Draw(VX_Opengl* gl) const override;
    eEntityType GetType() const override { return eEntityType::InclinedPlane; }
    void Move(double dx, double dy, double dz) override;
    /// Only quarter turns about Z, so that the corners stay axis-aligned.
    bool Rotate(int axis, double angle) override;
    using CEntity::GetPosition;
    void GetPosition(CPoint3D& p) const override;
    void UpdateBox() override;

    const CPoint3D& Corner0() const { return m_corner0; }
    const CPoint3D& Corner1() const { return m_corner1; }
    void SetCorners(const CPoint3D& corner0, const CPoint3D& corner1);
    /// 0: the height changes along Y; 1: along X.
    unsigned Axis() const { return m_axis; }
    void SetAxis(unsigned axis);
    /// The four corners in drawing order, each at its height.
    void GetCorners(CPoint3D out[4]) const;

private:
    CPoint3D m_corner0;
    CPoint3D m_corner1{100.0, 100.0, 0.0};
    unsigned m_axis = 0;
};
