/*
 * Evaluates, splits, measures and bounds single cubic pieces, and applies the constraints that
 * keep handles aligned while nodes are edited. The piece entering a node carries its kind on that
 * node, so the piece leaving it is judged through the next node's kind. The drag functions write
 * one handle and then let a shared helper turn or mirror the opposite one according to the node's
 * state. Beside a straight piece, a non-cusp node's free handle is held on that piece's extension
 * instead. Nothing here updates borders, so that is left to the caller.
 */
#include "VX_BezierRules.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace VX_BezierRules {

namespace {

constexpr double kAnchorGap = 1e-8; // a node on its straight neighbour
constexpr double kHandleGap = 1e-5; // a handle on its anchor steers nothing

// Roots in (0, 1) of the derivative of one coordinate.
void Extremes(double a, double b, double c, double d, std::vector<double>& ts)
{
    // The derivative divided by 3 is A t² + B t + C. For values 0, 1, 1, 0 this gives A = 0, B =
    // -2, C = 1, so the extreme is at t = 0.5.
    const double A = -a + 3.0 * b - 3.0 * c + d;
    const double B = 2.0 * (a - 2.0 * b + c);
    const double C = b - a;
    auto add = [&ts](double t) {
        if (t > 0.0 && t < 1.0)
            ts.push_back(t);
    };
    // Without a usable square term the quadratic formula would divide by almost zero, so the
    // linear equation is solved. If B vanishes too, the coordinate has no interior extreme.
    if (std::abs(A) < 1e-14) {
        if (std::abs(B) > 1e-14)
            add(-C / B);
        return;
    }
    const double disc = B * B - 4.0 * A * C;
    if (disc < 0.0)
        return;
    const double s = std::sqrt(disc);
    // A double root is added twice, which does no harm because the box merely takes in the same
    // point again.
    add((-B + s) / (2.0 * A));
    add((-B - s) / (2.0 * A));
}

VX_Point Plan(const VX_Point& v)
{
    return {v.x, v.y, 0.0};
}

// The other handle of a smooth or symmetric node after `moved` was set.
void FollowOpposite(const VX_BezierNode& n, const VX_Point& moved, VX_Point& other)
{
    const VX_Point v = moved - n.m_anchor;
    if (n.m_state == VX_BezierNode::Symmetric) {
        other = n.m_anchor - v;
    } else if (n.m_state == VX_BezierNode::Smooth) {
        // A smooth node keeps the other handle's own length and takes only the direction. A moved
        // handle practically on the anchor has no usable direction, so the other one stays put.
        const double len = v.GetLength();
        if (len > kHandleGap)
            other = n.m_anchor - v * ((other - n.m_anchor).GetLength() / len);
    }
}

// Node n moved to a straight neighbour m: n's handle on the far side lies on the line's
// extension beyond n, and a non-cusp m turns its handle on the far side to the new line.
void AlongStraight(VX_BezierNode& n, VX_Point& farHandle, VX_BezierNode& m, VX_Point& mFarHandle,
                   const VX_Point& d)
{
    // The handle's length must be taken before the anchor moves. With m at (10,0), n moved to
    // (4,0) and a length of 3, e is 6 and the handle lands at (1,0).
    const double r = (farHandle - n.m_anchor).GetLength();
    n.m_anchor += d;
    const double e = (m.m_anchor - n.m_anchor).GetLength();
    // The anchors now coincide and the line has no direction, so the handle just travels with its
    // anchor.
    if (e < kAnchorGap) {
        farHandle += d;
        return;
    }
    farHandle = n.m_anchor + (n.m_anchor - m.m_anchor) * (r / e);
    if (m.m_state != VX_BezierNode::Cusp) {
        const double r2 = (mFarHandle - m.m_anchor).GetLength();
        mFarHandle = m.m_anchor + (m.m_anchor - n.m_anchor) * (r2 / e);
    }
}

} // namespace

VX_Point CubicPoint(const VX_Point& p0, const VX_Point& c1, const VX_Point& c2, const VX_Point& p3, double t)
{
    const double u = 1.0 - t;
    return p0 * (u * u * u) + c1 * (3.0 * u * u * t) + c2 * (3.0 * u * t * t) + p3 * (t * t * t);
}

VX_Point CubicDerivative(const VX_Point& p0, const VX_Point& c1, const VX_Point& c2, const VX_Point& p3,
                         double t)
{
    const double u = 1.0 - t;
    return (c1 - p0) * (3.0 * u * u) + (c2 - c1) * (6.0 * u * t) + (p3 - c2) * (3.0 * t * t);
}

void SplitCubic(const VX_Point& p0, const VX_Point& c1, const VX_Point& c2, const VX_Point& p3, double t,
                VX_Point (&left)[4], VX_Point (&right)[4])
{
    // Repeated interpolation: 0, 0, 8, 8 at t = 0.5 gives a = 0, b = 4, c = 8, then d = 2, e = 6
    // and m = 4. The halves are 0, 0, 2, 4 and 4, 6, 8, 8.
    const VX_Point a = p0 + (c1 - p0) * t, b = c1 + (c2 - c1) * t, c = c2 + (p3 - c2) * t;
    const VX_Point d = a + (b - a) * t, e = b + (c - b) * t;
    const VX_Point m = d + (e - d) * t;
    left[0] = p0, left[1] = a, left[2] = d, left[3] = m;
    right[0] = m, right[1] = e, right[2] = c, right[3] = p3;
}

