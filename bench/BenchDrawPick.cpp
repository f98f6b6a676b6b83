// Drawing and picking among 100,000 closed ten-segment polylines: drawing them all into a
// 1920x1080 QImage at a zoom that shows them all (target under 50 ms) and picking a point
// among them, boxes first (target under 5 ms), in a Release build.

#include "CVXZoom.h"
#include "VX_Line.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr int kObjects = 100000;
constexpr int kSegments = 10;

std::vector<std::unique_ptr<VX_Line>> MakeJob()
{
    std::vector<std::unique_ptr<VX_Line>> job;
    job.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) {
        std::vector<VX_Point> points;
        const double cx = (i % 400) * 1.5, cy = (i / 400) * 1.2;
        for (int k = 0; k < kSegments; ++k) {
            const double a = k * 2.0 * std::numbers::pi / kSegments + i * 1e-3;
            points.emplace_back(cx + std::cos(a) * 0.6, cy + std::sin(a) * 0.45);
        }
        points.push_back(points.front());
        job.push_back(std::make_unique<VX_Line>(std::move(points)));
    }
    return job;
}

VX_Rect JobBox(const std::vector<std::unique_ptr<VX_Line>>& job)
{
    VX_Rect box;
    for (const auto& e : job) {
        VX_Rect b;
        e->GetBox(b);
        box.UnionVX_Rect(b);
    }
    return box;
}

void BM_DrawAll(benchmark::State& state)
{
    const auto job = MakeJob();
    QImage image(1920, 1080, QImage::Format_RGB32);
    CVXZoom zoom;
    zoom.Initlize(image.width(), image.height());
    zoom.ZoomToVX_Rect(JobBox(job));
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        QPen pen;
        SetDrawInfo(&painter, 0, pen, qRgb(0, 0, 0));
        zoom.ResetInvalidateRect();
        for (const auto& e : job)
            e->DrawByCheck(&painter, zoom, nullptr, -1);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_PickPoint(benchmark::State& state)
{
    const auto job = MakeJob();
    const double tol = 3.0 / 4.0; // 3 pixels at 4 pixels per mm
    // A point on the last object's outline, so the whole list is walked.
    VX_Point target = job.back()->GetPoints()[3];
    for (auto _ : state) {
        const VX_Entity* hit = nullptr;
        for (const auto& e : job) {
            VX_Point out;
            int index = 0;
            double param = 0.0;
            if (e->SnapOnEntity(target, out, index, param, tol)) {
                hit = e.get();
                break;
            }
        }
        benchmark::DoNotOptimize(hit);
    }
}

} // namespace

BENCHMARK(BM_DrawAll)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PickPoint)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_MAIN();
