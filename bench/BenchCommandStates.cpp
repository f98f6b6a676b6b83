// The menu refresh (every command's enable state, as the idle timer runs it) of the started
// program (offscreen platform) with 1,000,000 selected lines, and with one selected group of
// 400,000 lines (target under 5 ms each), against the refresh with nothing selected. Release build.

#include "BenchProgram.h"

#include <app/LumoraApp.h>
#include <document/LumoraDoc.h>
#include <frame/Globals.h>
#include <frame/MainFrame.h>

#include <MessageBox.h>
#include <VX_Line.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {

// Must be at least kGroupLines, because the group benchmark steps back that many places from the
// end of the list.
constexpr int kObjects = 1000000;
constexpr int kGroupLines = 400000;

// Both are borrowed pointers, set in main once the program has started. The benchmarks use them
// without a check, so main returns before running any of them if either is null.
CLumoraDoc* g_doc = nullptr;
CMainFrame* g_main = nullptr;

void AddLines(CLumoraDoc& doc, int count)
{
    for (int i = 0; i < count; ++i) {
        const double x = (i % 1000) * 0.1, y = (i / 1000) * 0.1;
        auto* e = new VX_Line(std::vector<VX_Point>{{x, y}, {x + 0.05, y}}); // owned by the document's pool
        e->CalculateBorder();
        doc.AddToPool(e);
        doc.GetEntityList().push_back(e);
    }
}

/// Median of `rounds` menu refreshes in ms.
double MedianRefreshMs(int rounds)
{
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        g_main->UpdateCommandUI();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    // For an even count this is the upper of the two middle values: 20 rounds give index 10. At
    // least one round is needed, or the index falls outside the vector.
    return ms[ms.size() / 2];
}

// The caller must measure baselineMs with nothing selected, before it builds its selection. The
// ratio comes from 20 further refreshes after the timed loop, so it compares two medians taken the
// same way.
void Refresh(benchmark::State& state, double baselineMs)
{
    for (auto _ : state)
        g_main->UpdateCommandUI();
    state.counters["selected"] = g_doc->GetSelectedCount();
    state.counters["ratio_to_empty"] = MedianRefreshMs(20) / baselineMs;
}

void BM_RefreshNothingSelected(benchmark::State& state)
{
    g_doc->ClearSelection();
    g_doc->OnSelectionChanged();
    g_doc->UpdateBarButtons();
    for (auto _ : state)
        g_main->UpdateCommandUI();
}

void BM_RefreshMillionSelected(benchmark::State& state)
{
    g_doc->ClearSelection();
    const double baseline = MedianRefreshMs(20);
    g_doc->SelectAll();
    Refresh(state, baseline);
    g_doc->ClearSelection();
}

void BM_RefreshGroupOf400kSelected(benchmark::State& state)
{
    g_doc->ClearSelection();
    const double baseline = MedianRefreshMs(20);
    // The last kGroupLines lines, grouped and selected, as an import leaves them.
    const VX_EntityList& list = g_doc->GetEntityList();
    // With only the 1,000,000 lines in the list, these are positions 600,000 to 999,999. The
    // pointers are copied out first, so the selecting and grouping below do not depend on walking
    // the list.
    std::vector<VX_Entity*> members(std::prev(list.end(), kGroupLines), list.end());
    for (VX_Entity* e : members)
        g_doc->SelectEntity(e, true);
    g_doc->OnSelectionChanged();
    g_doc->UpdateBarButtons();
    g_doc->GroupSelection();
    Refresh(state, baseline);
    // The library calls this function several times, for its repetitions and while it looks for an
    // iteration count. Each call therefore has to take its group apart again, or the next one
    // would not start from loose lines.
    g_doc->Undo();
    g_doc->ClearSelection();
}

// Receives one value per repetition; the smallest is the run least disturbed by other load.
double Min(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_RefreshNothingSelected)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min);
BENCHMARK(BM_RefreshMillionSelected)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min);
BENCHMARK(BM_RefreshGroupOf400kSelected)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min);

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication is constructed, since that is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared ahead of the application object, so the folder is deleted only after that object is
    // gone.
    QTemporaryDir home;
    PrepareBenchProgramFolder(home.path(), "[SimBoard]\nPresent=0\n");
    QApplication app(argc, argv);
    if (!StartBenchProgram())
        return 1;
    g_doc = GetActiveDoc();
    g_main = dynamic_cast<CMainFrame*>(theApp.GetMainWnd());
    if (!g_doc || !g_main) {
        std::fprintf(stderr, "no job or no main window\n");
        return 1;
    }
    AddLines(*g_doc, kObjects);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Cleared before ExitInstance, so that the shutdown meets a job that is not marked as
    // modified.
    g_doc->SetModifiedFlag(false);
    theApp.ExitInstance();
    QCoreApplication::processEvents();
    return 0;
}