double NearestOnCubic(const VX_Point& p0, const VX_Point& c1, const VX_Point& c2, const VX_Point& p3,
                      const VX_Point& p, double& t, VX_Point& nearest)
{
    // Samples find the basin; Newton steps on the squared plan distance refine within it.
    constexpr int kSamples = 32;
    double bestT = 0.0, best = -1.0;
    for (int i = 0; i <= kSamples; ++i) {
        const double s = static_cast<double>(i) / kSamples;
        const double d = CubicPoint(p0, c1, c2, p3, s).DistanceTo2D(p);
        // The negative start value accepts the first sample; on equal distances the smaller
        // parameter stays.
        if (best < 0.0 || d < best) {
            best = d;
            bestT = s;
        }
    }
    double s = bestT;
    for (int k = 0; k < 8; ++k) {
        const VX_Point q = Plan(CubicPoint(p0, c1, c2, p3, s) - p);
        const VX_Point d1 = Plan(CubicDerivative(p0, c1, c2, p3, s));
        // Second derivative.
        const double u = 1.0 - s;
        const VX_Point d2 = Plan((c2 - c1 * 2.0 + p0) * (6.0 * u) + (p3 - c2 * 2.0 + c1) * (6.0 * s));
        // f and df are half the first and second derivatives of the squared distance; the common
        // factor cancels in f / df.
        const double f = VX_Point::Dot(q, d1);
        const double df = VX_Point::Dot(d1, d1) + VX_Point::Dot(q, d2);
        // The negated test also stops on NaN.
        if (!(std::abs(df) > 1e-18))
            break;
        const double next = std::clamp(s - f / df, 0.0, 1.0);
        if (std::abs(next - s) < 1e-14) {
            s = next;
            break;
        }
        s = next;
    }
    const double refined = CubicPoint(p0, c1, c2, p3, s).DistanceTo2D(p);
    // Newton can settle on a maximum or leave the basin, so a result worse than the best sample,
    // or NaN, is dropped in favour of that sample.
    if (!(refined <= best))
        s = bestT;
    t = s;
    nearest = CubicPoint(p0, c1, c2, p3, s);
    return nearest.DistanceTo2D(p);
}

VX_Rect CubicBox(const VX_Point& p0, const VX_Point& c1, const VX_Point& c2, const VX_Point& p3)
{
    // The end points bound the piece except where a coordinate turns back in between, and those
    // parameters are added for x, y and z separately.
    VX_Rect r = VX_Rect::FromCorners(p0, p3);
    std::vector<double> ts;
    Extremes(p0.x, c1.x, c2.x, p3.x, ts);
    Extremes(p0.y, c1.y, c2.y, p3.y, ts);
    Extremes(p0.z, c1.z, c2.z, p3.z, ts);
    for (double t : ts)
        r.UnionVX_Rect(CubicPoint(p0, c1, c2, p3, t));
    return r;
}

double CurveDragBlend(double t)
{
    if (t <= 1.0 / 6.0)
        return 0.0;
    // The cubic ramps meet at one half: t = 1/3 gives 0.0625, t = 0.5 gives 0.5 and t = 2/3 gives
    // 0.9375.
    if (t <= 0.5)
        return 0.5 * std::pow((6.0 * t - 1.0) / 2.0, 3);
    if (t <= 5.0 / 6.0)
        return 1.0 - 0.5 * std::pow((6.0 * (1.0 - t) - 1.0) / 2.0, 3);
    return 1.0;
}

void MoveNode(VX_BezierNode& n, VX_BezierNode* prev, VX_BezierNode* next, const VX_Point& d)
{
    if (n.m_state == VX_BezierNode::Cusp) {
        n.Move(d);
    } else if (next && next->m_kind == VX_BezierNode::Straight) {
        AlongStraight(n, n.m_in, *next, next->m_out, d);
    } else if (prev && n.m_kind == VX_BezierNode::Straight) {
        AlongStraight(n, n.m_out, *prev, prev->m_in, d);
    } else {
        n.Move(d);
    }
}

void DragInHandle(VX_BezierNode& n, const VX_BezierNode* next, VX_Point p)
{
    if (next && next->m_kind == VX_BezierNode::Straight && n.m_state != VX_BezierNode::Cusp)
        p = VX_Point::PtPerpendicular(p, next->m_anchor, n.m_anchor);
    n.m_in = p;
    FollowOpposite(n, n.m_in, n.m_out);
}

void DragOutHandle(VX_BezierNode& n, const VX_BezierNode* prev, VX_Point p)
{
    if (prev && n.m_kind == VX_BezierNode::Straight && n.m_state != VX_BezierNode::Cusp)
        p = VX_Point::PtPerpendicular(p, prev->m_anchor, n.m_anchor);
    n.m_out = p;
    FollowOpposite(n, n.m_out, n.m_in);
}

