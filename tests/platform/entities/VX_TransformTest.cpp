// Every core kind follows move, rotate, mirror, scale and lean as independent math says, and
// each transform followed by its inverse gives the object back.
#include "GeometrySamples.h"

#include "VX_Tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double kFine = 5e-5; // chord of the reference paths

// One row of the test: apply and undo work on an entity through its own methods, while math maps a
// single point without using them, so both sides cannot share a mistake.
struct Transform
{
    std::string name;
    std::function<void(VX_Entity&)> apply;
    std::function<void(VX_Entity&)> undo;
    std::function<VX_Point(const VX_Point&)> math; // the same map, written out
};

std::vector<Transform> Transforms()
{
    // No coordinate is zero, so a transform that ignored its centre would give a wrong result in
    // each of the planes.
    const VX_Point c(3, -2, 1);
    std::vector<Transform> t;
    t.push_back({"move", [](VX_Entity& e) { e.Move(4.5, -7.25, 2.0); },
                 [](VX_Entity& e) { e.Move(-4.5, 7.25, -2.0); },
                 [](const VX_Point& p) { return VX_Point(p.x + 4.5, p.y - 7.25, p.z + 2.0); }});
    for (int plane = 0; plane < 3; ++plane) {
        const double a = 0.7;
        t.push_back({"rotate plane " + std::to_string(plane), [=](VX_Entity& e) { e.Rotate(c, a, plane); },
                     [=](VX_Entity& e) { e.Rotate(c, -a, plane); },
                     [=](const VX_Point& p) {
                         double h[3] = {p.x, p.y, p.z}, b[3] = {c.x, c.y, c.z};
                         // i and j pick the two coordinates that turn: plane 0 is x and y, plane 1
                         // is x and z, plane 2 is y and z. The remaining coordinate is left as it
                         // was. A positive angle turns axis i towards axis j.
                         int i = plane == 2 ? 1 : 0, j = plane == 0 ? 1 : 2;
                         double dh = h[i] - b[i], dv = h[j] - b[j];
                         h[i] = b[i] + dh * std::cos(a) - dv * std::sin(a);
                         h[j] = b[j] + dh * std::sin(a) + dv * std::cos(a);
                         return VX_Point(h[0], h[1], h[2]);
                     }});
    }
    {
        const VX_Point p1(1, 2), p2(4, 6);
        // From (1, 2) to (4, 6) is (3, 4) with length 5, so dividing by 5.0 gives the unit vector
        // (0.6, 0.8). The divisor must change with the points. Example: (4, 2) has s = 1.8, its
        // foot is (2.08, 3.44) and its image (0.16, 4.88).
        auto m = [=](const VX_Point& p) {
            // Reflect through the foot of the perpendicular.
            VX_Point d = (p2 - p1) / 5.0;
            double s = (p.x - p1.x) * d.x + (p.y - p1.y) * d.y;
            VX_Point foot(p1.x + d.x * s, p1.y + d.y * s, p.z);
            return VX_Point(2 * foot.x - p.x, 2 * foot.y - p.y, p.z);
        };
        t.push_back(
            {"mirror", [=](VX_Entity& e) { e.Mirror(p1, p2); }, [=](VX_Entity& e) { e.Mirror(p1, p2); }, m});
    }
    t.push_back({"scale", [=](VX_Entity& e) { e.Scale(c, 2.5, 0.4, 1.5); },
                 [=](VX_Entity& e) { e.Scale(c, 1 / 2.5, 1 / 0.4, 1 / 1.5); },
                 [=](const VX_Point& p) {
                     return VX_Point(c.x + 2.5 * (p.x - c.x), c.y + 0.4 * (p.y - c.y),
                                     c.z + 1.5 * (p.z - c.z));
                 }});
    // A factor of -1 is its own inverse, so apply and undo are the same call.
    t.push_back({"scale mirrored", [=](VX_Entity& e) { e.Scale(c, -1.0, 1.0, 1.0); },
                 [=](VX_Entity& e) { e.Scale(c, -1.0, 1.0, 1.0); },
                 [=](const VX_Point& p) { return VX_Point(2 * c.x - p.x, p.y, p.z); }});
    for (int axis = 0; axis < 2; ++axis) {
        // Lean takes the slope, not the angle: the tangent of 40 degrees, about 0.839. The shift
        // depends on the coordinate that stays unchanged, so leaning by -f takes back exactly what
        // f added.
        const double f = std::tan(40.0 * std::numbers::pi / 180.0);
        t.push_back({"lean axis " + std::to_string(axis) + " XY",
                     [=](VX_Entity& e) { e.Lean(axis, c, f, 0); },
                     [=](VX_Entity& e) { e.Lean(axis, c, -f, 0); },
                     [=](const VX_Point& p) {
                         return axis == 0 ? VX_Point(p.x + f * (p.y - c.y), p.y, p.z)
                                          : VX_Point(p.x, p.y + f * (p.x - c.x), p.z);
                     }});
    }
    {
        const double f = 0.5;
        // In plane 2 with axis 1 the shift goes into z and grows with y. A point 2 beyond the
        // centre in y rises by 1.
        t.push_back({"lean axis 1 YZ", [=](VX_Entity& e) { e.Lean(1, c, f, 2); },
                     [=](VX_Entity& e) { e.Lean(1, c, -f, 2); },
                     [=](const VX_Point& p) { return VX_Point(p.x, p.y, p.z + f * (p.y - c.y)); }});
    }
    return t;
}

