#pragma once
// Sampling shared by the surfaces' drawing and boxes (inside lumora_surface only).
// A lying surface of revolution runs from P along the unit axis D for h, its radius going from
// r0 at P to r1 at the far end; its angle runs from W (D turned -90 degrees in plan) over the
// top (90 degrees), so a point is P + D t + (W cos a + V sin a) r with V = W x D.

#include "Box3D.h"
#include "Point3D.h"

#include <vector>

class VX_Opengl;

namespace SurfaceMesh {

/// W, the across-axis direction in plan (unit); D must have a plan part.
CPoint3D AcrossAxis(const CPoint3D& axis);
/// Angles (degrees) from start to end in steps of at most `stepDeg`, both ends included.
std::vector<double> SampleAngles(double startDeg, double endDeg, double stepDeg);
/// The window's ends and every multiple of 90 degrees between them: where a circle's
/// coordinates reach their extremes.
std::vector<double> ExtremeAngles(double startDeg, double endDeg);
/// Point of the lying surface at angle a (degrees) and distance t along the axis.
CPoint3D RevolvedPoint(const CPoint3D& p, const CPoint3D& axis, double h, double r0, double r1, double aDeg,
                       double t);
void DrawRevolved(VX_Opengl* gl, const CPoint3D& p, const CPoint3D& axis, double h, double r0, double r1,
                  double startDeg, double endDeg);
void AddRevolvedToBox(CBox3D& box, const CPoint3D& p, const CPoint3D& axis, double h, double r0, double r1,
                      double startDeg, double endDeg);
/// The unit axis of a lying surface, or false when it is not finite, zero or vertical.
bool PlanAxis(const CPoint3D& v, CPoint3D& unit);
/// A quad p0 p1 p2 p3 as two triangles.
void AddQuad(std::vector<CPoint3D>& tri, const CPoint3D& p0, const CPoint3D& p1, const CPoint3D& p2,
             const CPoint3D& p3);

} // namespace SurfaceMesh

namespace SurfaceMesh {
/// p turned about c in plan by k quarter turns (counter-clockwise), exactly.
CPoint3D QuarterTurn(const CPoint3D& p, const CPoint3D& c, long long k);
} // namespace SurfaceMesh
