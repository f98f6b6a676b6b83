#include "Grid3D.h"

#include <VX_Opengl.h>

#include <cmath>

namespace {

/// Lines on one axis: the half count n (2n + 1 lines) and the spacing, coarsened so that at most
/// kMaxGrid3DLines are drawn. False when the spacing is not a positive number.
bool GridAxis(double half, double& spacing, int& n)
{
    if (!(spacing > 0.0) || !std::isfinite(spacing) || !(half >= 0.0) || !std::isfinite(half))
        return false;
    constexpr double maxHalf = (kMaxGrid3DLines - 1) / 2;
    const double count = std::trunc(half / spacing);
    if (count > maxHalf)
        spacing *= std::ceil(count / maxHalf);
    n = static_cast<int>(std::trunc(half / spacing));
    return true;
}

} // namespace

void DrawFieldGrid3D(VX_Opengl& gl, double w, double h, double gx, double gy)
{
    int nx = 0, ny = 0;
    if (!GridAxis(w / 2.0, gx, nx) || !GridAxis(h / 2.0, gy, ny))
        return;
    const int lighting = gl.IsLighting();
    const std::uint32_t colour = gl.GetColor();
    gl.Lighting(0);
    gl.SetColor(kGrid3DColour);

    const double x0 = -nx * gx, y0 = -ny * gy;
    for (int i = 0; i <= 2 * nx; ++i) {
        const double x = x0 + i * gx;
        const CPoint3D low(x, -h / 2.0, 0.0);
        gl.DrawLine(low, CPoint3D(x, h / 2.0, 0.0));
        gl.DrawCoordText(low, x, 0);
    }
    for (int j = 0; j <= 2 * ny; ++j) {
        const double y = y0 + j * gy;
        const CPoint3D left(-w / 2.0, y, 0.0);
        gl.DrawLine(left, CPoint3D(w / 2.0, y, 0.0));
        gl.DrawCoordText(left, y, 1);
    }
    const CPoint3D ll(-w / 2.0, -h / 2.0, 0.0), ul(-w / 2.0, h / 2.0, 0.0);
    const CPoint3D lr(w / 2.0, -h / 2.0, 0.0), ur(w / 2.0, h / 2.0, 0.0);
    gl.DrawLine(ll, ul); // left edge: the Y values of its ends
    gl.DrawCoordText(ll, -h / 2.0, 1);
    gl.DrawCoordText(ul, h / 2.0, 1);
    gl.DrawLine(lr, ur);
    gl.DrawLine(ll, lr); // bottom edge: the X values of its ends
    gl.DrawCoordText(ll, -w / 2.0, 0);
    gl.DrawCoordText(lr, w / 2.0, 0);
    gl.DrawLine(ul, ur);

    gl.Lighting(lighting);
    gl.SetColor(colour);
}
