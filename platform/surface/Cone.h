#pragma once
// CCone: a cone, lying or standing. The bottom radius belongs to the position, the top radius
// to the far end. Lying, its axis runs from the position along the unit axis direction and its
// angles (degrees) are those of a cylinder: from W, the axis turned -90
// degrees in plan, over the top (90). Standing (IsVertical), its axis rises from the position
// for the height, its angles are polar angles about the position from +X, and it has a flat
// top of the top radius. The inside flag is kept for the dialogs; the wrapping ignores it.

#include "RevolvedSurface.h"

class CCone : public CRevolvedSurface
{
public:
    CCone();
    CCone(const CPoint3D& position, double topRadius, double bottomRadius, double height, double startAngle,
          double endAngle);

    void Draw(VX_Opengl* gl) const override;
    eEntityType GetType() const override { return eEntityType::Cone; }
    /// Only about Z. Lying, the axis turns in plan; standing, the angle window turns, refused
    /// when the window would then pass 360 degrees (the sector tests read angles in 0..360).
    bool Rotate(int axis, double angle) override;
    void UpdateBox() override;

    bool IsVertical() const { return m_vertical; }
    void SetBVertical(int on);
    bool IsInside() const { return m_inside; }
    void SetBInside(int on) { m_inside = on != 0; }

    double TopRadius() const { return m_topRadius; }
    void SetTopRadius(double r);
    double BottomRadius() const { return m_bottomRadius; }
    void SetBottomRadius(double r);

private:
    void DrawStanding(VX_Opengl* gl) const;

    double m_topRadius = 10.0;
    double m_bottomRadius = 20.0;
    bool m_vertical = false;
    bool m_inside = false;
};
