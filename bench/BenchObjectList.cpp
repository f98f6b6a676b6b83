// The object list of a job of 100,000 objects in the started program (offscreen platform):
// rebuilding the rows (target under 50 ms), Select All reflected in the rows (under 50 ms), and
// dropping 1,000 dragged rows elsewhere, undo record included (under 100 ms). Release build.

#include "BenchProgram.h"

#include <app/LumoraApp.h>
#include <document/LumoraDoc.h>
#include <frame/Globals.h>
#include <frame/ObjectListCtrl.h>
#include <frame/ObjectListDlg.h>

#include <MessageBox.h>
#include <VX_Line.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kObjects = 100000;
constexpr int kDragged = 1000;

CLumoraDoc* g_doc = nullptr;
CObjectListDlg* g_list = nullptr;

void FillJob(CLumoraDoc& doc)
{
    for (int i = 0; i < kObjects; ++i) {
        const double x = (i % 400) * 1.5, y = (i / 400) * 1.2;
        std::vector<VX_Point> points{{x, y}, {x + 1, y}, {x + 1, y + 0.8}, {x, y + 0.8}, {x, y}};
        auto* e = new VX_Line(std::move(points)); // owned by the document's pool
        e->CalculateBorder();
        doc.AddToPool(e);
        doc.GetEntityList().push_back(e);
    }
}

void BM_RebuildList(benchmark::State& state)
{
    for (auto _ : state) {
        g_list->RebuildList();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = g_list->GetRowCount();
}

/// The rows of the whole job, whichever benchmark ran before.
void ListWholeJob()
{
    g_list->RebuildList();
    QCoreApplication::processEvents();
}

void BM_SelectAllInRows(benchmark::State& state)
{
    ListWholeJob();
    for (auto _ : state) {
        state.PauseTiming();
        g_doc->ClearSelection();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        g_doc->SelectAll();
        QCoreApplication::processEvents();
    }
    state.counters["selected_rows"] = static_cast<double>(g_list->GetListCtrl()->SelectedRows().size());
    g_doc->ClearSelection();
}

// Every hundredth row dropped onto the middle of the list: the document's reorder with its
// undo record and the rows following it.
void BM_DropDraggedRows(benchmark::State& state)
{
    std::vector<int> dragged;
    for (int i = 0; i < kDragged; ++i)
        dragged.push_back(i * (kObjects / kDragged));
    ListWholeJob();
    for (auto _ : state) {
        state.PauseTiming();
        g_list->SelectRows(dragged);
        state.ResumeTiming();
        g_list->GetListCtrl()->onDrop(dragged, kObjects / 2 + 1);
        QCoreApplication::processEvents();
        state.PauseTiming();
        g_doc->Undo(); // the job as it was for the next round
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["dragged"] = kDragged;
}

BENCHMARK(BM_RebuildList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllInRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropDraggedRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    PrepareBenchProgramFolder(home.path(), "[SimBoard]\nPresent=0\n");
    QApplication app(argc, argv);
    if (!StartBenchProgram())
        return 1;
    g_doc = GetActiveDoc();
    g_list = GetObjectListDlg();
    if (!g_doc || !g_list) {
        std::fprintf(stderr, "no job or no object list\n");
        return 1;
    }
    FillJob(*g_doc);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_doc->SetModifiedFlag(false);
    theApp.ExitInstance();
    QCoreApplication::processEvents();
    return 0;
}
