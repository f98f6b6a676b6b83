#pragma once
// VX_Opengl: the 3-D renderer as the work piece and the 3-D view see it. Surfaces draw through
// the primitive calls; the view frames them (Ready .. Finish), forwards the pointer and picks.
// The 3-D view implements it with OpenGL; the tests record the calls. Colours are Windows
// colours, 0x00BBGGRR. Pick names form a stack: every primitive drawn belongs to the name on top.
// Pointer positions are client pixels, origin top left; flags are the view's MK_ bits.
// User-interface thread.

#include "GCamera.h"
#include "Point3D.h"
#include "TriChip.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

class CEntity;

class VX_Opengl
{
public:
    /// Most hits one pick reports.
    static constexpr int MaxHits = 64;

    virtual ~VX_Opengl() = default;

    virtual void DrawLine(const CPoint3D& p, const CPoint3D& q) = 0;
    /// A line through the points; `closed` joins the last to the first.
    virtual void DrawPolyline(std::span<const CPoint3D> points, bool closed) = 0;
    /// Filled triangles, three vertices each (a trailing partial triangle is ignored).
    virtual void DrawTriangles(std::span<const CPoint3D> vertices) = 0;
    /// The triangles of a surface's mesh, which stay as they are while the surface's Revision()
    /// does, so a renderer may keep them uploaded. By default drawn as DrawTriangles, in pieces.
    virtual void DrawMesh(const CEntity& owner, std::span<const CTriChip> triangles)
    {
        (void)owner;
        constexpr std::size_t chunk = 4096;
        std::vector<CPoint3D> v;
        v.reserve(3 * std::min(chunk, triangles.size()));
        for (std::size_t i = 0; i < triangles.size(); i += chunk) {
            v.clear();
            for (std::size_t k = i; k < std::min(i + chunk, triangles.size()); ++k)
                v.insert(v.end(), triangles[k].m_v.begin(), triangles[k].m_v.end());
            DrawTriangles(v);
        }
    }
    virtual void SetColor(std::uint32_t colour) = 0;
    virtual std::uint32_t GetColor() const = 0;
    /// 1 shades the triangles by the light, 0 draws them flat.
    virtual void Lighting(int on) = 0;
    virtual int IsLighting() const = 0;
    virtual void PushName(std::uint32_t name) = 0;
    virtual void PopName() = 0;

    /// Begins a frame.
    virtual void Ready() = 0;
    /// Ends the frame; its picture is then FrameImage().
    virtual void Finish() = 0;
    /// The coordinate axes.
    virtual void DrawCoord() = 0;
    /// A coordinate label of `value` at `p`; axis 0 for a value on X, 1 on Y.
    virtual void DrawCoordText(const CPoint3D& p, double value, int axis) = 0;
    /// The picture of the last finished frame (null before the first).
    virtual const QImage& FrameImage() const = 0;
    /// The window's client size in pixels.
    virtual void GLResize(int width, int height) = 0;

    virtual void OnLButtonDown(unsigned flags, int x, int y) = 0;
    virtual void OnLButtonUp(unsigned flags, int x, int y) = 0;
    virtual void OnLButtonDblClk(unsigned flags, int x, int y) = 0;
    virtual void OnRButtonDown(unsigned flags, int x, int y) = 0;
    virtual void OnRButtonUp(unsigned flags, int x, int y) = 0;
    virtual void OnRButtonDblClk(unsigned flags, int x, int y) = 0;
    virtual void OnMButtonDown(unsigned flags, int x, int y) = 0;
    virtual void OnMButtonUp(unsigned flags, int x, int y) = 0;
    virtual void OnMButtonDblClk(unsigned flags, int x, int y) = 0;
    virtual void OnMouseMove(unsigned flags, int x, int y) = 0;
    /// `delta` in wheel units, 120 a notch, positive away from the user.
    virtual void OnMouseWheel(unsigned flags, int delta, int x, int y) = 0;
    /// True when the input since the last frame changed the picture.
    virtual bool NeedRender() const = 0;

    /// The 3-D point under a client pixel: where its ray meets z = 0, or the view plane through
    /// the camera's target when the ray runs along it. False when there is none.
    virtual bool ScreenToPoint(int x, int y, CPoint3D& p) = 0;
    /// Starts a pick at a client pixel: what is drawn until EndSelection is tested, not shown.
    virtual void BeginSelection(int x, int y) = 0;
    /// Ends the pick: the names drawn under the pixel, nearest first, at most MaxHits of them
    /// written to `hits`; gives their count.
    virtual int EndSelection(std::span<std::uint32_t, MaxHits> hits) = 0;

    virtual GCamera& Camera() = 0;
};
