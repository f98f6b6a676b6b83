#pragma once
// Elliptic arcs under an affine frame: the curve F(c + (rx cos t, ry sin t)) for t from start
// over sweep (counter-clockwise in the local plane, sweep in (0, 2pi]). Exact boxes, flattening
// within the chord tolerance and cubic Bezier pieces within a given tolerance. Stateless.

#include "VX_BezierNode.h"
#include "VX_Matrix.h"
#include "VX_Point.h"
#include "VX_Rect.h"

#include <vector>

struct VX_ArcMath
{
    VX_Matrix frame;
    VX_Point centre; ///< local
    double rx = 0.0;
    double ry = 0.0;
    double start = 0.0;
    double sweep = 0.0;

    VX_Point PointAt(double t) const;
    VX_Point StartPoint() const { return PointAt(start); }
    VX_Point EndPoint() const { return PointAt(start + sweep); }
    /// Exact box of the arc.
    VX_Rect Box() const;
    /// Appends the flattened arc; the start point only when withFirst.
    void Flatten(double chord, std::vector<VX_Point>& out, bool withFirst) const;
    /// Appends cubic nodes for the arc after a node already at its start point (the caller
    /// sets that node's m_out from `firstOut`), each piece within tol of the arc.
    void ToBezier(double tol, std::vector<VX_BezierNode>& nodes, VX_Point& firstOut) const;
};

/// Normalises an angle to [0, 2pi).
double VX_NormalizeAngle(double a);
/// Counter-clockwise sweep from start to end in (0, 2pi]; equal angles give a full turn.
double VX_SweepOf(double start, double end);
