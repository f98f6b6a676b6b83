// Bitmap processing and mark rows: grey, tone, dithering, resampling, placement, scan orders, levels, limits.
#include <Raster.h>

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Raster;

namespace {
// Pixels are listed line by line from the top. Their number must be width times height, otherwise
// the constructor throws, as the limits test checks.
GreyImage Image(int width, int height, std::vector<std::uint8_t> pixels)
{
    return GreyImage(width, height, std::move(pixels));
}

// Widened to int so that a failed comparison prints numbers and not characters.
std::vector<int> Values(const GreyImage& image)
{
    return {image.Pixels().begin(), image.Pixels().end()};
}

/// Turns 90 degrees counter-clockwise after mirroring about the x axis, then moves to (10, 20).
VX_Matrix TurnedMirror()
{
    // The rightmost factor acts first. The point (0.5, -1.5) is mirrored to (0.5, 1.5), turned to
    // (-1.5, 0.5) and moved to (8.5, 20.5).
    return VX_Matrix::Translation(10.0, 20.0, 0.0) *
           VX_Matrix::Rotation(VX_Point(0.0, 0.0, 0.0), std::numbers::pi / 2, 0) *
           VX_Matrix::Mirror(VX_Point(0.0, 0.0, 0.0), VX_Point(1.0, 0.0, 0.0));
}
} // namespace

TEST(RasterGrey, LumaOverWhiteByAlpha)
{
    const struct
    {
        QRgb pixel;
        int grey;
    } cases[] = {
        {qRgba(0, 0, 0, 255), 0},         {qRgba(255, 255, 255, 255), 255},
        {qRgba(0, 0, 0, 0), 255},         // transparent is paper
        {qRgba(0, 0, 0, 128), 127},       // half covered black
        {qRgba(255, 0, 0, 255), 87},      // qGray weights 11/16/5 of 32
        {qRgba(100, 150, 200, 200), 164}, // 140 * 200 / 255 + 55
    };
    for (const auto& c : cases) {
        QImage image(2, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, c.pixel);
        // An opaque black neighbour must stay 0, which shows that each pixel is blended by its own
        // alpha.
        image.setPixel(1, 0, qRgba(0, 0, 0, 255));
        const GreyImage grey = GreyFromImage(image);
        EXPECT_EQ(Values(grey), (std::vector<int>{c.grey, 0})) << std::hex << c.pixel;
    }
    // Grey pictures have to come through unchanged, without a second weighting.
    QImage grey8(3, 1, QImage::Format_Grayscale8);
    grey8.scanLine(0)[0] = 0;
    grey8.scanLine(0)[1] = 77;
    grey8.scanLine(0)[2] = 255;
    EXPECT_EQ(Values(GreyFromImage(grey8)), (std::vector<int>{0, 77, 255}));
    // A format with no alpha counts as fully covered: red gives 255 * 11 / 32 = 87, as in the
    // table above.
    QImage rgb(1, 1, QImage::Format_RGB888);
    rgb.setPixel(0, 0, qRgb(255, 0, 0));
    EXPECT_EQ(Values(GreyFromImage(rgb)), (std::vector<int>{87}));
}

TEST(RasterProcess, ToneOfSmallImages)
{
    const struct
    {
        // Brightness, contrast, invert, and a last value that is true here so that grey levels are
        // kept. The dithering tests pass {} and get only 0 and 255.
        ProcessSettings settings;
        std::vector<int> out; ///< of 0, 100, 200
    } cases[] = {
        {{0, 0, false, true}, {0, 100, 200}},
        {{50, 0, false, true}, {128, 228, 255}},    // + 127.5, rounded
        {{-50, 0, false, true}, {0, 0, 73}},        // - 127.5
        {{0, 50, false, true}, {0, 72, 255}},       // x 2 about 128
        {{0, -50, false, true}, {64, 114, 164}},    // x 0.5 about 128
        {{0, 100, false, true}, {0, 0, 255}},       // a threshold, no division by zero
        {{0, -100, false, true}, {128, 128, 128}},  // x 0
        {{0, 0, true, true}, {255, 155, 55}},       // inverted
        {{50, 0, true, true}, {127, 27, 0}},        // inverted after the tone
        {{20, 50, false, true}, {0, 174, 255}},     // brightness first: 151 -> 174
        {{150, 120, false, true}, {255, 255, 255}}, // out of range taken at the ends
    };
    // For 100, brightness 50 gives 227.5, rounded to 228, and contrast 50 gives (100 - 128) * 2 +
    // 128 = 72. With 20 and 50 the order shows: brightness first gives 151 and then 174, the other
    // way round it would be 123.
    const GreyImage source = Image(3, 1, {0, 100, 200});
    for (const auto& c : cases) {
        const GreyImage out = ProcessImage(source, c.settings);
        EXPECT_EQ(Values(out), c.out)
            << c.settings.brightness << " " << c.settings.contrast << " " << c.settings.invert;
        EXPECT_EQ(out.Width(), 3);
    }
}

