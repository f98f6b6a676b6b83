/*
 * Builds, combines and inverts affine maps stored as three rows of four numbers. Rotation, Mirror,
 * Scaling and Lean fill in only the linear part, as if about the origin, and AboutBase then adds
 * the translation that keeps the base point fixed. Products and inverses treat the unstored fourth
 * row as 0 0 0 1.
 */
#include "VX_Matrix.h"

#include <algorithm>
#include <cmath>

namespace {
// Indices of the horizontal and vertical axes of a view plane.
void PlaneAxes(int plane, int& h, int& v)
{
    // Unknown plane numbers fall back to x and y; Lean refuses them before coming here, Rotation
    // does not.
    switch (plane) {
    case 1:
        h = 0, v = 2;
        break;
    case 2:
        h = 1, v = 2;
        break;
    default:
        h = 0, v = 1;
        break;
    }
}

// The map p -> L (p - base) + base.
VX_Matrix AboutBase(VX_Matrix lin, const VX_Point& base)
{
    // The base must map to itself, so t = base - L base. Doubling about x = 3 gives t = 3 - 6 =
    // -3, and 3 maps to 6 - 3 = 3.
    VX_Point t = base - lin.ApplyVector(base);
    lin.m[0][3] = t.x;
    lin.m[1][3] = t.y;
    lin.m[2][3] = t.z;
    return lin;
}
} // namespace

VX_Matrix VX_Matrix::Translation(double dx, double dy, double dz)
{
    VX_Matrix r;
    r.m[0][3] = dx;
    r.m[1][3] = dy;
    r.m[2][3] = dz;
    return r;
}

VX_Matrix VX_Matrix::Rotation(const VX_Point& centre, double angle, int plane)
{
    int h, v;
    PlaneAxes(plane, h, v);
    double c = std::cos(angle), s = std::sin(angle);
    VX_Matrix r;
    r.m[h][h] = c;
    r.m[h][v] = -s;
    r.m[v][h] = s;
    r.m[v][v] = c;
    return AboutBase(r, centre);
}

VX_Matrix VX_Matrix::Mirror(const VX_Point& p1, const VX_Point& p2)
{
    double dx = p2.x - p1.x, dy = p2.y - p1.y;
    double len2 = dx * dx + dy * dy;
    if (len2 <= 0.0)
        return {};
    // These are the cosine and sine of twice the line's angle, found without trigonometry. For the
    // line from (0,0) to (1,1), c = 0 and s = 1, which swaps x and y.
    double c = (dx * dx - dy * dy) / len2, s = 2.0 * dx * dy / len2;
    VX_Matrix r;
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = s;
    r.m[1][1] = -c;
    return AboutBase(r, VX_Point(p1.x, p1.y, 0.0));
}

VX_Matrix VX_Matrix::Scaling(const VX_Point& base, double sx, double sy, double sz)
{
    VX_Matrix r;
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    r.m[2][2] = sz;
    return AboutBase(r, base);
}

VX_Matrix VX_Matrix::Lean(int axis, const VX_Point& base, double factor, int plane)
{
    if ((axis != 0 && axis != 1) || plane < 0 || plane > 2)
        return {};
    int h, v;
    PlaneAxes(plane, h, v);
    VX_Matrix r;
    // With axis 0, factor 0.5 and a base at height 10, a point at height 14 moves sideways by 4 *
    // 0.5 = 2.
    if (axis == 0)
        r.m[h][v] = factor;
    else
        r.m[v][h] = factor;
    return AboutBase(r, base);
}

VX_Matrix VX_Matrix::operator*(const VX_Matrix& b) const
{
    VX_Matrix r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Only the last column carries a translation: this map's own, plus the other's
            // translation turned by this linear part in the loop below.
            double s = j == 3 ? m[i][3] : 0.0;
            for (int k = 0; k < 3; ++k)
                s += m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    }
    return r;
}

double VX_Matrix::Determinant() const
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

bool VX_Matrix::Inverse(VX_Matrix& out) const
{
    double det = Determinant();
    // There is no tolerance: a uniform scale of 1e-6 has a determinant near 1e-18 and is still
    // inverted.
    if (det == 0.0 || !std::isfinite(det)) {
        out = {};
        return false;
    }
    VX_Matrix r;
    // The adjugate divided by the determinant. The result is built in r and copied last, so `out`
    // may be this very matrix.
    r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    r.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    r.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    r.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    r.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    // From p' = L p + t follows p = L^-1 p' - L^-1 t, so the new translation needs the finished
    // inverse linear part.
    VX_Point t = r.ApplyVector(VX_Point(m[0][3], m[1][3], m[2][3]));
    r.m[0][3] = -t.x;
    r.m[1][3] = -t.y;
    r.m[2][3] = -t.z;
    out = r;
    return true;
}

bool VX_Matrix::IsFinite() const
{
    for (const auto& row : m)
        for (double v : row)
            if (!std::isfinite(v))
                return false;
    return true;
}

double VX_Matrix::MaxPlanStretch() const
{
    // Largest singular value of the map of the local plane (the first two columns) into
    // space, from the eigenvalues of its 2x2 Gram matrix.
    double g11 = 0.0, g22 = 0.0, g12 = 0.0;
    for (int r = 0; r < 3; ++r) {
        g11 += m[r][0] * m[r][0];
        g22 += m[r][1] * m[r][1];
        g12 += m[r][0] * m[r][1];
    }
    // The larger eigenvalue is the mean plus the root. Columns (3,0,0) and (0,4,0) give g11 = 9,
    // g22 = 16, mean 12.5 and half -3.5, so 12.5 + 3.5 = 16 and a stretch of 4.
    double mean = (g11 + g22) * 0.5, half = (g11 - g22) * 0.5;
    return std::sqrt(std::max(0.0, mean + std::sqrt(half * half + g12 * g12)));
}
