// A fill Apply that hatches longer than half a second shows progress with Cancel; Cancel
// leaves the objects, the undo list and the stop flag as they were.
#include <DocFixture.h>
#include <TestApplication.h>

#include <properties/FillPage.h>
#include <properties/HatchProgress.h>
#include <properties/ObjectPropertyDlg.h>
#include <resources/PropertyIds.h>

#include <VX_MarkCtrl.h>

#include <QApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// Clicks Cancel on the progress dialog once it shows; counts the dialogs seen.
struct CancelWhenShown
{
    int seen = 0;
    QTimer timer;
    CancelWhenShown()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible() && !p->wasCanceled()) {
                    ++seen;
                    if (auto* button = p->findChild<QPushButton*>())
                        button->click();
                }
        });
        timer.start(50);
    }
};

TEST(HatchProgress, ShortWorkRunsWithoutDialogAndCancelStopsLongWork)
{
    EnsureApplication();
    SetMarkCtrlFlag(0);
    CancelWhenShown cancel;
    bool ran = false;
    EXPECT_TRUE(RunWithHatchProgress(nullptr, [&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(cancel.seen, 0);

    // Work that runs until the stop flag rises, as the hatch engine does.
    bool sawStop = false;
    EXPECT_FALSE(RunWithHatchProgress(nullptr, [&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!GetMarkCtrlFlag() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawStop = GetMarkCtrlFlag() != 0;
    }));
    EXPECT_TRUE(sawStop);
    EXPECT_EQ(cancel.seen, 1);
    EXPECT_EQ(GetMarkCtrlFlag(), 0); // lowered again, so later hatching works

    // A stop already under way stays raised.
    SetMarkCtrlFlag(1);
    EXPECT_FALSE(RunWithHatchProgress(nullptr, [] { std::this_thread::sleep_for(std::chrono::seconds(1)); }));
    EXPECT_EQ(GetMarkCtrlFlag(), 1);
    SetMarkCtrlFlag(0);
}

class FillApplyProgressTest : public DocFixture
{
};

TEST_F(FillApplyProgressTest, CancelLeavesTheObjectAsItWas)
{
    SetMarkCtrlFlag(0);
    VX_Rectangle* r = AddRect(0, 0, 2000, 2000);
    Select({r});
    FillData coarse;
    coarse.m_fillMode = 1;
    coarse.m_lineSpacing = 50.0;
    doc->SetSelectionFill(0, coarse, 0);
    VX_PolylineList before;
    r->GetFillPath(0, before);
    ASSERT_FALSE(before.empty());
    doc->SetModifiedFlag(false);
    const std::size_t undoSteps = doc->GetUndoManager().GetUndoCount();

    CObjectPropertyDlg sheet;
    sheet.show();
    sheet.UpdatePages(true, r->GetType(), false, false, 0);
    CFillPage* page = sheet.FillPage();
    page->LoadFromSelection();
    page->Control<QLineEdit>(IDC_FILL_SPACING)->setText("0.001"); // two million lines
    CancelWhenShown cancel;
    page->OnApply();

    EXPECT_EQ(cancel.seen, 1);
    FillData d;
    ASSERT_TRUE(r->GetFillProperty(0, d));
    EXPECT_DOUBLE_EQ(d.m_lineSpacing, 50.0);
    VX_PolylineList after;
    r->GetFillPath(0, after);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].Points(), before[i].Points());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), undoSteps);
    EXPECT_EQ(GetMarkCtrlFlag(), 0);

    // Without Cancel the same Apply goes through as one undo step.
    page->Control<QLineEdit>(IDC_FILL_SPACING)->setText("0.5");
    page->OnApply();
    ASSERT_TRUE(r->GetFillProperty(0, d));
    EXPECT_DOUBLE_EQ(d.m_lineSpacing, 0.5);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetUndoManager().GetUndoCount(), undoSteps + 1);
}

TEST_F(FillApplyProgressTest, CommitRefusesWhenTheSelectionChanged)
{
    VX_Rectangle* a = AddRect(0, 0, 10, 10);
    VX_Rectangle* b = AddRect(20, 0, 10, 10);
    Select({a});
    FillData d;
    d.m_fillMode = 1;
    d.m_lineSpacing = 1.0;
    CLumoraDoc::PreparedFill p = doc->PrepareSelectionFill(0, d, 0);
    CLumoraDoc::HatchPrepared(p);
    Select({b});
    EXPECT_FALSE(doc->CommitPreparedFill(p));
    FillData none;
    EXPECT_FALSE(a->GetFillProperty(0, none));
    EXPECT_FALSE(b->GetFillProperty(0, none));
    Select({a});
    EXPECT_TRUE(doc->CommitPreparedFill(p));
    VX_PolylineList lines;
    a->GetFillPath(0, lines);
    EXPECT_FALSE(lines.empty());
}

} // namespace
