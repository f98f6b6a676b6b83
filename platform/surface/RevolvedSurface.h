#pragma once
// CRevolvedSurface: what a cylinder and a cone share: a position, a unit axis direction (+Y by
// default, never vertical), a height along it and an angle window in degrees. The kinds below
// say what the angles mean and add their radii.

#include "Entity.h"

class CRevolvedSurface : public CEntity
{
public:
    void Move(double dx, double dy, double dz) override;
    using CEntity::GetPosition;
    void GetPosition(CPoint3D& p) const override { p = m_position; }

    const CPoint3D& Position() const { return m_position; }
    void SetPosition(const CPoint3D& p);
    /// The unit axis direction.
    const CPoint3D& Axis() const { return m_axis; }
    /// Normalised; false (nothing changes) for a zero, vertical or non-finite direction.
    bool SetAxis(const CPoint3D& direction);
    double Height() const { return m_height; }
    void SetHeight(double h);
    double StartAngle() const { return m_startAngle; }
    void SetStartAngle(double degrees);
    double EndAngle() const { return m_endAngle; }
    void SetEndAngle(double degrees);

protected:
    CRevolvedSurface(const CPoint3D& position, double height, double startAngle, double endAngle)
        : m_position(position), m_height(height), m_startAngle(startAngle), m_endAngle(endAngle)
    {
    }
    /// Turns the axis in plan; false (nothing changes) when the result is not a usable axis.
    bool TurnAxis(double angle);
    void SetWindow(double startAngle, double endAngle);

private:
    CPoint3D m_position;
    CPoint3D m_axis{0.0, 1.0, 0.0};
    double m_height;
    double m_startAngle;
    double m_endAngle;
};
