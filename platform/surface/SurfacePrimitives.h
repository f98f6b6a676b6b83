#pragma once
// The small geometric functions the wrapping stands on: vectors in space, plan (XY) segment,
// polygon, circle and sector tests, mesh triangles, and the two clean-ups of a wrapped
// polyline. Stateless; safe from any thread.
//
// Tolerances are absolute: 1e-8 for coincidence, collinearity, on-segment and sector margins,
// 1e-5 for parallel plan directions and degenerate triangle sides. Distances to an axis or a
// centre, positions along a segment and their ratios are measured in plan; coincidence
// (IsSamePoint) and the duplicate-point clean-up in space. A polygon outline is closed: its
// last point repeats the first. Crossing lists are emptied, then grow as needed.

#include "TriChip.h"

#include <VX_Point.h>
#include <VX_Polyline.h>

#include <vector>

// --- vectors in space ---
VX_Point VecCross(VX_Point a, VX_Point b);
double VecDot(VX_Point a, VX_Point b);
VX_Point VecSub(VX_Point a, VX_Point b);
double VecLength(VX_Point v);
/// (p1 - p2) x (p2 - p3), not normalised.
VX_Point PlaneNormal(VX_Point p1, VX_Point p2, VX_Point p3);
bool ArePointsCollinear(VX_Point p1, VX_Point p2, VX_Point p3);
bool IsCoplanar3D(VX_Point p1, VX_Point p2, VX_Point p3, VX_Point p4);
bool IsPointOnSegment3D(VX_Point p, VX_Point a, VX_Point b);
/// p1 and p2 strictly on one side of the line p3 p4.
bool ArePointsOnSameSide3D(VX_Point p1, VX_Point p2, VX_Point p3, VX_Point p4);
/// p1 and p2 strictly on opposite sides of the line p3 p4.
bool ArePointsOnOppositeSides3D(VX_Point p1, VX_Point p2, VX_Point p3, VX_Point p4);
/// The segments meet; touching counts.
bool DoSegmentsIntersect3D(VX_Point a1, VX_Point a2, VX_Point b1, VX_Point b2);
/// The segments cross properly; touching does not count.
bool DoSegmentsCross3D(VX_Point a1, VX_Point a2, VX_Point b1, VX_Point b2);
/// Intersection of the lines p1 p2 and p3 p4 projected on XY (XZ, YZ): writes only those two
/// coordinates of `result`; false, result untouched, for lines closer to parallel than 1e-8.
bool LineIntersectXY(const VX_Point* p1, const VX_Point* p2, const VX_Point* p3, const VX_Point* p4,
                     VX_Point* result);
bool LineIntersectXZ(const VX_Point* p1, const VX_Point* p2, const VX_Point* p3, const VX_Point* p4,
                     VX_Point* result);
bool LineIntersectYZ(const VX_Point* p1, const VX_Point* p2, const VX_Point* p3, const VX_Point* p4,
                     VX_Point* result);
/// p1 with the coordinates the three projected intersections give, later ones winning. Skew
/// lines are not detected.
VX_Point LineIntersect3D(VX_Point p1, VX_Point p2, VX_Point p3, VX_Point p4);

// --- plan ---
/// Plan distance at most tol + 1e-8.
bool IsPointWithinDistance(const VX_Point& a, const VX_Point& b, double tol);
/// Crossings (0, 1 or 2) of the segment with the circle, nearer a first, in out[0], out[1].
/// A tangent line gives its foot (on the segment or not) and 1.
int IntersectSegmentWithCircle(const VX_Point& a, const VX_Point& b, const VX_Point& centre, double R,
                               VX_Point out[2]);
/// P lies between the radii (1e-8 margins) and in the angle window a1..a2 (radians, polar
/// from +X in 0..2pi, 1e-8 margins); the apex itself passes when rInner is not above 1e-8.
bool IsPointInSector(const VX_Point& P, const VX_Point& apex, double rInner, double rOuter, double a1,
                     double a2);
/// IsPointInSector with no inner radius.
bool IsPointInDiskSector(const VX_Point& P, const VX_Point& apex, double r, double a1, double a2);
/// |u.x v.y - u.y v.x| < 1e-5 (the vectors as given, not normalised).
bool AreDirectionsParallel(const VX_Point& u, const VX_Point& v);
/// (a - c) x (b - c) in plan.
double CrossProductZ(const VX_Point& a, const VX_Point& b, const VX_Point& c);
/// Plan segments p1 p2 and p3 p4 meet; touching and collinear overlap count.
bool DoSegmentsIntersect(const VX_Point& p1, const VX_Point& p2, const VX_Point& p3, const VX_Point& p4);
/// The distinct points where the segment A B meets the outline's edges, sorted from A, into
/// `out`; a crossing inside an edge takes the edge's height there. Returns their count.
int CountSegmentPolygonCrossings(const VX_Point& A, const VX_Point& B, const std::vector<VX_Point>& outline,
                                 std::vector<VX_Point>& out);
/// P lies inside or on the closed convex outline.
bool IsPointInConvexPolygon(const VX_Point& P, const std::vector<VX_Point>& outline);
/// P lies inside or on the triangle in plan.
bool IsPointInTriangle(const VX_Point& P, const CTriChip& triangle);
/// Raises Q.z to the triangle's height above Q when that is higher. False when a vertex or Q
/// is missing, Q is above every vertex, or a side is shorter than 1e-5 in plan.
bool TriangleHeightAt(const VX_Point* v1, const VX_Point* v2, const VX_Point* v3, VX_Point* Q);

// --- sectors of a cone's plan ---
/// Where the segment A B crosses the boundary of the disk sector about C (outer radius R;
/// the inner circle r cuts the flat top out of it) and its radial edges, sorted from A.
int IntersectSegmentWithDiskSector(const VX_Point& A, const VX_Point& B, const VX_Point& C, double r,
                                   double R, double a1, double a2, std::vector<VX_Point>& out);
/// The same for the annular sector between r and R.
int IntersectSegmentWithAnnularSector(const VX_Point& A, const VX_Point& B, const VX_Point& C, double r,
                                      double R, double a1, double a2, std::vector<VX_Point>& out);

// --- clean-ups, one pass each ---
/// Drops a point closer than 1e-8 (in space) to the point kept before it; the point after a
/// dropped one is kept without comparison.
void RemoveDuplicatePoints(std::vector<VX_Point>& points);
void RemoveDuplicatePoints(VX_Polyline* line);
/// Drops middle points collinear with their neighbours; the first and last stay.
void RemoveCollinearPoints(std::vector<VX_Point>& points);
void RemoveCollinearPoints(VX_Polyline* line);
