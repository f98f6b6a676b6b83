#pragma once
// CSphere: a sphere about its centre (its position). The inside flag marks the inner face
// (from below) instead of the outer one.

#include "Entity.h"

class CSphere : public CEntity
{
public:
    CSphere();
    CSphere(const CPoint3D& centre, double radius);

    void Draw(VX_Opengl* gl) const override;
    eEntityType GetType() const override { return eEntityType::Sphere; }
    void Move(double dx, double dy, double dz) override;
    /// A turn about its own centre changes nothing; only quarter turns about Z are taken.
    bool Rotate(int axis, double angle) override;
    using CEntity::GetPosition;
    void GetPosition(CPoint3D& p) const override { p = m_centre; }
    void UpdateBox() override;

    bool IsInside() const { return m_inside; }
    void SetBInside(int on) { m_inside = on != 0; }
    const CPoint3D& Centre() const { return m_centre; }
    void SetCentre(const CPoint3D& c);
    double Radius() const { return m_radius; }
    void SetRadius(double r);

private:
    CPoint3D m_centre;
    double m_radius = 10.0;
    bool m_inside = false;
};
