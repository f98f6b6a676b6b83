// Drawing straight into the back buffer lights exactly the pixels of the slower paths it
// stands in for: projected polylines as the projected points drawn one by one, points and
// selection marks as QPainter draws them, objects in their pen with their fills.
#include "CVXZoom.h"
#include "VX_LayerManager.h"
#include "VX_Line.h"
#include "VX_LineRaster.h"
#include "VX_Rectangle.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

constexpr int kW = 160, kH = 120;

QImage White()
{
    QImage img(kW, kH, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

CVXZoom Zoom(double scale)
{
    CVXZoom z;
    z.Initlize(kW, kH);
    z.SetScale(scale);
    z.SetCenter(VX_Point(0.3, -0.2));
    return z;
}

/// The painter's pen: solid, one pixel, cosmetic.
QPen Pen(QRgb c)
{
    QPen pen{QColor(c)};
    pen.setWidth(0);
    pen.setCosmetic(true);
    return pen;
}

/// Pixels that differ.
int Differences(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

TEST(VX_RasterDraw, ProjectedPolylinesMatchTheirProjectedPointsInCopyAndXor)
{
    // Wandering polylines of many sub-pixel steps and some long ones, inside the image, at
    // three scales; XOR would show any pixel drawn a different number of times.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (const double scale : {0.7, 4.0, 31.0}) {
        const CVXZoom z = Zoom(scale);
        const VX_Rect v = z.GetVisibleRect();
        std::vector<std::vector<VX_Point>> lines;
        for (int k = 0; k < 60; ++k) {
            std::vector<VX_Point> pts;
            VX_Point p((v.xmin + v.xmax) / 2 + unit(random) * v.Width() * 0.4,
                       (v.ymin + v.ymax) / 2 + unit(random) * v.Height() * 0.4);
            for (int i = 0; i < 30; ++i) {
                pts.push_back(p);
                const double step = (i % 7 == 0 ? 8.0 : 0.3) / scale;
                p = VX_Point(std::clamp(p.x + unit(random) * step, v.xmin + 1 / scale, v.xmax - 1 / scale),
                             std::clamp(p.y + unit(random) * step, v.ymin + 1 / scale, v.ymax - 1 / scale));
            }
            if (k % 3 == 0)
                pts.push_back(pts.front());
            lines.push_back(std::move(pts));
        }
        for (const auto mode :
             {QPainter::CompositionMode_SourceOver, QPainter::RasterOp_NotSourceXorDestination}) {
            QImage direct = White(), stepwise = White();
            QPainter a(&direct), b(&stepwise);
            for (QPainter* p : {&a, &b}) {
                p->setPen(Pen(qRgb(200, 0, 30)));
                p->setCompositionMode(mode);
            }
            VX_LineRaster ra(&a), rb(&b);
            ASSERT_TRUE(ra.IsUsable() && rb.IsUsable());
            for (const auto& pts : lines) {
                ra.ProjectedPolyline(pts.data(), static_cast<int>(pts.size()), z, VX_Point());
                std::vector<QPointF> projected;
                for (const VX_Point& p : pts)
                    projected.push_back(z.WPtoLPF_3D(p));
                rb.Polyline(projected.data(), static_cast<int>(projected.size()));
            }
            EXPECT_EQ(Differences(direct, stepwise), 0) << scale << " " << mode;
        }
    }
}

TEST(VX_RasterDraw, PointsAndSelectionMarksLightWhatThePainterLights)
{
    // The painter is kept off the raster by a clip over the whole image.
    const QPointF points[] = {{10.0, 10.0}, {10.5, 20.5},   {30.49, 40.51},
                              {0.2, 0.7},   {159.4, 119.6}, {-0.6, 5.0}};
    for (const QPointF& c : points) {
        QImage direct = White(), painted = White();
        {
            QPainter a(&direct);
            a.setPen(Pen(qRgb(0, 0, 255)));
            VX_LineRaster(&a).NearestPoint(c);
            QPainter b(&painted);
            b.setClipRect(0, 0, kW, kH);
            b.setPen(Pen(qRgb(0, 0, 255)));
            b.drawPoint(c);
        }
        EXPECT_EQ(Differences(direct, painted), 0) << c.x() << "," << c.y();
    }
    // Marks at the corners of boxes inside, at the border and partly outside; the second pair
    // of a selection of several with the head mark, which falls between pixels.
    const VX_Rect boxes[] = {
        {-10, 10, -5, 5}, {-31.7, -20.2, 12.1, 29.9}, {25, 45, -40, -20}, {-2, 2, -1, 1}};
    const CVXZoom z = Zoom(2.0);
    for (const VX_Rect& b : boxes) {
        for (const int nodeMode : {0, 1}) {
            RectangleData d;
            d.m_corners = {VX_Point{b.xmin, b.ymax}, VX_Point{b.xmin, b.ymin}, VX_Point{b.xmax, b.ymax},
                           VX_Point{b.xmax, b.ymin}};
            const VX_Rectangle rect(d);
            QImage direct = White(), painted = White();
            {
                QPainter a(&direct);
                rect.DrawSelectedMark(&a, z, nullptr, 0, nodeMode);
                QPainter p(&painted);
                p.setClipRect(0, 0, kW, kH);
                rect.DrawSelectedMark(&p, z, nullptr, 0, nodeMode);
            }
            EXPECT_EQ(Differences(direct, painted), 0) << b.xmin << "," << b.ymin << " nodes " << nodeMode;
            EXPECT_GT(Differences(direct, White()), 20);
        }
    }
}

TEST(VX_RasterDraw, ObjectsDrawTheirOutlineAndFillsInTheirPens)
{
    // A rectangle's fill keeps its own pen, a polyline's fill takes the outline's, as DrawDirect
    // through the painter draws them.
    const VX_LayerManager layers; // pens 1 and 2 in different colours
    ASSERT_NE(layers.GetLayerColor(1), layers.GetLayerColor(2));
    FillData hatch;
    hatch.m_fillMode = 1;
    hatch.m_angle = 30.0;
    hatch.m_lineSpacing = 1.5;
    hatch.m_pen = 1;
    RectangleData d;
    d.m_corners = {VX_Point{-20, 15}, VX_Point{-20, -15}, VX_Point{20, 15}, VX_Point{20, -15}};
    VX_Rectangle rect(d);
    rect.SetLayer(2, layers.GetLayerColor(2));
    rect.SetFill(0, hatch);
    VX_Line line(std::vector<VX_Point>{{-30, -20}, {25, -25}, {10, 25}, {-30, -20}});
    line.SetLayer(2, layers.GetLayerColor(2));
    line.SetFill(0, hatch);
    const CVXZoom z = Zoom(2.5);
    for (const VX_Entity* e : {static_cast<const VX_Entity*>(&rect), static_cast<const VX_Entity*>(&line)}) {
        QImage direct = White(), painted = White();
        {
            QPainter a(&direct);
            VX_LineRaster raster(&a, layers.GetLayerColor(2));
            ASSERT_TRUE(e->DrawInRaster(raster, z, &layers));
            QPainter p(&painted);
            p.setPen(Pen(layers.GetLayerColor(2)));
            e->DrawDirect(&p, z, &layers, -1);
        }
        EXPECT_EQ(Differences(direct, painted), 0) << e->GetType();
        bool fillPen = false;
        for (int y = 0; y < kH && !fillPen; ++y)
            for (int x = 0; x < kW && !fillPen; ++x)
                fillPen = direct.pixel(x, y) == (layers.GetLayerColor(1) | 0xff000000u);
        EXPECT_EQ(fillPen, e == &rect) << e->GetType();
    }
}
