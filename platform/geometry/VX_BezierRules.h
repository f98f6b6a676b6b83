#pragma once
// Cubic pieces and the node editor's rules as functions of node values: point, derivative,
// de Casteljau split, nearest point with its parameter and exact box of one cubic; and how a
// node, a control handle or a point of the curve follows the pointer, how a piece becomes
// straight and how a node becomes smooth or symmetric. Neighbours are passed as pointers,
// null where the subpath ends. Stateless.

#include "VX_BezierNode.h"
#include "VX_Point.h"
#include "VX_Rect.h"

namespace VX_BezierRules {

/// Point and first derivative of the cubic p0 c1 c2 p3 at t.
VX_Point CubicPoint(const VX_Point& p0, const VX_Point& c1, const VX_Point& c2, const VX_Point& p3, double t);
VX_Point CubicDerivative(const VX_Point& p0, const VX_Point& c1, const VX_Point& c2, const VX_Point& p3,
                         double t);
/// Splits the cubic at t: left and right halves, left[3] == right[0].
void SplitCubic(const VX_Point& p0, const VX_Point& c1, const VX_Point& c2, const VX_Point& p3, double t,
                VX_Point (&left)[4], VX_Point (&right)[4]);
/// The point of the cubic nearest to p in plan (sampled, then refined): its distance, its
/// parameter and the point itself.
double NearestOnCubic(const VX_Point& p0, const VX_Point& c1, const VX_Point& c2, const VX_Point& p3,
                      const VX_Point& p, double& t, VX_Point& nearest);
/// Exact box of the cubic (its extremes, not its control points).
VX_Rect CubicBox(const VX_Point& p0, const VX_Point& c1, const VX_Point& c2, const VX_Point& p3);

/// Share of a curve drag given to the second control point at parameter t.
double CurveDragBlend(double t);

/// Moves node n by d: a cusp moves whole; beside a straight piece the handle on the other side
/// stays on that piece's extension (and a non-cusp neighbour's handle follows the new line).
void MoveNode(VX_BezierNode& n, VX_BezierNode* prev, VX_BezierNode* next, const VX_Point& d);
/// The incoming handle of n follows p (projected onto the straight piece to `next` when n is
/// smooth or symmetric); a smooth node turns its outgoing handle, a symmetric one mirrors it.
void DragInHandle(VX_BezierNode& n, const VX_BezierNode* next, VX_Point p);
/// The outgoing handle, the mirror image of DragInHandle (straight piece from `prev`).
void DragOutHandle(VX_BezierNode& n, const VX_BezierNode* prev, VX_Point p);
/// Drags the point at t of the cubic piece from a to b to w (marked: the point, updated);
/// beforeA and afterB are the nodes beyond the piece, null at an open end.
void DragCurve(VX_BezierNode& a, const VX_BezierNode* beforeA, VX_BezierNode& b, const VX_BezierNode* afterB,
               double t, VX_Point& marked, const VX_Point& w);
/// Makes the piece ending at n straight; smooth ends keep their free handle on the new line's
/// extension. False when it was straight already.
bool ToLine(VX_BezierNode& n, VX_BezierNode* prev);
/// Sets n's state and aligns its handles: beside one straight piece the curved side's handle
/// lies on the straight piece's extension; else the mean direction (symmetric: mean length).
/// True when a control point moved.
bool SetNodeState(VX_BezierNode& n, int state, const VX_BezierNode* prev, const VX_BezierNode* next);

} // namespace VX_BezierRules
