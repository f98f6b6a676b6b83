/*
 * Evaluates an elliptic arc under an affine frame. PointAt works out a point on the local ellipse
 * and passes it through frame; the box, the polyline and the Bezier pieces build on that mapping.
 * The code takes sweep as positive, in the range that VX_SweepOf returns, and walks from start to
 * start + sweep.
 */
#include "VX_ArcMath.h"

#include "VX_Flatten.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Largest distance between a unit-circle arc of angle theta and its standard cubic.
double CubicArcError(double theta)
{
    double s = std::sin(theta / 4.0), c = std::cos(theta / 4.0);
    return 4.0 / 27.0 * std::pow(s, 6) / (c * c);
}
} // namespace

double VX_NormalizeAngle(double a)
{
    if (!std::isfinite(a))
        return 0.0;
    a = std::fmod(a, kTwoPi);
    if (a < 0.0)
        a += kTwoPi;
    // Adding a full turn to a tiny negative angle such as -1e-20 rounds to 2 pi itself, which lies
    // outside the range.
    if (a >= kTwoPi)
        a = 0.0;
    return a;
}

double VX_SweepOf(double start, double end)
{
    double s = VX_NormalizeAngle(end - start);
    return s <= 0.0 ? kTwoPi : s;
}

VX_Point VX_ArcMath::PointAt(double t) const
{
    return frame.Apply(VX_Point(centre.x + rx * std::cos(t), centre.y + ry * std::sin(t), centre.z));
}

VX_Rect VX_ArcMath::Box() const
{
    VX_Rect r;
    r.UnionVX_Rect(StartPoint());
    r.UnionVX_Rect(EndPoint());
    // Coordinate k: X0 + A cos t + B sin t, extreme where tan t = B / A.
    for (int k = 0; k < 3; ++k) {
        double A = rx * frame.m[k][0], B = ry * frame.m[k][1];
        if (A == 0.0 && B == 0.0)
            continue;
        // One of t0 and t0 + pi is the coordinate's maximum and the other its minimum; each counts
        // only if the arc reaches it.
        double t0 = std::atan2(B, A);
        for (double t : {t0, t0 + std::numbers::pi}) {
            double off = VX_NormalizeAngle(t - start);
            if (off <= sweep)
                r.UnionVX_Rect(PointAt(start + off));
        }
    }
    return r;
}

void VX_ArcMath::Flatten(double chord, std::vector<VX_Point>& out, bool withFirst) const
{
    double bound = frame.MaxPlanStretch() * std::max(std::abs(rx), std::abs(ry));
    int n = VX_FlattenCount(bound, sweep, chord);
    if (withFirst)
        out.push_back(StartPoint());
    for (int i = 1; i < n; ++i)
        out.push_back(PointAt(start + sweep * i / n));
    out.push_back(EndPoint());
}

void VX_ArcMath::ToBezier(double tol, std::vector<VX_BezierNode>& nodes, VX_Point& firstOut) const
{
    // Pieces of the unit circle, mapped through the ellipse's affine map (which keeps cubics
    // cubic and stretches the error by at most the largest stretch).
    double stretch = frame.MaxPlanStretch() * std::max(std::abs(rx), std::abs(ry));
    // Starts with pieces of at most a quarter turn; the limit of 4096 ends the loop even for a
    // tolerance of 0.
    int n = std::max(1, static_cast<int>(std::ceil(sweep / (std::numbers::pi / 2.0))));
    while (n < 4096 && CubicArcError(sweep / n) * stretch > tol)
        ++n;
    const double step = sweep / n;
    // Handle length on the unit circle, about 0.5523 for a quarter turn.
    const double k = 4.0 / 3.0 * std::tan(step / 4.0);
    auto local = [this](double ux, double uy) {
        return frame.Apply(VX_Point(centre.x + rx * ux, centre.y + ry * uy, centre.z));
    };
    for (int i = 0; i < n; ++i) {
        double a0 = start + step * i, a1 = start + step * (i + 1);
        double c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        VX_Point out0 = local(c0 - k * s0, s0 + k * c0);
        VX_Point in1 = local(c1 + k * s1, s1 - k * c1);
        // The last anchor comes from EndPoint(), so rounding in step cannot shift it off the arc's
        // end.
        VX_Point p1 = i + 1 == n ? EndPoint() : PointAt(a1);
        if (i == 0)
            firstOut = out0;
        else
            nodes.back().m_out = out0;
        // The outgoing handle sits on the anchor until the next piece sets it.
        nodes.emplace_back(p1, in1, p1, VX_BezierNode::Smooth, VX_BezierNode::Cubic);
    }
}