TEST(RasterProcess, DitheringIsSerpentineErrorDiffusion)
{
    // In the first row 100 turns black, and the error it hands on lifts its neighbour to white;
    // the neighbour's negative error then pulls the third back to black. Pixels that are already 0
    // or 255 have no error to pass, so the last case comes out unchanged.
    const struct
    {
        GreyImage source;
        std::vector<int> out;
    } cases[] = {
        {Image(3, 1, {100, 100, 100}), {0, 255, 0}},
        // The second line runs right to left: a left-to-right pass would leave it all black.
        {Image(2, 2, {100, 100, 100, 100}), {0, 255, 255, 0}},
        {Image(2, 2, {0, 255, 255, 0}), {0, 255, 255, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Values(ProcessImage(c.source, {})), c.out);
}

TEST(RasterProcess, DitheringKeepsTheMean)
{
    // Counts black pixels and, on the way, fails for any value other than 0 or 255.
    const auto darkShare = [](const GreyImage& image) {
        double dark = 0.0;
        for (std::uint8_t v : image.Pixels()) {
            EXPECT_TRUE(v == 0 || v == 255);
            dark += v == 0;
        }
        return dark / double(image.Pixels().size());
    };
    // A grey of 128 calls for a dark share of 1 - 128 / 255, about 0.498, so 0.5 lies within the
    // limit.
    EXPECT_NEAR(darkShare(ProcessImage(GreyImage(64, 64, 128), {})), 0.5, 0.01);
    std::vector<std::uint8_t> ramp;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ramp.push_back(std::uint8_t(x * 4));
    // The ramp runs from 0 to 252 in steps of 4 with a mean of 126, hence the expected share.
    EXPECT_NEAR(darkShare(ProcessImage(Image(64, 64, ramp), {})), 1.0 - 126.0 / 255.0, 0.01);
}

TEST(RasterResample, AreaWeightedToTheGrid)
{
    // Each dot averages the source area beneath it. From 3 pixels to 2, a dot covers one and a
    // half: (0 + 90 / 2) / 1.5 = 30 and (90 / 2 + 255) / 1.5 = 200. From 2 to 3, the middle dot
    // takes equal parts of 0 and 200. Halves round up, 227.5 to 228.
    const struct
    {
        GreyImage source;
        int width, height;
        std::vector<int> out;
    } cases[] = {
        {Image(4, 1, {0, 100, 200, 255}), 2, 1, {50, 228}},
        {Image(3, 1, {0, 90, 255}), 2, 1, {30, 200}}, // pixels shared between two dots
        {Image(2, 1, {0, 200}), 3, 1, {0, 100, 200}},
        {Image(2, 1, {0, 255}), 4, 1, {0, 0, 255, 255}},
        {Image(2, 2, {0, 100, 200, 255}), 1, 1, {139}},
        {Image(2, 2, {0, 100, 200, 255}), 2, 2, {0, 100, 200, 255}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Values(Resample(c.source, c.width, c.height)), c.out) << c.width << "x" << c.height;
}

TEST(RasterPlacement, DotsOfALineAndAColumnOnATurnedMirror)
{
    const GreyImage image = Image(3, 2, {0, 10, 20, 30, 40, 50});
    const Placement placement{TurnedMirror(), 1.0};
    // Local (c + 0.5, -(l + 0.5)) mirrored to (c + 0.5, l + 0.5), turned to (-(l + 0.5), c + 0.5).
    std::vector<Dot> dots(7, Dot{9.0, 9.0, 9});
    // The vector arrives with seven filler dots, so the size check proves that old contents are
    // replaced and not appended to.
    DibLine(image, placement, 1, dots);
    ASSERT_EQ(dots.size(), 3u);
    const double lineX[] = {8.5, 8.5, 8.5}, lineY[] = {20.5, 21.5, 22.5};
    // Dots carry darkness, 255 minus the pixel: 30, 40 and 50 become 225, 215 and 205.
    const int lineGray[] = {225, 215, 205};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(dots[std::size_t(i)].x, lineX[i], 1e-12);
        EXPECT_NEAR(dots[std::size_t(i)].y, lineY[i], 1e-12);
        EXPECT_EQ(dots[std::size_t(i)].gray, lineGray[i]);
    }
    // Despite its name, DibRow walks down one column: column 2 holds 20 and 50, so the grays are
    // 235 and 205.
    DibRow(image, placement, 2, dots);
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_NEAR(dots[0].x, 9.5, 1e-12);
    EXPECT_NEAR(dots[0].y, 22.5, 1e-12);
    EXPECT_EQ(dots[0].gray, 235);
    EXPECT_NEAR(dots[1].x, 8.5, 1e-12);
    EXPECT_EQ(dots[1].gray, 205);
    // An index one past the end, or below zero, gives an empty list and no error, and also clears
    // what the last call left.
    DibLine(image, placement, 2, dots);
    EXPECT_TRUE(dots.empty());
    DibRow(image, placement, -1, dots);
    EXPECT_TRUE(dots.empty());
}

TEST(RasterPlacement, EveryScanOrderMarksEachDotOnceAlongTheBitmapsAxes)
{
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 12; ++i)
        pixels.push_back(std::uint8_t(i * 20));
    const GreyImage image = Image(4, 3, pixels);
    // A shear makes the bitmap's axes meet at an angle other than 90 degrees, so code that assumes
    // a plain rotation would misplace dots.
    const VX_Matrix leaned = VX_Matrix::Lean(0, VX_Point(0.0, 0.0, 0.0), 0.5, 0);
    for (const VX_Matrix& m : {TurnedMirror(), leaned * TurnedMirror()}) {
        const Placement placement{m, 0.25};
        VX_Matrix back;
        ASSERT_TRUE(m.Inverse(back));
        for (int mode = 0; mode < 8; ++mode) {
            // -1 marks a dot not yet visited, which no gray from 0 to 255 can be mistaken for.
            std::vector<int> seen(12, -1);
            std::vector<Dot> dots;
            for (const ScanStep& s : ScanOrder(mode, 4, 3)) {
                s.byColumns ? DibRow(image, placement, s.index, dots)
                            : DibLine(image, placement, s.index, dots);
                for (const Dot& d : dots) {
                    const VX_Point local = back.Apply(VX_Point(d.x, d.y, 0.0));
                    // Dots sit at cell centres, so dividing by the dot size gives c + 0.5 and the
                    // floor recovers c. Lines go down from y = 0, hence the minus sign.
                    const int c = int(std::floor(local.x / 0.25)), l = int(std::floor(-local.y / 0.25));
                    ASSERT_TRUE(c >= 0 && c < 4 && l >= 0 && l < 3) << mode;
                    EXPECT_EQ(seen[std::size_t(l * 4 + c)], -1) << mode;
                    seen[std::size_t(l * 4 + c)] = d.gray;
                }
            }
            // Catches dots that no step visited, since they are still -1, as well as grays
            // delivered to the wrong place.
            for (int i = 0; i < 12; ++i)
                EXPECT_EQ(seen[std::size_t(i)], 255 - pixels[std::size_t(i)]) << mode << " " << i;
        }
    }
}

TEST(RasterPlacement, MarkGridHoldsThePensDotsOverTheSamePlacedArea)
{
    // 400 pixels of 0.1 are 40 mm, and 254 dpi is 10 dots per mm, which gives 400 dots. Half the
    // scale or half the dpi each halve the count. The rotation below must not change it.
    const struct
    {
        double scale;
        double dpi;
        std::int64_t width, height;
    } sizes[] = {
        {1.0, 254.0, 400, 300}, // 40 x 30 mm at 254 dpi
        {0.5, 254.0, 200, 150}, // scaled to 20 x 15 mm
        {0.5, 127.0, 100, 75},  // the same size at half the pen's dpi
    };
    const Placement at254{VX_Matrix::Identity(), 0.1};
    for (const auto& s : sizes) {
        const Placement p{VX_Matrix::Rotation(VX_Point(3.0, 4.0, 0.0), 0.5, 0) *
                              VX_Matrix::Scaling(VX_Point(0.0, 0.0, 0.0), s.scale, s.scale, 1.0),
                          at254.mmPerDot};
        EXPECT_EQ(GridSize(400, 300, p, s.dpi), (std::array<std::int64_t, 2>{s.width, s.height}));
    }
    // 4 x 2 pixels of 0.1 mm scaled by a half and turned: a grid of 2 x 1 dots of 0.1 mm.
    const VX_Matrix m = VX_Matrix::Rotation(VX_Point(1.0, 2.0, 0.0), 0.5, 0) *
                        VX_Matrix::Scaling(VX_Point(0.0, 0.0, 0.0), 0.5, 0.5, 1.0);
    // Scaled by a half the picture is 0.2 mm wide, room for 2 dots of 0.1 mm. Each averages a
    // block of 2 x 2 pixels: 50, and 227.5 rounded to 228.
    const MarkGrid grid =
        MakeMarkGrid(Image(4, 2, {0, 100, 200, 255, 0, 100, 200, 255}), {0, 0, false, true}, {m, 0.1}, 254.0);
    EXPECT_EQ(Values(grid.image), (std::vector<int>{50, 228}));
    // Expected centres in the picture's own units before scaling, where each dot covers 0.2: at
    // 0.1 and 0.3 across and 0.1 down. Equality shows that the new grid covers the same area.
    const VX_Point expected[] = {m.Apply(VX_Point(0.1, -0.1, 0.0)), m.Apply(VX_Point(0.3, -0.1, 0.0))};
    for (int c = 0; c < 2; ++c) {
        const Dot d = DibDot(grid.image, grid.placement, c, 0);
        EXPECT_NEAR(d.x, expected[c].x, 1e-12);
        EXPECT_NEAR(d.y, expected[c].y, 1e-12);
    }
    EXPECT_EQ(DibDot(grid.image, grid.placement, 1, 0).gray, 27);
}

TEST(RasterScan, OrderOfEachMode)
{
    const bool F = false, T = true;
    // Each step holds byColumns, the index and two flags. In modes 4 to 7 the first flag
    // alternates from step to step, starting with F. Modes 5 and 7 repeat 4 and 6 with the indices
    // running backwards.
    const struct
    {
        int mode;
        std::vector<ScanStep> steps; ///< over 3 columns and 2 lines
    } cases[] = {
        {0, {{F, 0, F, F}, {F, 1, F, F}}},
        {1, {{F, 0, T, F}, {F, 1, T, F}}},
        {2, {{T, 0, F, F}, {T, 1, F, F}, {T, 2, F, F}}},
        {3, {{T, 0, T, F}, {T, 1, T, F}, {T, 2, T, F}}},
        {4, {{T, 0, F, T}, {T, 1, T, T}, {T, 2, F, T}}},
        {5, {{T, 2, F, T}, {T, 1, T, T}, {T, 0, F, T}}},
        {6, {{F, 0, F, T}, {F, 1, T, T}}},
        {7, {{F, 1, F, T}, {F, 0, T, T}}},
        {9, {{F, 0, F, F}, {F, 1, F, F}}}, // unknown: as 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScanOrder(c.mode, 3, 2), c.steps) << c.mode;
}

TEST(RasterScan, WorkPointShiftsReversedRowsAcrossThem)
{
    // Five dots at 254 dpi are 0.5 mm. Column modes 4 and 5 shift in y and line modes 6 and 7 in
    // x, with the sign turned for the modes that run backwards. Modes 0 and 3 have no shift.
    const struct
    {
        int mode;
        double x, y;
    } cases[] = {{0, 0, 0}, {3, 0, 0}, {4, 0, 0.5}, {5, 0, -0.5}, {6, 0.5, 0}, {7, -0.5, 0}};
    for (const auto& c : cases) {
        const VX_Point p = WorkPoint(c.mode, 5, 254.0);
        EXPECT_NEAR(p.x, c.x, 1e-12) << c.mode;
        EXPECT_NEAR(p.y, c.y, 1e-12) << c.mode;
    }
}

TEST(RasterLevels, GrayToLevelThroughTheTable)
{
    const PowerGrayLevels standard = DefaultPowerGrayLevels();
    EXPECT_EQ(standard, (PowerGrayLevels{0, 25, 51, 76, 102, 127, 153, 178, 204, 229, 255}));
    // Moving both end entries inwards leaves grays outside the table, which must be held at level
    // 0 and 255.
    PowerGrayLevels raised = standard;
    raised[0] = 20;
    raised[10] = 200;
    const PowerGrayLevels bent{0, 100, 50, 76, 102, 127, 153, 178, 204, 229, 255};
    const PowerGrayLevels falling{255, 229, 204, 178, 153, 127, 102, 76, 51, 25, 0};
    const struct
    {
        // A reference, so the tables above must be declared before the cases and stay alive while
        // they run.
        const PowerGrayLevels& levels;
        int gray, level;
    } cases[] = {
        {standard, 0, 0},     {standard, 64, 63}, {standard, 128, 127},
        {standard, 255, 255}, {raised, 10, 0}, // below entry 0
        {raised, 200, 255},                    // at entry 10
        {bent, 38, 75},                        // between entries 1 and 2, going down
        {falling, 128, 0},                     // below entry 0
        {falling, 255, 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GrayToLevel(c.gray, c.levels), c.level) << c.gray;
    // With the standard table the cut between unmarked and marked falls between 127 and 128.
    EXPECT_FALSE(DotIsMarked(127, standard));
    EXPECT_TRUE(DotIsMarked(128, standard));
}

TEST(RasterLimits, EmptyAndOversizedPicturesAreRefused)
{
    // 32768 x 12207 is 399998976 dots, just within the limit, and one more line makes 400031744.
    // Width is also limited by itself, so 32769 x 1 is refused although it has few dots.
    const struct
    {
        std::int64_t width, height;
        const char* problem; ///< part of the text, "" when accepted
    } cases[] = {
        {1, 1, ""},
        {32768, 12207, ""},
        {0, 1, "empty"},
        {-1, 5, "empty"},
        {32769, 1, "at most 32768"},
        {32768, 12208, "at most 400000000 dots"},
        {30000, 20000, "at most 400000000 dots"},
    };
    for (const auto& c : cases) {
        const std::string problem = SizeProblem(c.width, c.height);
        // Searching for "" succeeds in any text, so accepted sizes pass here whatever is returned;
        // the next check makes sure that their text really is empty.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        EXPECT_EQ(problem.empty(), std::string(c.problem).empty());
        // The constructor takes int, so the width is checked before it is narrowed.
        if (!problem.empty() && c.width <= INT32_MAX) {
            // Refused before the pixels are allocated: 30000 x 20000 would be 600 MB.
            EXPECT_THROW(GreyImage(int(c.width), int(c.height)), RasterError);
        }
    }
    EXPECT_THROW(GreyImage(2, 2, std::vector<std::uint8_t>(3)), RasterError);
    EXPECT_THROW(GreyFromImage(QImage()), RasterError);
    EXPECT_THROW(ProcessImage(GreyImage(), {}), RasterError);
    EXPECT_THROW(Resample(GreyImage(2, 2), 0, 2), RasterError);
    EXPECT_THROW(Resample(GreyImage(2, 2), 40000, 2), RasterError);
    const GreyImage small(2, 2);
    EXPECT_THROW(MakeMarkGrid(small, {}, {VX_Matrix::Identity(), 0.1}, 0.0), RasterError);
    const Placement huge{VX_Matrix::Scaling(VX_Point(0.0, 0.0, 0.0), 1e9, 1e9, 1.0), 0.1};
    // Caught by hand because the wording matters too: the grid's own message must appear, and
    // EXPECT_THROW would check just the type.
    try {
        MakeMarkGrid(small, {}, huge, 254.0);
        ADD_FAILURE() << "a grid of 2e9 dots a side was made";
    } catch (const RasterError& e) {
        EXPECT_NE(std::string(e.what()).find("marking grid is too large"), std::string::npos) << e.what();
    }
}
