#pragma once
// CCylinder: a cylinder lying on its side. Its axis runs from the position along a unit
// direction (+Y by default, never vertical) for its height; the marked
// part spans the start to the end angle (degrees), which run from W, the axis turned -90
// degrees in plan, over the top (90). Its position is the axis's start.

#include "Entity.h"

class CCylinder : public CEntity
{
public:
    CCylinder();
    CCylinder(const CPoint3D& position, double radius, double height, double startAngle, double endAngle);

    void Draw(VX_Opengl* gl) const override;
    eEntityType GetType() const override { return eEntityType::Cylinder; }
    void Move(double dx, double dy, double dz) override;
    /// Only about Z: the axis turns in plan about the position.
    bool Rotate(int axis, double angle) override;
    using CEntity::GetPosition;
    void GetPosition(CPoint3D& p) const override { p = m_position; }
    void UpdateBox() override;

    const CPoint3D& Position() const { return m_position; }
    void SetPosition(const CPoint3D& p);
    /// The unit axis direction.
    const CPoint3D& Axis() const { return m_axis; }
    /// Normalised; false (nothing changes) for a zero, vertical or non-finite direction.
    bool SetAxis(const CPoint3D& direction);
    double Radius() const { return m_radius; }
    void SetRadius(double r);
    double Height() const { return m_height; }
    void SetHeight(double h);
    double StartAngle() const { return m_startAngle; }
    void SetStartAngle(double degrees);
    double EndAngle() const { return m_endAngle; }
    void SetEndAngle(double degrees);

private:
    CPoint3D m_position;
    CPoint3D m_axis{0.0, 1.0, 0.0};
    double m_radius = 10.0;
    double m_height = 100.0;
    double m_startAngle = 0.0;
    double m_endAngle = 180.0;
};
