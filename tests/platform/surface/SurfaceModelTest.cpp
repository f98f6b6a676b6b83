// The work piece's surfaces: moving, turning (and the turns refused), ladder steps, the part's
// ownership, and what each surface draws into a renderer.

#include <Cone.h>
#include <Cylinder.h>
#include <InclinedPlane.h>
#include <LadderPlane.h>
#include <Part.h>
#include <RecordingGl.h>
#include <STLModel.h>
#include <Sphere.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>

namespace {

constexpr double kPi = std::numbers::pi;

// The axis is left at its default, along +y, which is what makes this cone lie. The top radius 10
// is below the bottom radius 20, as a lying cone needs.
std::unique_ptr<CEntity> MakeLyingCone()
{
    auto c = std::make_unique<CCone>(CPoint3D(1, 2, 3), 10, 20, 100, 0, 180);
    return c;
}

// The window of 0 to 90 degrees leaves room for a quarter turn to 90 to 180, so this cone can be
// turned about z without being refused.
std::unique_ptr<CEntity> MakeStandingCone()
{
    auto c = std::make_unique<CCone>(CPoint3D(1, 2, 3), 10, 20, 100, 0, 90);
    c->SetBVertical(1);
    return c;
}

// A step's length runs along x and its width along y. The steps cover x 0 to 10 and x 10 to 40,
// both y 0 to 20, so the middle of the plan is (20, 10).
std::unique_ptr<CEntity> MakeLadder()
{
    auto l = std::make_unique<CLadderPlane>();
    l->AddPlane(std::make_unique<COnePlane>(CPoint3D(0, 0, 5), 10, 20));
    l->AddPlane(std::make_unique<COnePlane>(CPoint3D(10, 0, 12), 30, 20));
    return l;
}

std::unique_ptr<CEntity> MakeModel()
{
    auto m = std::make_unique<CSTLModel>();
    m->Add(CTriChip{{CPoint3D(0, 0, 0), CPoint3D(10, 0, 0), CPoint3D(0, 10, 4)}});
    m->Add(CTriChip{{CPoint3D(0, 0, 0), CPoint3D(0, 10, 4), CPoint3D(-2, 3, 8)}});
    return m;
}

// Makes a new surface on every call, so a test may move or turn its own without touching the next
// test's.
struct Maker
{
    const char* m_name;
    std::function<std::unique_ptr<CEntity>()> m_make;
};

// The order is part of the contract: the drawing test adds the surfaces in this order and
// highlights index 2, the standing cone. RefusedTurnsChangeNothing looks them up by name, so a
// renamed entry must be renamed there too.
const std::vector<Maker>& Makers()
{
    static const std::vector<Maker> makers{
        {"cylinder", [] { return std::make_unique<CCylinder>(CPoint3D(1, 2, 3), 10, 100, 0, 180); }},
        {"lying cone", MakeLyingCone},
        {"standing cone", MakeStandingCone},
        {"sphere", [] { return std::make_unique<CSphere>(CPoint3D(1, 2, 3), 15); }},
        {"plane", [] { return std::make_unique<CInclinedPlane>(CPoint3D(0, 0, 2), CPoint3D(10, 20, 7), 0); }},
        {"ladder", MakeLadder},
        {"model", MakeModel},
    };
    return makers;
}

void ExpectNear(const CPoint3D& a, const CPoint3D& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Returns the recorded points in the order they were drawn, so two calls on an unchanged surface
// can be compared point by point.
std::vector<CPoint3D> Drawn(const CEntity& e)
{
    CRecordingGl gl;
    e.Draw(&gl);
    return gl.AllPoints();
}

} // namespace

TEST(SurfaceModel, MoveAndMoveToPlaceThePositionAndCarryBoxAndHighlight)
{
    for (const Maker& m : Makers()) {
        SCOPED_TRACE(m.m_name);
        std::unique_ptr<CEntity> e = m.m_make();
        // Set before the moves so that the last check can tell whether moving drops it.
        e->SetHighlight(1);
        const CPoint3D p0 = e->GetPosition();
        // A copy, taken before the move; the new box is measured against it. Both corners must
        // shift by the same offset, so the box may neither grow nor lag behind.
        const CBox3D b0 = e->GetBox();
        e->Move(1.5, -2, 4);
        ExpectNear(e->GetPosition(), p0 + CPoint3D(1.5, -2, 4));
        ExpectNear(e->GetBox().m_min, b0.m_min + CPoint3D(1.5, -2, 4));
        ExpectNear(e->GetBox().m_max, b0.m_max + CPoint3D(1.5, -2, 4));
        // Unlike Move, the arguments are the new position itself, whatever the surface had before.
        e->MoveTo(-7, 8, 0.25);
        ExpectNear(e->GetPosition(), CPoint3D(-7, 8, 0.25));
        EXPECT_EQ(e->IsHighlight(), 1);
    }
}

TEST(SurfaceModel, RevisionChangesWithTheShapeOnly)
{
    // A renderer keeps a mesh while the revision stays: every change must move it, nothing else.
    std::vector<std::uint64_t> seen;
    for (const Maker& m : Makers()) {
        SCOPED_TRACE(m.m_name);
        std::unique_ptr<CEntity> e = m.m_make();
        std::uint64_t r = e->Revision();
        // Only the first revision of each surface is collected; the sort at the end brings equal
        // ones side by side, where adjacent_find would see them.
        seen.push_back(r);
        Drawn(*e);
        e->SetHighlight(1);
        EXPECT_EQ(e->Revision(), r) << "drawing and highlight leave it";
        // Modified is told the fields were written; the others must move it whenever the
        // drawing changes (a sphere's quarter turn about its centre changes nothing).
        const struct
        {
            // The typed value of pi is short by about 3e-15, so the quarter turn is off by half
            // that. Surfaces that turn only in quarters must accept it as one.
            std::function<void()> change;
            bool always;
        } changes[] = {{[&] { e->Move(1, 0, 0); }, true},
                       {[&] { e->Modified(); }, true},
                       {[&] { e->Rotate(2, 3.14159265358979 / 2); }, false}};
        for (const auto& c : changes) {
            const std::vector<CPoint3D> before = Drawn(*e);
            c.change();
            const std::vector<CPoint3D> after = Drawn(*e);
            // Compares without a tolerance, since the smallest shift already makes a kept mesh
            // stale. Giving both ends also makes a different number of points count as a change.
            const bool drawnAlike = std::equal(
                before.begin(), before.end(), after.begin(), after.end(),
                [](const CPoint3D& p, const CPoint3D& q) { return p.x == q.x && p.y == q.y && p.z == q.z; });
            if (c.always || !drawnAlike) {
                EXPECT_NE(e->Revision(), r);
            }
            // The next change is measured from here, so each one has to move the revision by
            // itself.
            r = e->Revision();
        }
    }
    auto model = std::make_unique<CSTLModel>();
    const std::uint64_t r = model->Revision();
    // Adding a facet changes the shape without Move, Rotate or Modified being called, so Add must
    // renew the revision itself.
    model->Add(CTriChip{{CPoint3D(0, 0, 0), CPoint3D(1, 0, 0), CPoint3D(0, 1, 0)}});
    EXPECT_NE(model->Revision(), r);
    // Unique over all surfaces, so a surface made where another was freed is not taken for it.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

TEST(SurfaceModel, RefusedTurnsChangeNothing)
{
    struct Case
    {
        const char* m_surface;
        int m_axis;
        double m_angle;
    };
    // Axis 0 is x, 1 is y and 2 is z; 3 does not exist. A plane's quarter turn that is off by 2e-6
    // is refused, while the plane test below gets 5e-7 accepted, so the tolerance lies between the
    // two.
    const Case cases[] = {
        {"cylinder", 0, kPi / 2},
        {"cylinder", 1, 0.3},
        {"lying cone", 0, kPi / 2},
        {"lying cone", 1, 0.1},
        {"standing cone", 0, kPi / 2},
        {"sphere", 2, kPi / 4},
        {"sphere", 0, kPi / 2},
        {"plane", 2, kPi / 4},
        {"plane", 0, kPi / 2},
        {"plane", 2, kPi / 2 + 2e-6},
        {"ladder", 1, kPi},
        {"ladder", 2, 0.5},
        {"cylinder", 2, NAN},
        {"model", 3, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.m_surface) + " axis " + std::to_string(c.m_axis) + " angle " +
                     std::to_string(c.m_angle));
        // The result is used without a check for the end, so every name in the cases must match
        // one in Makers.
        const Maker& m = *std::find_if(Makers().begin(), Makers().end(),
                                       [&](const Maker& k) { return std::string(k.m_name) == c.m_surface; });
        std::unique_ptr<CEntity> e = m.m_make();
        const std::vector<CPoint3D> before = Drawn(*e);
        EXPECT_FALSE(e->Rotate(c.m_axis, c.m_angle));
        // Compares the whole drawing, so a turn that is refused after part of the surface was
        // already changed would be noticed.
        EXPECT_EQ(Drawn(*e), before);
    }
}

TEST(SurfaceModel, QuarterTurnAboutZTurnsTheAxisOfCylinderAndLyingCone)
{
    // The new cylinder points along +y. A positive quarter turn, counterclockwise seen from above,
    // brings that to -x, and the position stays because the turn is about it.
    CCylinder cyl(CPoint3D(1, 2, 3), 10, 100, 0, 180);
    ASSERT_TRUE(cyl.Rotate(2, kPi / 2));
    ExpectNear(cyl.Axis(), CPoint3D(-1, 0, 0), 1e-12);
    ExpectNear(cyl.GetPosition(), CPoint3D(1, 2, 3));
    // The box follows: the cylinder now runs from x = 1 to x = -99.
    EXPECT_NEAR(cyl.GetBox().m_min.x, -99, 1e-9);
    // The axis is level, so the radius adds nothing in x: the box ends where the two end discs
    // stand.
    EXPECT_NEAR(cyl.GetBox().m_max.x, 1, 1e-9);

    CCone cone(CPoint3D(), 10, 20, 100, 0, 180);
    // The opposite turn takes +y to +x, which pins down the sign of the angle.
    ASSERT_TRUE(cone.Rotate(2, -kPi / 2));
    ExpectNear(cone.Axis(), CPoint3D(1, 0, 0), 1e-12);
}

TEST(SurfaceModel, HugeOrMissingAnglesStillGiveABoxAndADrawing)
{
    // Found by fuzzing the scene reader: a step of 90 degrees no longer moves an angle of 1e20.
    for (double a : {1e20, -1e300, double(NAN)}) {
        // Doubles near 1e20 are 16384 apart, so adding 90 gives the same number again and a loop
        // that steps by it would not end. With NaN every comparison is false. The limits on the
        // number of points check that the drawing stays bounded.
        SCOPED_TRACE(a);
        CCylinder cyl(CPoint3D(), 10, 100, a, a);
        CCone cone(CPoint3D(), 10, 20, 100, a, 1e20);
        cone.SetBVertical(1);
        EXPECT_LE(Drawn(cyl).size(), 8000u);
        EXPECT_LE(Drawn(cone).size(), 8000u);
    }
}

TEST(SurfaceModel, AxisIsKeptUnitAndNeverVertical)
{
    CCylinder cyl;
    // The length of (3, 4, 0) is 5, which gives (0.6, 0.8, 0).
    EXPECT_TRUE(cyl.SetAxis(CPoint3D(3, 4, 0)));
    ExpectNear(cyl.Axis(), CPoint3D(0.6, 0.8, 0), 1e-15);
    for (const CPoint3D& bad :
         {CPoint3D(0, 0, 1), CPoint3D(0, 0, 0), CPoint3D(NAN, 1, 0), CPoint3D(1e-12, 0, 5)}) {
        // A refused axis leaves the last good one in place. The fourth vector is not quite
        // vertical, but its level part of 1e-12 beside a height of 5 is too small to give a
        // direction.
        EXPECT_FALSE(cyl.SetAxis(bad));
        ExpectNear(cyl.Axis(), CPoint3D(0.6, 0.8, 0), 1e-15);
    }
}

// Turning a standing cone about z leaves its axis alone and shifts the two angles instead: 0 to 90
// becomes 90 to 180.
TEST(SurfaceModel, StandingConeTurnsItsAngleWindowWithinOneTurn)
{
    CCone cone(CPoint3D(), 10, 20, 100, 0, 90);
    cone.SetBVertical(1);
    ASSERT_TRUE(cone.Rotate(2, kPi / 2));
    EXPECT_NEAR(cone.StartAngle(), 90, 1e-9);
    EXPECT_NEAR(cone.EndAngle(), 180, 1e-9);

    CCone late(CPoint3D(), 10, 20, 100, 300, 350);
    late.SetBVertical(1);
    // 300 to 350 would become 330 to 380, past the full turn, so it is refused and the start stays
    // at 300.
    EXPECT_FALSE(late.Rotate(2, 30 * SurfaceAngles::DegToRad));
    EXPECT_EQ(late.StartAngle(), 300);
}

TEST(SurfaceModel, QuarterTurnOfAPlaneKeepsItsHeightsWhereTheyTurnTo)
{
    // Height of the plane at a plan point, from its corners and axis flag.
    auto heightAt = [](const CInclinedPlane& p, double x, double y) {
        // With flag 0 the height changes along y, otherwise along x, and the corners must differ
        // in that direction or this divides by zero. For the plane below, y = 15 gives 2 + 15 * 5
        // / 20 = 5.75.
        const CPoint3D& a = p.Corner0();
        const CPoint3D& b = p.Corner1();
        return p.Axis() == 0 ? a.z + (y - a.y) * (b.z - a.z) / (b.y - a.y)
                             : a.z + (x - a.x) * (b.z - a.z) / (b.x - a.x);
    };
    for (int turns : {1, 2, 3, -1, 5}) {
        SCOPED_TRACE(turns);
        CInclinedPlane plane(CPoint3D(0, 0, 2), CPoint3D(10, 20, 7), 0);
        const CPoint3D c = plane.GetPosition();
        const CPoint3D q(3, 15, 0);
        const double h = heightAt(plane, q.x, q.y);
        // The extra 5e-7 must be snapped to the exact quarter: turning by it as given would shift
        // the heights by far more than the 1e-9 allowed below.
        ASSERT_TRUE(plane.Rotate(2, turns * kPi / 2 + 5e-7));
        CPoint3D turned = q;
        turned.Rotate(c, turns * kPi / 2, 0);
        EXPECT_NEAR(heightAt(plane, turned.x, turned.y), h, 1e-9);
        // An odd number of quarters swaps the sides of 10 and 20. For -1 the remainder is -1,
        // which still counts as true.
        EXPECT_NEAR(plane.GetBox().Width(), turns % 2 ? 20 : 10, 1e-12);
    }
}

TEST(SurfaceModel, QuarterTurnOfALadderTurnsEveryStepAboutItsCentre)
{
    auto ladder = MakeLadder();
    auto& l = static_cast<CLadderPlane&>(*ladder);
    const CPoint3D c = l.GetPosition(); // (20, 10, 5)
    // About (20, 10) a point (x, y) goes to (30 - y, x - 10). The far end of a side can become the
    // near one, so each origin has to be worked out again as the lowest corner.
    ASSERT_TRUE(l.Rotate(2, kPi / 2));
    ExpectNear(l.GetPosition(), c);
    // The second step, x 10..40, y 0..20, turns to x 10..30, y 0..30.
    const COnePlane* s = l.GetPlane(1);
    ExpectNear(s->m_origin, CPoint3D(10, 0, 12));
    EXPECT_DOUBLE_EQ(s->m_length, 20);
    EXPECT_DOUBLE_EQ(s->m_width, 30);
}

TEST(SurfaceModel, ModelTurnsRightHandedAboutItsBoxCentre)
{
    struct Case
    {
        int m_axis;
        CPoint3D m_from, m_to;
    };
    // A positive angle takes y to z about x, z to x about y, and x to y about z; the sign about y
    // is the one most easily reversed.
    const Case cases[] = {
        {0, {0, 1, 0}, {0, 0, 1}},
        {1, {0, 0, 1}, {1, 0, 0}},
        {2, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_axis);
        // Symmetric about the origin, so the box centre stays there.
        CSTLModel m;
        m.Add(CTriChip{{c.m_from, -c.m_from, CPoint3D()}});
        ASSERT_TRUE(m.Rotate(c.m_axis, kPi / 2));
        ExpectNear(m.GetTriangle(0).m_v[0], c.m_to, 1e-12);
    }
}

TEST(SurfaceModel, LadderStepsAreCopiedInAndOutOfRangeIsNull)
{
    CLadderPlane l;
    l.AddPlane(std::make_unique<COnePlane>(CPoint3D(0, 0, 1), 5, 5));
    l.AddPlane(nullptr);
    ASSERT_EQ(l.GetPlaneArraySize(), 1);
    // Origin y 2 and width 6 give the 8 that the box must reach once the step is replaced, so
    // ModifyPlane has to bring the box up to date.
    COnePlane edited(CPoint3D(1, 2, 3), 4, 6);
    ASSERT_TRUE(l.ModifyPlane(0, edited));
    edited.m_length = 99;
    EXPECT_EQ(l.GetPlane(0)->m_length, 4);
    EXPECT_EQ(l.GetBox().m_max.y, 8);
    EXPECT_FALSE(l.ModifyPlane(1, edited));
    EXPECT_EQ(l.GetPlane(-1), nullptr);
    EXPECT_EQ(l.GetPlane(1), nullptr);
    EXPECT_FALSE(l.DeletePlane(1));
    EXPECT_TRUE(l.DeletePlane(0));
    EXPECT_EQ(l.GetPlaneArraySize(), 0);
}

TEST(SurfacePart, RemoveEntityHandsTheSurfaceBackUndeleted)
{
    CPart part;
    part.AddEntity(std::make_unique<CSphere>(CPoint3D(), 5));
    // A null surface is ignored, so the cylinder gets index 1 and the size is 2.
    part.AddEntity(nullptr);
    part.AddEntity(std::make_unique<CCylinder>());
    ASSERT_EQ(part.GetEntitySize(), 2);
    CEntity* sphere = part.GetEntity(0);
    // Ownership passes to the caller. The raw pointer stays valid only as long as out lives, which
    // the second removal below relies on.
    std::unique_ptr<CEntity> out = part.RemoveEntity(sphere);
    ASSERT_EQ(out.get(), sphere);
    EXPECT_EQ(out->GetType(), eEntityType::Sphere); // still alive
    EXPECT_EQ(part.GetEntitySize(), 1);
    // The gap closes: the cylinder moves from index 1 to 0, so indices kept from before a removal
    // are out of date.
    EXPECT_EQ(part.GetEntity(0)->GetType(), eEntityType::Cylinder);
    EXPECT_EQ(part.RemoveEntity(sphere), nullptr);
    EXPECT_EQ(part.RemoveEntity(nullptr), nullptr);
    EXPECT_EQ(part.GetEntity(1), nullptr);
    EXPECT_EQ(part.GetEntity(-1), nullptr);
    part.RemoveAllEntity();
    EXPECT_TRUE(part.IsEmpty());
}

TEST(SurfaceDraw, CylinderVerticesLieOnItsSurfaceWithinItsAngles)
{
    CCylinder cyl(CPoint3D(5, -3, 2), 12, 40, 200, 300);
    ASSERT_TRUE(cyl.SetAxis(CPoint3D(1, 1, 0)));
    const CPoint3D d = cyl.Axis();
    // The axis is level and of unit length, so this is a level unit vector across it. Its cross
    // product with the axis points straight up, and angles run from w towards v.
    const CPoint3D w(d.y, -d.x, 0);
    const CPoint3D v = VX_Point::Cross(w, d);
    const std::vector<CPoint3D> pts = Drawn(cyl);
    // With no points the loop below would pass without testing anything.
    ASSERT_FALSE(pts.empty());
    for (const CPoint3D& p : pts) {
        const CPoint3D rel = p - cyl.Position();
        const double t = VX_Point::Dot(rel, d);
        const CPoint3D radial = rel - d * t;
        EXPECT_NEAR(radial.GetLength(), 12, 1e-9);
        EXPECT_GE(t, -1e-9);
        EXPECT_LE(t, 40 + 1e-9);
        // atan2 answers from -180 to 180, so 200 degrees comes out as -160 and needs the 360 added
        // below.
        double a = std::atan2(VX_Point::Dot(radial, v), VX_Point::Dot(radial, w)) / SurfaceAngles::DegToRad;
        if (a < 0)
            a += 360;
        EXPECT_GE(a, 200 - 1e-9);
        EXPECT_LE(a, 300 + 1e-9);
        EXPECT_LT(p.z, 2); // 200..300 degrees is the underside
    }
}

TEST(SurfaceDraw, SphereVerticesLieTheRadiusFromTheCentre)
{
    CSphere s(CPoint3D(1, 2, 3), 7.5);
    for (const CPoint3D& p : Drawn(s))
        EXPECT_NEAR(p.DistanceTo(CPoint3D(1, 2, 3)), 7.5, 1e-9);
}

TEST(SurfaceDraw, StandingConeRimsAndTopAtTheirHeights)
{
    CCone cone(CPoint3D(0, 0, 4), 10, 20, 100, 0, 360);
    cone.SetBVertical(1);
    for (const CPoint3D& p : Drawn(cone)) {
        // The cone stands on the z axis, so the distance in plan is the radius. Each vertex has to
        // be on the bottom rim or at the top; none lies between, as the wall is straight.
        const double rho = std::hypot(p.x, p.y);
        if (std::abs(p.z - 4) < 1e-12)
            EXPECT_NEAR(rho, 20, 1e-9);
        else {
            EXPECT_NEAR(p.z, 104, 1e-12);
            EXPECT_LE(rho, 10 + 1e-9);
        }
    }
    EXPECT_NEAR(cone.GetBox().m_min.x, -20, 1e-9);
    EXPECT_NEAR(cone.GetBox().Height(), 100, 1e-12);
}

TEST(SurfaceDraw, LadderStepsAtTheirHeights)
{
    std::set<double> heights;
    for (const CPoint3D& p : Drawn(*MakeLadder()))
        heights.insert(p.z);
    // The heights are compared exactly, so a vertex between the steps or a rounded height would
    // add a third entry.
    EXPECT_EQ(heights, (std::set<double>{5, 12}));
}

TEST(SurfaceDraw, PartDrawsEverySurfaceUnderItsOwnPickName)
{
    CPart part;
    for (const Maker& m : Makers())
        part.AddEntity(m.m_make());
    part.GetEntity(2)->SetHighlight(1);
    CRecordingGl gl;
    // A colour that no surface uses, set so that the last line can tell whether Draw puts the
    // caller's colour back.
    gl.SetColor(0x123456);
    part.Draw(&gl);
    std::set<std::uint32_t> seen;
    std::uint32_t last = 0;
    for (const CRecordingGl::Primitive& p : gl.m_drawn) {
        // Exactly one name may be on the stack while a surface draws; it is the index in the part,
        // by which a pick finds the surface again.
        ASSERT_EQ(p.m_names.size(), 1u);
        const std::uint32_t name = p.m_names[0];
        EXPECT_GE(name, last); // in part order
        last = name;
        seen.insert(name);
        EXPECT_EQ(p.m_colour, name == 2 ? CPart::HighlightColour : CPart::SurfaceColour);
    }
    // Fewer names would mean that a surface drew nothing.
    EXPECT_EQ(seen.size(), Makers().size());
    EXPECT_TRUE(gl.m_names.empty());
    EXPECT_EQ(gl.m_unbalancedPops, 0);
    EXPECT_EQ(gl.GetColor(), 0x123456u);
}
