// Objects hatch their fills through the hatch engine: at once, anew after a shape change, by
// auto-rotate steps; and contour offsets and Booleans give Bezier paths of the right area.
#include "VX_Bezier.h"
#include "VX_Dot.h"
#include "VX_Ellipse.h"
#include "VX_Fill.h"
#include "VX_Group.h"
#include "VX_PathOperations.h"
#include "VX_Rectangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

// An axis-aligned rectangle [x0, x1] x [y0, y1].
std::unique_ptr<VX_Rectangle> Rect(double x0, double y0, double x1, double y1)
{
    RectangleData d;
    d.m_corners = {VX_Point(x0, y1), VX_Point(x0, y0), VX_Point(x1, y1), VX_Point(x1, y0)};
    return std::make_unique<VX_Rectangle>(d);
}

FillData Lines(int mode, double angle, double spacing)
{
    FillData d;
    d.m_fillMode = mode;
    d.m_angle = angle;
    d.m_lineSpacing = spacing;
    d.m_pen = 1;
    return d;
}

VX_PolylineList FillOf(const VX_Entity& e, int i = 0)
{
    VX_PolylineList list;
    e.GetFillPath(i, list);
    return list;
}

// Distance of p from the line through the origin along the angle (degrees), signed.
double Across(const VX_Point& p, double angle)
{
    const double a = angle * kPi / 180.0;
    return -p.x * std::sin(a) + p.y * std::cos(a);
}

// The lines are two-point segments along the angle, inside the box, spacing apart.
void ExpectParallelLines(const VX_PolylineList& lines, double angle, double spacing, const VX_Rect& box)
{
    ASSERT_FALSE(lines.empty());
    std::vector<double> offsets;
    for (const VX_Polyline& pl : lines) {
        ASSERT_EQ(pl.GetSize(), 2);
        EXPECT_NEAR(Across(pl.Front(), angle), Across(pl.Back(), angle), 1e-6);
        for (const VX_Point& p : pl.Points()) {
            EXPECT_GE(p.x, box.xmin - 1e-6);
            EXPECT_LE(p.x, box.xmax + 1e-6);
            EXPECT_GE(p.y, box.ymin - 1e-6);
            EXPECT_LE(p.y, box.ymax + 1e-6);
        }
        offsets.push_back(Across(pl.Front(), angle));
    }
    std::sort(offsets.begin(), offsets.end());
    for (std::size_t k = 1; k < offsets.size(); ++k)
        EXPECT_NEAR(offsets[k] - offsets[k - 1], spacing, 1e-6);
}

double PathArea(const VX_Entity& e)
{
    VX_PolylineList paths;
    e.GetEntityPath(paths);
    double area = 0.0;
    for (const VX_Polyline& pl : paths) {
        const auto& p = pl.Points();
        for (std::size_t k = 0; k + 1 < p.size(); ++k)
            area += p[k].x * p[k + 1].y - p[k + 1].x * p[k].y;
    }
    return std::abs(area) / 2.0;
}

TEST(FillWiring, SetFillHatchesAtOnceInsideTheOutline)
{
    auto r = Rect(0, 0, 40, 20);
    r->SetFill(0, Lines(1, 45.0, 0.5));
    ExpectParallelLines(FillOf(*r), 45.0, 0.5, VX_Rect(0, 40, 0, 20));
    // Mode 0 removes the fill and its lines.
    r->SetFill(0, FillData());
    EXPECT_TRUE(FillOf(*r).empty());
    FillData read;
    EXPECT_FALSE(r->GetFillProperty(0, read));
}

TEST(FillWiring, SettingsWithoutHatchUntilReFill)
{
    auto r = Rect(0, 0, 10, 10);
    r->SetFillProperty(1, Lines(1, 0.0, 1.0));
    EXPECT_TRUE(FillOf(*r, 1).empty());
    r->ReFill();
    ExpectParallelLines(FillOf(*r, 1), 0.0, 1.0, VX_Rect(0, 10, 0, 10));
}

TEST(FillWiring, MoveShiftsTheLinesAndScaleHatchesAnewAtTheSameSpacing)
{
    auto r = Rect(0, 0, 40, 20);
    r->SetFill(0, Lines(1, 45.0, 0.5));
    const VX_PolylineList before = FillOf(*r);
    r->Move(3, 4, 0);
    const VX_PolylineList moved = FillOf(*r);
    ASSERT_EQ(moved.size(), before.size());
    EXPECT_EQ(moved.front().Front(), before.front().Front() + VX_Point(3, 4));
    r->Scale(VX_Point(3, 4), 2.0, 2.0, 1.0);
    ExpectParallelLines(FillOf(*r), 45.0, 0.5, VX_Rect(3, 83, 4, 44));
    // Rotation keeps the stored angle: the lines stay at 45 degrees.
    r->Rotate(VX_Point(43, 24), kPi / 6, 0);
    for (const VX_Polyline& pl : FillOf(*r))
        EXPECT_NEAR(Across(pl.Front(), 45.0), Across(pl.Back(), 45.0), 1e-6);
}

