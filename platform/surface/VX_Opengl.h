#pragma once
// VX_Opengl: what a surface needs of a renderer to draw itself. The 3-D view implements it
// with OpenGL; the tests record the calls. Colours are Windows colours, 0x00BBGGRR. Pick names
// form a stack: every primitive drawn belongs to the name on top. User-interface thread.

#include "Point3D.h"

#include <cstdint>
#include <span>

class VX_Opengl
{
public:
    virtual ~VX_Opengl() = default;

    virtual void DrawLine(const CPoint3D& p, const CPoint3D& q) = 0;
    /// A line through the points; `closed` joins the last to the first.
    virtual void DrawPolyline(std::span<const CPoint3D> points, bool closed) = 0;
    /// Filled triangles, three vertices each (a trailing partial triangle is ignored).
    virtual void DrawTriangles(std::span<const CPoint3D> vertices) = 0;
    virtual void SetColor(std::uint32_t colour) = 0;
    virtual std::uint32_t GetColor() const = 0;
    /// 1 shades the triangles by the light, 0 draws them flat.
    virtual void Lighting(int on) = 0;
    virtual int IsLighting() const = 0;
    virtual void PushName(std::uint32_t name) = 0;
    virtual void PopName() = 0;
};
