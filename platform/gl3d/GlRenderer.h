#pragma once
// CGlRenderer: the 3-D view's OpenGL renderer. It owns a 3.3 core context on an offscreen
// surface and draws each frame into a framebuffer object, read back into FrameImage(), which the
// view paints; labels are painted onto that image. A frame is collected from Ready to Finish and
// drawn at Finish. Meshes stay uploaded while their surface's revision stays; with a mouse button
// held a mesh is drawn thinned to MaxHeldTriangles. Picks go to the CPU picker, not to OpenGL.
// The pointer orbits (left), pans (middle) and zooms (right drag, wheel) the camera.
// User-interface thread; made only by Create.

#include "GlPicker.h"

#include <VX_Opengl.h>

#include <QString>

#include <memory>

/// True when an OpenGL 3.3 core context can be made and made current; else false with why.
bool ProbeOpenGl(QString& whyNot);

class CGlRenderer : public VX_Opengl
{
public:
    /// Most triangles of one mesh drawn while a mouse button is held.
    static constexpr std::size_t MaxHeldTriangles = 100000;

    /// A renderer after a successful probe; null with the reason otherwise.
    static std::unique_ptr<CGlRenderer> Create(QString& whyNot);
    ~CGlRenderer() override;
    CGlRenderer(const CGlRenderer&) = delete;
    CGlRenderer& operator=(const CGlRenderer&) = delete;

    void DrawLine(const CPoint3D& p, const CPoint3D& q) override;
    void DrawPolyline(std::span<const CPoint3D> points, bool closed) override;
    void DrawTriangles(std::span<const CPoint3D> vertices) override;
    void DrawMesh(const CEntity& owner, std::span<const CTriChip> triangles) override;
    void SetColor(std::uint32_t colour) override { m_colour = colour; }
    std::uint32_t GetColor() const override { return m_colour; }
    void Lighting(int on) override { m_lighting = on != 0; }
    int IsLighting() const override { return m_lighting ? 1 : 0; }
    void PushName(std::uint32_t name) override;
    void PopName() override;

    void Ready() override;
    void Finish() override;
    void DrawCoord() override;
    void DrawCoordText(const CPoint3D& p, double value, int axis) override;
    const QImage& FrameImage() const override;
    void GLResize(int width, int height) override;

    void OnLButtonDown(unsigned flags, int x, int y) override;
    void OnLButtonUp(unsigned flags, int x, int y) override;
    void OnLButtonDblClk(unsigned flags, int x, int y) override;
    void OnRButtonDown(unsigned flags, int x, int y) override;
    void OnRButtonUp(unsigned flags, int x, int y) override;
    void OnRButtonDblClk(unsigned flags, int x, int y) override;
    void OnMButtonDown(unsigned flags, int x, int y) override;
    void OnMButtonUp(unsigned flags, int x, int y) override;
    void OnMButtonDblClk(unsigned flags, int x, int y) override;
    void OnMouseMove(unsigned flags, int x, int y) override;
    void OnMouseWheel(unsigned flags, int delta, int x, int y) override;
    bool NeedRender() const override;

    bool ScreenToPoint(int x, int y, CPoint3D& p) override;
    void BeginSelection(int x, int y) override;
    int EndSelection(std::span<std::uint32_t, MaxHits> hits) override;

    GCamera& Camera() override;

    /// For measuring a frame against: clears, draws the owner's uploaded mesh alone with one
    /// indexed draw and reads the picture back. False when the mesh is not uploaded.
    bool DrawMeshBare(const CEntity& owner);
    /// Triangles the last frame drew (meshes thinned while a button is held count as drawn).
    std::size_t LastFrameTriangles() const;

private:
    struct Impl;
    CGlRenderer();
    std::unique_ptr<Impl> m;
    std::uint32_t m_colour = 0;
    bool m_lighting = true;
};
