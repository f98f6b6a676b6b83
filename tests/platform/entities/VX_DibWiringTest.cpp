// A bitmap's display copy is the raster engine's processed picture of its pixels, follows every
// setting, stays small for large pictures, and is what the view paints.
#include "CVXZoom.h"
#include "VX_Dib.h"

#include <Raster.h>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A 16 x 8 ramp from black at the left to near white at the right.
QImage Ramp()
{
    QImage image(16, 8, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.scanLine(y)[x] = static_cast<uchar>(x * 16);
    return image;
}

Raster::GreyImage Grey(const QImage& image)
{
    return Raster::GreyFromImage(image);
}

} // namespace

TEST(VX_DibWiring, DisplayIsTheProcessedPictureForEachSetting)
{
    const struct
    {
        int brightness, contrast, gray, invert;
    } cases[] = {
        {0, 0, 1, 0},   {-40, 0, 1, 0}, {0, 50, 1, 0}, {0, -50, 1, 1},
        {0, 100, 1, 0}, {20, 0, 0, 0},  {0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        VX_Dib dib;
        dib.Attach(Ramp());
        dib.SetBrightness(c.brightness);
        dib.SetContrast(c.contrast);
        dib.SetShowGray(c.gray);
        dib.SetShowReverse(c.invert);
        const Raster::GreyImage expected =
            Raster::ProcessImage(Grey(Ramp()), {c.brightness, c.contrast, c.invert != 0, c.gray != 0});
        EXPECT_EQ(Grey(dib.GetDisplayImage()), expected)
            << c.brightness << " " << c.contrast << " " << c.gray;
    }
}

TEST(VX_DibWiring, DitheredDisplayHoldsOnlyBlackAndWhite)
{
    VX_Dib dib;
    dib.Attach(Ramp());
    ASSERT_EQ(dib.GetShowGray(), 0);
    const Raster::GreyImage shown = Grey(dib.GetDisplayImage());
    for (std::uint8_t v : shown.Pixels())
        EXPECT_TRUE(v == 0 || v == 255) << int(v);
}

TEST(VX_DibWiring, LargePicturesShowAReducedCopy)
{
    QImage wide(5000, 10, QImage::Format_Grayscale8);
    wide.fill(100);
    VX_Dib dib;
    dib.Attach(wide);
    dib.SetShowGray(1);
    EXPECT_EQ(dib.GetDisplayImage().width(), VX_Dib::kMaxDisplaySide);
    EXPECT_EQ(dib.GetDisplayImage().height(), 4);
    EXPECT_EQ(dib.GetDisplayImage().constScanLine(0)[0], 100);
    VX_Dib empty;
    EXPECT_TRUE(empty.GetDisplayImage().isNull());
}

TEST(VX_DibWiring, ViewPaintsThePictureOverItsPlacedArea)
{
    // 16 x 8 pixels at 25.4 DPI: 16 x 8 mm with the top-left corner at the origin.
    VX_Dib dib;
    dib.Attach(Ramp());
    dib.SetShowGray(1);
    dib.SetDPI(25.4);
    CVXZoom zoom;
    zoom.Initlize(200, 100);
    zoom.SetScale(4.0); // 50 x 25 mm, centred on the origin
    QImage view(200, 100, QImage::Format_RGB32);
    view.fill(Qt::white);
    {
        QPainter p(&view);
        dib.DrawByCheck(&p, zoom, nullptr, 0);
    }
    // Millimetre (0.5, -0.5) is the first, black pixel; (15.5, -0.5) the last, near white one.
    EXPECT_LT(qGray(view.pixel(102, 52)), 20);
    EXPECT_GT(qGray(view.pixel(162, 52)), 220);
    EXPECT_EQ(view.pixel(102, 40), qRgb(255, 255, 255)) << "nothing above the top edge";
}
