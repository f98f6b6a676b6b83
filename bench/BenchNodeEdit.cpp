// The node editor on a closed path of 10,000 cubic nodes at a 1920x1080 client area: one drag
// step of a node (the rule, the XOR erase and redraw of the working copy and the node marks;
// target under 16 ms) and one hover step over the path (the hit test; under 1 ms).
// Release build, offscreen platform.

#include <app/LumoraApp.h>
#include <document/LumoraDoc.h>
#include <tools/VX_ActionEditNode.h>
#include <tools/VX_ActionEditShape.h>
#include <view/LumoraView.h>

#include <VX_Bezier.h>

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr int kNodes = 10000;

struct Job
{
    CLumoraDoc doc;
    CLumoraView view;
    VX_Bezier* path = nullptr;
    VX_ActionEditNode* editor = nullptr;

    Job()
    {
        // A wavy ring: every node smooth, every piece cubic.
        std::vector<VX_BezierNode> nodes;
        const double step = 2.0 * std::numbers::pi / kNodes;
        for (int i = 0; i < kNodes; ++i) {
            const double a = i * step, r = 100.0 + 3.0 * std::sin(a * 50.0);
            const VX_Point p(r * std::cos(a), r * std::sin(a));
            const VX_Point t = VX_Point(-std::sin(a), std::cos(a)) * (r * step / 3.0);
            nodes.emplace_back(p, p - t, p + t, VX_BezierNode::Smooth, VX_BezierNode::Cubic);
        }
        path = new VX_Bezier(std::make_unique<VX_BezierSegment>(nodes, true)); // the pool owns it
        doc.GetEntityPool().push_back(path);
        doc.GetEntityList().push_back(path);
        doc.AddView(&view);
        view.resize(1920 + 40, 1080 + 40);
        view.show();
        QCoreApplication::processEvents();
        const QRect c = view.ClientRect();
        view.resize(view.width() + 1920 - c.width(), view.height() + 1080 - c.height());
        QCoreApplication::processEvents();
        view.SetSnapToGrid(0);
        view.SetSnapToObjects(0);
        view.SetSnapToGuideLines(0);
        view.GetZoom().ZoomToVX_Rect(VX_Rect(-110, 110, -110, 110));
        StartNodeEditing(&view, path);
        editor = dynamic_cast<VX_ActionEditNode*>(doc.GetCurrentAction());
        view.RedrawView();
    }
    ~Job() { doc.RemoveView(&view); }
};

std::unique_ptr<Job> g_job;

Job& TheJob()
{
    if (!g_job)
        g_job = std::make_unique<Job>();
    return *g_job;
}

void BM_DragStep(benchmark::State& state)
{
    Job& job = TheJob();
    VX_BezierNode* node = job.editor->GetWorkingPath()->GetAt(0)->GetAt(kNodes / 4);
    const QPoint at = job.view.WPtoLP(node->m_anchor);
    job.editor->OnLButtonDown(0, at);
    int k = 0;
    for (auto _ : state) {
        job.editor->OnMouseMove(0x0001, at + QPoint(5 + (k++ % 2) * 3, 4));
        benchmark::DoNotOptimize(job.view.GetBackBuffer().constBits());
    }
    job.editor->OnLButtonUp(0, at);
}

void BM_HoverStep(benchmark::State& state)
{
    Job& job = TheJob();
    const QPoint centre = job.view.ClientRect().center();
    const QPoint onPath = job.view.WPtoLP(VX_Point(0, 100));
    int k = 0;
    for (auto _ : state) {
        job.editor->OnMouseMove(0, (k++ % 2) ? centre : onPath);
        benchmark::DoNotOptimize(job.editor->GetPressKind());
    }
}

BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoverStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    theApp.m_boardConnected = true;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_job.reset();
    return 0;
}
