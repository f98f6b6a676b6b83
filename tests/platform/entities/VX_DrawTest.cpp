// Drawing goes through the zoom into a QImage: mode 0 paints in the object's colour, XOR
// modes erase on the second draw, and DrawByCheck leaves objects outside the view alone.
#include "CVXZoom.h"
#include "VX_Line.h"
#include "VX_Rectangle.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {
QImage White()
{
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Compares whole pixels with opaque white. pixel() on an RGB32 image reports alpha 255, so an
// untouched pixel equals qRgb(255, 255, 255) exactly.
int CountNonWhite(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

CVXZoom Zoom()
{
    CVXZoom z;
    z.Initlize(200, 100);
    z.SetScale(2.0); // 100 x 50 mm visible, centred on the origin
    return z;
}
} // namespace

TEST(VX_Draw, NormalModePaintsTheObjectColour)
{
    QImage img = White();
    CVXZoom z = Zoom();
    VX_Line line(VX_Point(-10, 0), VX_Point(10, 0));
    line.SetLayer(1, qRgb(255, 0, 0));
    {
        // The painter lives in its own block so that it has ended before the pixels are read.
        QPainter p(&img);
        line.DrawByCheck(&p, z, nullptr, 0);
    }
    EXPECT_EQ(img.pixel(100, 50), qRgb(255, 0, 0));
    // The line is 20 mm long, and at 2 pixels per mm it covers 40 pixels.
    EXPECT_GE(CountNonWhite(img), 40);
}

TEST(VX_Draw, XorModesEraseOnTheSecondDraw)
{
    CVXZoom z = Zoom();
    RectangleData d;
    d.m_corners = {VX_Point{-20, 10}, VX_Point{-20, -10}, VX_Point{20, 10}, VX_Point{20, -10}};
    d.m_round = {0.3, 0.3, 0.3, 0.3};
    VX_Rectangle rect(d);
    for (int mode : {3, 4}) {
        QImage img = White();
        QPainter p(&img);
        rect.DrawDirect(&p, z, nullptr, mode);
        p.end();
        // The outline is about 120 mm round, some 240 pixels, so 100 leaves room for the rounded
        // corners.
        EXPECT_GT(CountNonWhite(img), 100);
        p.begin(&img);
        rect.DrawDirect(&p, z, nullptr, mode);
        // The mark is drawn once with 0 and once with 4, and the two must cancel. The zero count
        // below therefore covers the outline and the mark together.
        rect.DrawSelectedMark(&p, z, nullptr, 0, 1);
        rect.DrawSelectedMark(&p, z, nullptr, 4, 1);
        p.end();
        EXPECT_EQ(CountNonWhite(img), 0) << mode;
    }
}

TEST(VX_Draw, DrawByCheckSkipsObjectsOutsideTheView)
{
    QImage img = White();
    CVXZoom z = Zoom();
    z.ResetInvalidateRect();
    VX_Line far(VX_Point(500, 500), VX_Point(510, 500));
    QPainter p(&img);
    far.DrawByCheck(&p, z, nullptr, 0);
    p.end();
    EXPECT_EQ(CountNonWhite(img), 0);
    // The rectangle was reset before the draw, so a skipped object must also add nothing to the
    // area to repaint.
    EXPECT_FALSE(z.GetInvalidateRect().IsValidVX_Rect());
}

TEST(VX_Draw, ArrayCopiesAreDrawn)
{
    QImage img = White();
    CVXZoom z = Zoom();
    VX_Line line(VX_Point(-40, 0), VX_Point(-30, 0));
    line.SetArrayInfo(3, 1, 30.0, 0.0);
    QPainter p(&img);
    line.DrawByCheck(&p, z, nullptr, 0);
    p.end();
    // The line's middle is at -35 mm and the third copy is shifted by 2 * 30 = 60 mm, which gives
    // pixel column 150.
    EXPECT_NE(img.pixel(100 + 2 * (-35 + 60), 50), qRgb(255, 255, 255)); // third copy, x = 25
}

TEST(VX_Draw, XorOutlineDrawsEveryVertexOnce)
{
    // A pixel drawn twice in XOR would vanish: the corners of a closed outline must show.
    CVXZoom z = Zoom();
    // The first point is repeated at the end to close the outline, so that corner is the one at
    // risk of being drawn twice.
    VX_Line square(std::vector<VX_Point>{{-10, -10}, {10, -10}, {10, 10}, {-10, 10}, {-10, -10}});
    QImage img = White();
    QPainter p(&img);
    square.DrawDirect(&p, z, nullptr, 3);
    p.end();
    for (VX_Point corner : {VX_Point(-10, -10), VX_Point(10, -10), VX_Point(10, 10), VX_Point(-10, 10)}) {
        QPointF c = z.WPtoLPF(corner);
        EXPECT_NE(img.pixel(static_cast<int>(c.x()), static_cast<int>(c.y())), qRgb(255, 255, 255))
            << corner.x << "," << corner.y;
    }
}
