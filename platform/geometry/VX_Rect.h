#pragma once
// VX_Rect: an axis-aligned box in millimetres (x, y and z ranges). A value type. An empty box
// (after InitVX_Rect) has min > max and grows with every union.

#include "VX_Point.h"

class VX_Rect
{
public:
    double xmin, xmax, ymin, ymax, zmin, zmax;

    /// An empty box.
    VX_Rect() { InitVX_Rect(); }
    VX_Rect(double x0, double x1, double y0, double y1, double z0 = 0.0, double z1 = 0.0)
        : xmin(x0), xmax(x1), ymin(y0), ymax(y1), zmin(z0), zmax(z1)
    {
    }
    /// The box spanned by two corners, in any order.
    static VX_Rect FromCorners(const VX_Point& a, const VX_Point& b);

    /// Makes the box empty.
    void InitVX_Rect();
    /// Not empty: every min at most its max, and every value finite.
    bool IsValidVX_Rect() const;
    void UnionVX_Rect(const VX_Rect& other);
    void UnionVX_Rect(const VX_Point& p);
    void MoveVX_Rect(double dx, double dy, double dz = 0.0);
    /// Grows every side by d (x and y; z as well when withZ).
    void Inflate(double d, bool withZ = false);

    double Width() const { return xmax - xmin; }
    double Height() const { return ymax - ymin; }
    double Depth() const { return zmax - zmin; }
    VX_Point Center() const { return {(xmin + xmax) * 0.5, (ymin + ymax) * 0.5, (zmin + zmax) * 0.5}; }

    /// Horizontal and vertical ranges of the box in view plane `mode` (0 XY, 1 XZ, 2 YZ).
    void GetPlaneRange(int mode, double& hmin, double& hmax, double& vmin, double& vmax) const;
    /// The point lies in the box in plan, edges included.
    bool Contains(const VX_Point& p) const;
    /// The point lies within d of the box in plan (false for an empty box); for fast rejection.
    bool ContainsNear(const VX_Point& p, double d) const
    {
        return p.x >= xmin - d && p.x <= xmax + d && p.y >= ymin - d && p.y <= ymax + d;
    }
    /// This box lies wholly inside `window` (a plan rectangle of the view plane `mode`,
    /// its x the plane's horizontal axis and y its vertical axis).
    bool IsInVX_Rect(const VX_Rect& window, int mode = 0) const;
    /// This box and `window` overlap (touching counts) in view plane `mode`.
    bool IsVX_RectInteract(const VX_Rect& window, int mode = 0) const;
};