TEST(FillWiring, IncreaseAngleTurnsEveryMarksPerStep)
{
    auto r = Rect(0, 0, 10, 10);
    FillData d = Lines(1, 45.0, 1.0);
    d.m_autoRotate = 1;
    d.m_rotationAngle = 30.0;
    d.m_marksPerStep = 3;
    r->SetFill(0, d);
    struct Step
    {
        int count;
        double angle;
    };
    const Step steps[] = {{1, 45.0}, {2, 45.0}, {0, 75.0}, {1, 75.0}, {2, 75.0}, {0, 105.0}};
    for (const Step& s : steps) {
        r->IncreaseAngle(0);
        FillData read;
        ASSERT_TRUE(r->GetFillProperty(0, read));
        EXPECT_EQ(read.m_currentMarkCount, s.count);
        EXPECT_DOUBLE_EQ(read.m_angle, s.angle);
        for (const VX_Polyline& pl : FillOf(*r))
            EXPECT_NEAR(Across(pl.Front(), s.angle), Across(pl.Back(), s.angle), 1e-6);
    }
    // The turn wraps at 360; a missing fill is left alone.
    d.m_angle = 350.0;
    d.m_marksPerStep = 1;
    r->SetFill(0, d);
    r->IncreaseAngle(0);
    FillData read;
    ASSERT_TRUE(r->GetFillProperty(0, read));
    EXPECT_DOUBLE_EQ(read.m_angle, 20.0);
    r->IncreaseAngle(2);
    EXPECT_FALSE(r->GetFillProperty(2, read));
}

TEST(FillWiring, BadRecordsGiveNoLinesAndKeepTheSettings)
{
    FillData spacing = Lines(1, 0.0, 0.0);
    FillData angle = Lines(1, std::nan(""), 1.0);
    FillData rings = Lines(1, 0.0, 1.0);
    rings.m_ringCount = 1001;
    FillData margin = Lines(1, 0.0, 1.0);
    margin.m_margin = -1.0;
    for (const FillData& bad : {spacing, angle, rings, margin}) {
        auto r = Rect(0, 0, 10, 10);
        r->SetFill(0, bad);
        EXPECT_TRUE(FillOf(*r).empty());
        FillData read;
        EXPECT_TRUE(r->GetFillProperty(0, read));
    }
}

TEST(FillWiring, KindsWithoutFillsOrWithGivenLines)
{
    VX_Dot dot;
    dot.SetFill(0, Lines(1, 0.0, 1.0));
    FillData read;
    EXPECT_FALSE(dot.GetFillProperty(0, read));

    // A stand-alone fill keeps its lines through turns and transforms.
    VX_Fill fill(Lines(1, 0.0, 1.0), {VX_Polyline({{0, 0}, {4, 0}})});
    fill.IncreaseAngle(0);
    fill.Scale(VX_Point(), 2.0, 1.0, 1.0);
    ASSERT_EQ(fill.GetLines().size(), 1u);
    EXPECT_EQ(fill.GetLines().front().Back(), VX_Point(8, 0));

    // A group passes the fill to its members, each hatched on its own outline.
    // Members are not owned by their group: the test keeps them.
    auto left = Rect(0, 0, 4, 4);
    auto right = Rect(10, 0, 14, 4);
    VX_Group group;
    group.AddEntity(left.get());
    group.AddEntity(right.get());
    group.SetFill(0, Lines(1, 0.0, 1.0));
    auto lone = Rect(0, 0, 4, 4);
    lone->SetFill(0, Lines(1, 0.0, 1.0));
    ASSERT_FALSE(FillOf(*lone).empty());
    EXPECT_EQ(FillOf(group).size(), 2 * FillOf(*lone).size());
}

TEST(PathOperations, OffsetContours)
{
    auto r = Rect(0, 0, 10, 10);
    r->SetLayer(3, qRgb(1, 2, 3));
    std::unique_ptr<VX_Bezier> out;
    DoOffset(r.get(), out, 2, 1, 1.0);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->GetSize(), 2);
    EXPECT_EQ(out->GetLayerID(), 3);
    EXPECT_NEAR(PathArea(*out), 64.0 + 36.0, 1e-6);
    DoOffset(r.get(), out, 1, 0, 1.0); // outward, round corners
    ASSERT_TRUE(out);
    EXPECT_NEAR(PathArea(*out), 100.0 + 40.0 + kPi, 0.05);
    DoOffset(r.get(), out, 1, 1, 6.0); // deeper than the half side
    EXPECT_FALSE(out);
}

TEST(PathOperations, BooleansOfTwoOverlappingSquares)
{
    auto a = Rect(0, 0, 10, 10);
    auto b = Rect(5, 5, 15, 15);
    const VX_EntityList sources{a.get(), b.get()}; // the target is dropped from the sources
    struct Case
    {
        int kind;
        double area;
    };
    for (const Case& c : {Case{0, 175.0}, Case{1, 25.0}, Case{2, 75.0}, Case{3, 150.0}}) {
        std::unique_ptr<VX_Bezier> out;
        BoolennOperation(a.get(), sources, out, c.kind);
        ASSERT_TRUE(out) << c.kind;
        EXPECT_NEAR(PathArea(*out), c.area, 1e-6) << c.kind;
    }
    auto far = Rect(50, 50, 60, 60);
    std::unique_ptr<VX_Bezier> out;
    BoolennOperation(a.get(), {far.get()}, out, 1);
    EXPECT_FALSE(out);
    BoolennOperation(a.get(), {b.get()}, out, 7);
    EXPECT_FALSE(out);
}

} // namespace
