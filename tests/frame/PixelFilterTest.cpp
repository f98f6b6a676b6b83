// The tool-bar image looks: the filter chains on single pixels, the mask colour, FillPixels.
#include <TestApplication.h>

#include <frame/ColorHLS.h>
#include <frame/ImageToolBar.h>
#include <frame/PixelFilter.h>
#include <frame/PixelFilterChain.h>
#include <frame/ToolbarBitmap.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>

namespace {

// Equal to qRgb(236, 233, 216), the colour of the two rows below that must come out of both chains
// unchanged.
constexpr std::uint32_t kMask = 0xECE9D8;

// Runs one pixel through a whole chain by wrapping it in a 1 by 1 bitmap. Attach has to come
// first, since the chains work on the attached image, and the result is read back from the bitmap,
// not from the local image.
QRgb Through(bool disabled, QRgb in)
{
    QImage one(1, 1, QImage::Format_RGB32);
    one.setPixel(0, 0, in);
    CToolbarBitmap bitmap;
    bitmap.Attach(one);
    EXPECT_TRUE(disabled ? bitmap.MakeDisabledImageChain(kMask) : bitmap.MakeNormalImageChain(kMask));
    // An RGB32 pixel reads back with alpha 0xFF, so the top byte is cut off here and on the
    // expected colour.
    return bitmap.Image().pixel(0, 0) & 0xFFFFFF;
}

} // namespace

TEST(PixelFilterTest, ChainsGiveTheLooksPixelByPixel)
{
    struct Case
    {
        bool disabled;
        QRgb in, out;
    } cases[] = {
        {true, qRgb(255, 0, 0), qRgb(136, 136, 136)},      {true, qRgb(200, 100, 50), qRgb(185, 185, 185)},
        {false, qRgb(200, 100, 50), qRgb(211, 123, 79)},   {true, qRgb(236, 233, 216), qRgb(236, 233, 216)},
        {false, qRgb(236, 233, 216), qRgb(236, 233, 216)}, {false, qRgb(255, 255, 255), qRgb(255, 255, 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Through(c.disabled, c.in), c.out & 0xFFFFFF) << std::hex << c.in;
}

TEST(PixelFilterTest, HlsRoundTripKeepsGreyAndClampsLuminance)
{
    CColorHLS grey;
    grey.SetRGB(90, 90, 90);
    grey.SetLuminance(grey.GetLuminance());
    EXPECT_EQ(grey.GetRed(), grey.GetGreen());
    EXPECT_EQ(grey.GetGreen(), grey.GetBlue());

    CColorHLS c;
    c.SetRGB(200, 100, 50);
    // The brighter colour is also a little less spread: red to blue was 200 - 50 = 150 and becomes
    // 207 - 63 = 144, because at equal saturation the range narrows once luminance passes one
    // half.
    c.SetLuminance(c.GetLuminance() + 0.04f);
    EXPECT_EQ(c.GetRed(), 207);
    EXPECT_EQ(c.GetGreen(), 111);
    EXPECT_EQ(c.GetBlue(), 63);
}

TEST(PixelFilterTest, FillPixelsByColour)
{
    Pixel32 buffer[7 * 5];
    // The lowest byte is blue and the third is red, so 0x010203 gives blue 3, green 2, red 1.
    ASSERT_TRUE(FillPixels(buffer, 7, 5, 0x010203));
    for (const Pixel32& p : buffer) {
        EXPECT_EQ(p.blue, 3);
        EXPECT_EQ(p.green, 2);
        EXPECT_EQ(p.red, 1);
        EXPECT_EQ(p.reserved, 0);
    }
    ASSERT_TRUE(FillPixels(buffer, 7, 5, 0xFFFFFF));
    // Index 34 is the last of the 7 * 5 = 35 pixels, so this also shows the fill reaches the end.
    // For white the reserved byte is 0xFF too, where 0x010203 left it 0.
    EXPECT_EQ(buffer[34].reserved, 0xFF);
    ASSERT_TRUE(FillPixels(buffer, 7, 5, 0));
    EXPECT_EQ(buffer[34].red, 0);
    EXPECT_FALSE(FillPixels(nullptr, 7, 5, 0));
}

TEST(PixelFilterTest, EmptyChainLeavesTheImage)
{
    QImage one(2, 1, QImage::Format_RGB32);
    one.fill(qRgb(10, 20, 30));
    CToolbarBitmap bitmap;
    bitmap.Attach(one);
    EXPECT_TRUE(bitmap.ApplyPixelFilters(CPixelFilterChain()));
    EXPECT_EQ(bitmap.Image().pixel(1, 0) & 0xFFFFFF, qRgb(10, 20, 30) & 0xFFFFFF);
    // With no image attached even an empty chain reports failure, unlike the attached image above.
    EXPECT_FALSE(CToolbarBitmap().ApplyPixelFilters(CPixelFilterChain()));
}

TEST(PixelFilterTest, AStripWithAlphaKeepsItInEveryLook)
{
    // Anti-aliased edges: the looks filter the colour and keep the strip's alpha as drawn.
    QImage strip(2, 2, QImage::Format_ARGB32);
    strip.fill(kMask); // alpha 0
    strip.setPixel(1, 1, qRgba(200, 100, 50, 128));
    // Widgets and pixmaps need the application object, so it must exist before the bar is built.
    EnsureApplication();
    CImageToolBar bar;
    bar.addAction(QString())->setProperty("commandId", 1u);
    bar.LoadTrueColorImages(strip, kMask);
    const QIcon icon = bar.ButtonIcon(0);
    struct Case
    {
        QIcon::Mode mode;
        // Active shows the strip's own colour. Normal and Disabled expect the results the
        // single-pixel test gives for (200, 100, 50).
        QRgb colour;
    } cases[] = {{QIcon::Active, qRgb(200, 100, 50)},
                 {QIcon::Normal, qRgb(211, 123, 79)},
                 {QIcon::Disabled, qRgb(185, 185, 185)}};
    for (const Case& c : cases) {
        const QImage look = icon.pixmap(2, c.mode).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(qAlpha(look.pixel(0, 0)), 0) << c.mode;
        EXPECT_EQ(qAlpha(look.pixel(1, 1)), 128) << c.mode;
        // Half alpha costs a step of colour precision in the pixmap.
        const QRgb p = look.pixel(1, 1);
        // Colour multiplied by 128/255 leaves about one stored step for every two values, hence
        // the tolerance of 2.
        EXPECT_NEAR(qRed(p), qRed(c.colour), 2) << c.mode;
        EXPECT_NEAR(qGreen(p), qGreen(c.colour), 2) << c.mode;
        EXPECT_NEAR(qBlue(p), qBlue(c.colour), 2) << c.mode;
    }
}
