#pragma once
// CCylinder: a cylinder lying on its side. Its axis runs from the position along the unit axis
// direction for its height; the marked part spans the start to the end angle (degrees), which
// run from W, the axis turned -90 degrees in plan, over the top (90). Its position is the
// axis's start.

#include "RevolvedSurface.h"

class CCylinder : public CRevolvedSurface
{
public:
    CCylinder();
    CCylinder(const CPoint3D& position, double radius, double height, double startAngle, double endAngle);

    void Draw(VX_Opengl* gl) const override;
    eEntityType GetType() const override { return eEntityType::Cylinder; }
    /// Only about Z: the axis turns in plan about the position.
    bool Rotate(int axis, double angle) override;
    void UpdateBox() override;

    double Radius() const { return m_radius; }
    void SetRadius(double r);

private:
    double m_radius = 10.0;
};
