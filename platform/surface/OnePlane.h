#pragma once
// COnePlane: one step of a ladder, a level rectangle: its origin (the height is the origin's z)
// and its extent along X (length) and along Y (width), millimetres. A value.

#include "Point3D.h"

class COnePlane
{
public:
    COnePlane() = default;
    COnePlane(const CPoint3D& origin, double length, double width)
        : m_origin(origin), m_length(length), m_width(width)
    {
    }

    CPoint3D m_origin;
    double m_length = 0.0;
    double m_width = 0.0;
};