void DragCurve(VX_BezierNode& a, const VX_BezierNode* beforeA, VX_BezierNode& b, const VX_BezierNode* afterB,
               double t, VX_Point& marked, const VX_Point& w)
{
    const VX_Point D = w - marked;
    marked = w;
    if (!(t > 0.0 && t < 1.0))
        return;
    const double blend = CurveDragBlend(t);
    // The first control point weighs 3t(1-t)² in the curve point, so dividing by that makes it
    // contribute exactly its share of D, and the second supplies the rest. At t = 0.5 both handles
    // move by 4/3 D, each shifting the point by D/2. Projection onto a straight neighbour's line
    // can change this sum.
    VX_Point d1 = D * ((1.0 - blend) / (3.0 * t * (1.0 - t) * (1.0 - t)));
    if (beforeA && a.m_kind == VX_BezierNode::Straight && a.m_state != VX_BezierNode::Cusp)
        d1 = VX_Point::PtPerpendicular(a.m_out + d1, beforeA->m_anchor, a.m_anchor) - a.m_out;
    a.m_out += d1;
    FollowOpposite(a, a.m_out, a.m_in);
    VX_Point d2 = D * (blend / (3.0 * t * t * (1.0 - t)));
    if (afterB && afterB->m_kind == VX_BezierNode::Straight && b.m_state != VX_BezierNode::Cusp)
        d2 = VX_Point::PtPerpendicular(b.m_in + d2, afterB->m_anchor, b.m_anchor) - b.m_in;
    b.m_in += d2;
    FollowOpposite(b, b.m_in, b.m_out);
}

bool ToLine(VX_BezierNode& n, VX_BezierNode* prev)
{
    if (n.m_kind == VX_BezierNode::Straight)
        return false;
    n.m_kind = VX_BezierNode::Straight;
    if (!prev)
        return true;
    // From here the result is true whatever happens to the handles, because the kind has already
    // changed.
    const double d = (n.m_anchor - prev->m_anchor).GetLength();
    if (d <= kAnchorGap)
        return true;
    const double outLen = (n.m_out - n.m_anchor).GetLength();
    const double inLen = (prev->m_in - prev->m_anchor).GetLength();
    // With prev at (0,0), n at (10,0) and an outgoing length of 5, the handle goes to (15,0). Cusp
    // handles are left alone.
    if (n.m_state != VX_BezierNode::Cusp)
        n.m_out = n.m_anchor + (n.m_anchor - prev->m_anchor) * (outLen / d);
    if (prev->m_state != VX_BezierNode::Cusp)
        prev->m_in = prev->m_anchor + (prev->m_anchor - n.m_anchor) * (inLen / d);
    return true;
}

bool SetNodeState(VX_BezierNode& n, int state, const VX_BezierNode* prev, const VX_BezierNode* next)
{
    if (state < VX_BezierNode::Cusp || state > VX_BezierNode::Symmetric)
        return false;
    n.m_state = state;
    // The state is stored, but false is returned because a cusp imposes nothing on the handles.
    if (state == VX_BezierNode::Cusp)
        return false;
    const VX_Point a = n.m_anchor, oldIn = n.m_in, oldOut = n.m_out;
    const bool inStraight = prev && n.m_kind == VX_BezierNode::Straight;
    const bool outStraight = next && next->m_kind == VX_BezierNode::Straight;
    const bool inCurved = prev && !inStraight, outCurved = next && !outStraight;
    // The curved side's handle keeps its length, even for a symmetric node, since the straight
    // side's handle does not shape its piece.
    if (inStraight && outCurved) {
        const double e = (a - prev->m_anchor).GetLength();
        if (e > kAnchorGap)
            n.m_out = a + (a - prev->m_anchor) * ((n.m_out - a).GetLength() / e);
    } else if (outStraight && inCurved) {
        const double e = (a - next->m_anchor).GetLength();
        if (e > kAnchorGap)
            n.m_in = a + (a - next->m_anchor) * ((n.m_in - a).GetLength() / e);
    } else {
        const VX_Point vin = a - n.m_in, vout = n.m_out - a;
        const double lin = vin.GetLength(), lout = vout.GetLength();
        if (lin == 0.0 && lout == 0.0)
            return false;
        // Unit vectors are summed so that a long handle does not outweigh a short one. A handle of
        // zero length adds nothing, and the other alone sets the direction.
        VX_Point dir = (lin > 0.0 ? vin / lin : VX_Point()) + (lout > 0.0 ? vout / lout : VX_Point());
        // Handles folded onto each other cancel out; the outgoing direction then decides.
        if (dir.GetLength() == 0.0)
            dir = lout > 0.0 ? vout / lout : vin / lin;
        dir.Normalize();
        double newIn = lin, newOut = lout;
        // Lengths 2 and 4 both become 3, while a smooth node keeps 2 and 4.
        if (state == VX_BezierNode::Symmetric)
            newIn = newOut = (lin + lout) * 0.5;
        n.m_in = a - dir * newIn;
        n.m_out = a + dir * newOut;
    }
    return !(oldIn == n.m_in && oldOut == n.m_out);
}

} // namespace VX_BezierRules