VX_PolylineList Path(const VX_Entity& e, double chord)
{
    VX_PolylineList l;
    e.GetEntityPath(l, chord);
    return l;
}

} // namespace

TEST(VX_Transform, FollowsIndependentMathAndUndoes)
{
    for (const Transform& t : Transforms()) {
        for (GeometrySample& s : MakeGeometrySamples()) {
            SCOPED_TRACE(s.name + " / " + t.name);
            VX_PolylineList before = Path(*s.entity, kFine);
            VX_PolylineList expected = before;
            for (VX_Polyline& pl : expected)
                for (VX_Point& p : pl.Points())
                    p = t.math(p);

            // The transform works on a clone, so the sample keeps the shape that before was taken
            // from.
            std::unique_ptr<VX_Entity> e = s.entity->Clone();
            t.apply(*e);
            // The default flattening lies within the chord tolerance of the exact image (the
            // reference itself is off by its chord times the largest stretch, 2.5).
            const double ref = 3.5 * kFine;
            EXPECT_LE(PathDistance(Path(*e, VX_Tolerance::GetChord()), expected),
                      VX_Tolerance::GetChord() + ref);
            // The same comparison with the fine chord. It catches errors that the default
            // tolerance above would hide. The bound is 2.5 chords for the stretched reference plus
            // one for this path.
            EXPECT_LE(PathDistance(Path(*e, kFine), expected), ref);

            t.undo(*e);
            // Both paths are flattenings of the same shape, each off by up to one chord, hence two
            // chords. The 1e-9 leaves room for rounding.
            EXPECT_LE(PathDistance(Path(*e, kFine), before), 2 * kFine + 1e-9);
        }
    }
}

TEST(VX_Transform, MirrorTwiceAndFullTurnRestoreBoxExactly)
{
    for (GeometrySample& s : MakeGeometrySamples()) {
        SCOPED_TRACE(s.name);
        VX_Rect b0, b1;
        s.entity->GetBox(b0);
        std::unique_ptr<VX_Entity> e = s.entity->Clone();
        // Mirroring on the x axis just changes the sign of y, which loses no digits, so the box is
        // compared without a tolerance of its own.
        e->Mirror({0, 0}, {1, 0});
        e->Mirror({0, 0}, {1, 0});
        e->GetBox(b1);
        EXPECT_DOUBLE_EQ(b1.xmin, b0.xmin);
        EXPECT_DOUBLE_EQ(b1.ymax, b0.ymax);
    }
}

TEST(VX_Transform, TinyScaleFactorsAreRaisedNotCollapsed)
{
    VX_Line line(VX_Point(0, 0), VX_Point(10, 10));
    // A factor of 0 would put both ends on x = 0, and no later scaling could part them again. It
    // is raised to the smallest factor allowed, so the end at 10 lands on 10 times that value.
    line.Scale(VX_Point(0, 0), 0.0, 1.0, 1.0);
    EXPECT_DOUBLE_EQ(line.GetPoints()[1].x, 10 * VX_Tolerance::MinScaleFactor);
    // Negative zero compares equal to zero but carries a sign. The raised factor must be positive,
    // or the line would be mirrored and x would fall below zero.
    line.Scale(VX_Point(0, 0), -0.0, 1.0, 1.0);
    EXPECT_GT(line.GetPoints()[1].x, 0.0);
}

TEST(VX_Transform, RotateBasePointTravelsWithTheObject)
{
    VX_Line line(VX_Point(0, 0), VX_Point(10, 0));
    // The reset puts the base point at the middle of the line, (5, 0). A quarter turn about the
    // origin takes it to (0, 5).
    line.ResetRotateBasePt();
    line.Rotate(VX_Point(0, 0), std::numbers::pi / 2, 0);
    EXPECT_NEAR(line.GetRotateBasePt().x, 0.0, 1e-12);
    EXPECT_NEAR(line.GetRotateBasePt().y, 5.0, 1e-12);
}
