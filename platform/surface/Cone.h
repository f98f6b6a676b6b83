#pragma once
// CCone: a cone, lying or standing. The bottom radius belongs to the position, the top radius
// to the far end. Lying, its axis runs from the position along a unit direction (+Y by default,
// never vertical) and its angles (degrees) are those of a cylinder: from W, the axis turned -90
// degrees in plan, over the top (90). Standing (IsVertical), its axis rises from the position
// for the height, its angles are polar angles about the position from +X, and it has a flat
// top of the top radius. The inside flag is kept for the dialogs; the wrapping ignores it.

#include "Entity.h"

class CCone : public CEntity
{
public:
    CCone();
    CCone(const CPoint3D& position, double topRadius, double bottomRadius, double height, double startAngle,
          double endAngle);

    void Draw(VX_Opengl* gl) const override;
    eEntityType GetType() const override { return eEntityType::Cone; }
    void Move(double dx, double dy, double dz) override;
    /// Only about Z. Lying, the axis turns in plan; standing, the angle window turns, refused
    /// when the window would then pass 360 degrees (the sector tests read angles in 0..360).
    bool Rotate(int axis, double angle) override;
    using CEntity::GetPosition;
    void GetPosition(CPoint3D& p) const override { p = m_position; }
    void UpdateBox() override;

    bool IsVertical() const { return m_vertical; }
    void SetBVertical(int on);
    bool IsInside() const { return m_inside; }
    void SetBInside(int on) { m_inside = on != 0; }

    const CPoint3D& Position() const { return m_position; }
    void SetPosition(const CPoint3D& p);
    /// The unit axis direction of the lying cone.
    const CPoint3D& Axis() const { return m_axis; }
    /// Normalised; false (nothing changes) for a zero, vertical or non-finite direction.
    bool SetAxis(const CPoint3D& direction);
    double TopRadius() const { return m_topRadius; }
    void SetTopRadius(double r);
    double BottomRadius() const { return m_bottomRadius; }
    void SetBottomRadius(double r);
    double Height() const { return m_height; }
    void SetHeight(double h);
    double StartAngle() const { return m_startAngle; }
    void SetStartAngle(double degrees);
    double EndAngle() const { return m_endAngle; }
    void SetEndAngle(double degrees);

private:
    void DrawStanding(VX_Opengl* gl) const;

    CPoint3D m_position;
    CPoint3D m_axis{0.0, 1.0, 0.0};
    double m_topRadius = 10.0;
    double m_bottomRadius = 20.0;
    double m_height = 100.0;
    double m_startAngle = 0.0;
    double m_endAngle = 180.0;
    bool m_vertical = false;
    bool m_inside = false;
};
