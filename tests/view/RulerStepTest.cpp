// Ruler tick spacing per zoom scale and unit, and the marking-area layouts with their empty extents.
#include <view/MarkAreaLayout.h>
#include <view/RulerStep.h>

#include <ParamName.h>

#include <gtest/gtest.h>

#include <numbers>
#include <sstream>

namespace {

struct StepCase
{
    float scale;
    bool inch;
    int m, n;
    double e;
};

class RulerStepCases : public ::testing::TestWithParam<StepCase>
{
};

TEST_P(RulerStepCases, GivesTheTickSpacing)
{
    const StepCase c = GetParam();
    const RulerStep s = RulerStep::For(c.scale, c.inch);
    EXPECT_EQ(s.m, c.m);
    EXPECT_EQ(s.n, c.n);
    EXPECT_DOUBLE_EQ(s.e, c.e);
}

INSTANTIATE_TEST_SUITE_P(Scales, RulerStepCases,
                         ::testing::Values(StepCase{2.0f, false, 1, 5, 1.0},      // minor 5 mm, labels 50 mm
                                           StepCase{40.0f, false, 10, 2, 0.1},    // 0.25 cut to 0.2
                                           StepCase{4.0f, false, 1, 2, 1.0},      // R 2.5 -> 2
                                           StepCase{2.0f, true, 1, 6, 1.0},       // base 12.7: R 6.35
                                           StepCase{0.0345f, false, 1, 333, 1.0}, // scale cut to 0.03
                                           StepCase{0.5f, false, 1, 20, 1.0},
                                           StepCase{1000.0f, false, 100, 2, 0.01},
                                           StepCase{200.0f, false, 100, 5, 0.01}, // R 0.05
                                           StepCase{12.0f, false, 10, 10, 0.1}),  // R 0.833 -> 0.8
                         [](const auto& p) {
                             std::ostringstream scale;
                             scale << "Scale " << p.param.scale << (p.param.inch ? " inch" : " mm");
                             return ParamName(scale.str());
                         });

TEST(MarkAreaLayout, EmptyExtentsDrawNothingAndNeverLoop)
{
    EXPECT_TRUE(MarkAreaLayout::Normal(110, 90).drawable);
    // A split set-up with no extent: nothing drawn, the fit falls back to the table's travel.
    const MarkAreaLayout split = MarkAreaLayout::Split(0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    EXPECT_FALSE(split.drawable);
    EXPECT_TRUE(split.xLines.empty());
    EXPECT_FALSE(MarkAreaLayout::Rotary(50.0, 30.0, 0, 1.0).drawable);
    // A tile of zero width in a real work space must not loop.
    const MarkAreaLayout zeroTile = MarkAreaLayout::Split(0.0, 10.0, 100.0, 100.0, 0.0, 0.0);
    EXPECT_TRUE(zeroTile.xLines.empty());
    // A rotary segment of zero width: the area without lines.
    const MarkAreaLayout rotary = MarkAreaLayout::Rotary(50.0, 30.0, 360, 0.0);
    EXPECT_TRUE(rotary.drawable);
    EXPECT_TRUE(rotary.xLines.empty());
}

TEST(MarkAreaLayout, SplitAreaIsCutIntoTiles)
{
    // Tiles 100 x 50 over a travel of 150 x 100 from origin (20, 0).
    const MarkAreaLayout l = MarkAreaLayout::Split(100.0, 50.0, 150.0, 100.0, 20.0, 0.0);
    ASSERT_TRUE(l.drawable);
    EXPECT_DOUBLE_EQ(l.area.xmin, -30.0);
    EXPECT_DOUBLE_EQ(l.area.xmax, 220.0);
    EXPECT_DOUBLE_EQ(l.area.ymin, -25.0);
    EXPECT_DOUBLE_EQ(l.area.ymax, 125.0);
    EXPECT_EQ(l.xLines, (std::vector<double>{70.0, 170.0}));
    EXPECT_EQ(l.yLines, (std::vector<double>{25.0, 75.0}));
    const MarkAreaLayout r = MarkAreaLayout::Rotary(40.0, 20.0, 90, 10.0);
    EXPECT_NEAR(r.area.Width(), 10.0 * std::numbers::pi, 1e-9);
    EXPECT_EQ(r.xLines.size(), 3u);
}

} // namespace
