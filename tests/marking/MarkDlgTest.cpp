// The mark dialog: its buttons with and without safety marking, F2 and Esc, the Busy output
// and the End pulse at every end of a run, and stops that arrive at any moment of a run.
#include <MarkRunFixture.h>

#include <resources/FrameIds.h>
#include <resources/MarkIds.h>
#include <resources/Resource.h>

#include <Hostcfg.h>
#include <IniProfile.h>
#include <LanguageText.h>
#include <Stagefit.h>

#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QShortcut>

#include <random>

namespace {
using namespace std::chrono_literals;

// Output n has the value 1 << (n - 1) in Outputs(), so OUT2 reads as 2 and OUT3 as 4. The checks
// mask with these values so that other outputs cannot disturb them.
constexpr std::uint8_t kBusy = 1; // OUT1
constexpr std::uint8_t kEnd = 2;  // OUT2

/// Start, Stop and Exit enabled, in that order.
std::array<bool, 3> ButtonStates(const CMarkDlg& dlg)
{
    return {dlg.GetButton(IDC_START_MARK)->isEnabled(), dlg.GetButton(IDC_STOP_MARK)->isEnabled(),
            dlg.GetButton(IDC_EXIT_MARK)->isEnabled()};
}
} // namespace

class MarkDlgTest : public MarkRunFixture
{
protected:
    /// Board time moves on until the dialog's window closed.
    bool RunUntilClosed(CMarkDlg& dlg)
    {
        // The result tells a closed window from a wait that ran out, so a dialog that stays open
        // fails the caller's check.
        return WaitFor([&] { return !dlg.GetWindow()->isVisible(); }, 5.0);
    }
};

TEST_F(MarkDlgTest, WithoutSafetyMarkingOnlyStopIsUsableAndTheRunsEndClosesTheDialog)
{
    AddRect(0, 0, 10, 5, 0);
    bool closed = false;
    std::array<bool, 3> states{};
    // The runner takes the place of the dialog's modal loop and is called from within Mark(). What
    // it sees is kept in locals of the test, to be checked once Mark() has returned.
    CMarkDlg::SetModalRunner([&](CMarkDlg& dlg) {
        EXPECT_TRUE(engine->IsMarking()) << "the run starts before the dialog shows";
        states = ButtonStates(dlg);
        closed = RunUntilClosed(dlg);
    });
    ASSERT_EQ(Mark(), 1);
    EXPECT_EQ(states, (std::array<bool, 3>{false, true, false}));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(engine->IsMarking());
    EXPECT_FALSE(GetMarkReporter()->GetMarkDlg().IsShown());
}

TEST_F(MarkDlgTest, WithSafetyMarkingTheDialogStartsRunsByF2AndStartAndStaysOpenUntilExit)
{
    SetSafetyMarking(1);
    AddRect(0, 0, 50, 50, 0);
    // The outline is 4 * 50 = 200 long, and 200 at speed 100 takes 2 s. The run must still be
    // going when the button states are read and when Esc arrives.
    SetPen(0, 100.0); // 2 s a pass
    // Finds the shortcut by its key, as the main frame can own several. The state is read during
    // the dialog and again after it.
    const auto mainF2 = [&] {
        for (QShortcut* key : Main()->findChildren<QShortcut*>())
            if (key->key() == QKeySequence(Qt::Key_F2))
                return key;
        // The cast gives both returns the type QShortcut*; with a bare nullptr the lambda's return
        // type could not be deduced.
        return static_cast<QShortcut*>(nullptr);
    };
    ASSERT_NE(mainF2(), nullptr);
    CMarkDlg::SetModalRunner([&](CMarkDlg& dlg) {
        EXPECT_FALSE(mainF2()->isEnabled()) << "the main frame's F2 is off while the dialog shows";
        EXPECT_FALSE(engine->IsMarking()) << "the dialog opens idle";
        EXPECT_EQ(ButtonStates(dlg), (std::array<bool, 3>{true, false, true}));

        // F2 of the dialog: one run; the dialog stays open after it.
        QShortcut* f2 = dlg.GetWindow()->findChild<QShortcut*>();
        // A failed ASSERT in here leaves the lambda, not the test, so the checks after Mark()
        // still run. The lookup compares no keys and relies on F2 being the dialog's shortcut.
        ASSERT_NE(f2, nullptr);
        emit f2->activated();
        ASSERT_TRUE(engine->IsMarking());
        EXPECT_EQ(ButtonStates(dlg), (std::array<bool, 3>{false, true, false}));
        ASSERT_TRUE(WaitFor([&] { return !engine->IsMarking(); }, 20.0));
        EXPECT_TRUE(dlg.GetWindow()->isVisible());
        EXPECT_EQ(ButtonStates(dlg), (std::array<bool, 3>{true, false, true}));

        // Start, then Esc while marking: the run stops, the dialog stays.
        dlg.GetButton(IDC_START_MARK)->click();
        ASSERT_TRUE(engine->IsMarking());
        // QDialog turns Esc into reject(), which by default hides the window. Here it has to act
        // as a stop while a run is going.
        dlg.GetWindow()->reject();
        ASSERT_TRUE(WaitFor([&] { return !engine->IsMarking(); }));
        EXPECT_TRUE(board->Lists().back().stopped);
        EXPECT_TRUE(dlg.GetWindow()->isVisible());

        // A Start that fails (scanner fault) leaves the dialog idle.
        board->SetScannerFault(true);
        dlg.GetButton(IDC_START_MARK)->click();
        EXPECT_FALSE(engine->IsMarking());
        EXPECT_EQ(ButtonStates(dlg), (std::array<bool, 3>{true, false, true}));
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes.back().text, GetLanguageText(IDS_SCANNER_STATE_ERROR));
        board->SetScannerFault(false);

        dlg.GetButton(IDC_EXIT_MARK)->click();
        EXPECT_FALSE(dlg.GetWindow()->isVisible());
    });
    EXPECT_EQ(Mark(), 1);
    // One list comes from F2 and one from the Start that Esc stopped. Neither opening the dialog
    // nor the Start with the scanner fault adds a list.
    EXPECT_EQ(board->Lists().size(), 2u);
    EXPECT_TRUE(mainF2()->isEnabled());
}

TEST_F(MarkDlgTest, BusyIsOnDuringTheRunAndTheEndPulseIsClearedByATimer)
{
    AddRect(0, 0, 10, 5, 0);
    engine->m_EndSignal = 2;
    // The width has to outlast the return from RunToEnd(), or End would already be off when it is
    // checked.
    engine->m_EndPulseWidth = 60;
    ASSERT_EQ(Mark(), 1);
    EXPECT_EQ(board->Outputs() & (kBusy | kEnd), kBusy);
    // The pulse begins at some moment inside RunToEnd(), so a time is taken before it. The sum in
    // the check below equals now - t0: if End comes on 10 ms after t0 and stays for 60 ms, it
    // gives at least 70 ms. Counting from t1 alone could fall short of 60.
    const auto t0 = std::chrono::steady_clock::now();
    RunToEnd();
    EXPECT_EQ(board->Outputs() & (kBusy | kEnd), kEnd) << "Busy off, End on at the end";
    EXPECT_TRUE(GetMarkReporter()->GetMarkDlg().IsEndPulseOn());
    const auto t1 = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitFor([&] { return (board->Outputs() & kEnd) == 0; }));
    EXPECT_GE(std::chrono::steady_clock::now() - t1 + (t1 - t0), 60ms);
    EXPECT_FALSE(GetMarkReporter()->GetMarkDlg().IsEndPulseOn());

    // Width 0: no pulse at all.
    engine->m_EndPulseWidth = 0;
    // The second run is judged by the output history from this index on, which leaves out the
    // first run's pulse. Reading Outputs() at the end could miss a pulse that came and went.
    const std::size_t changes = board->OutputHistory().size();
    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    for (std::size_t i = changes; i < board->OutputHistory().size(); ++i)
        EXPECT_EQ(board->OutputHistory()[i].value & kEnd, 0);
}

TEST_F(MarkDlgTest, EndPulseWidthIsClampedAndZeroMeansNone)
{
    // Zero is kept, and other values are forced into 1 to 10000: -5 becomes 1, while 10001 and
    // 2000000000 become 10000.
    const struct
    {
        int stored, used;
    } cases[] = {{0, 0}, {1, 1}, {10, 10}, {10000, 10000}, {10001, 10000}, {-5, 1}, {2000000000, 10000}};
    for (const auto& c : cases) {
        WritePrivateProfileString(QStringLiteral("IOSetting"), QStringLiteral("EndPulseWidth"),
                                  QString::number(c.stored),
                                  QString::fromStdString(GetAppDirectory() + "IOSetting.ini"));
        engine->LoadIOSetting();
        EXPECT_EQ(engine->m_EndPulseWidth, c.used) << c.stored;
    }
}

TEST_F(MarkDlgTest, BusyAndEndFollowTheEndOfARunEvenWithoutADocument)
{
    engine->m_EndSignal = 3;
    engine->m_EndPulseWidth = 5;
    // Busy is set by hand to stand for a run in progress, because OnMarkFinished() is called below
    // without one.
    engine->SetOutputBit(engine->m_BusySignal, true);
    theApp.CloseAllDocuments();
    ASSERT_EQ(GetActiveDoc(), nullptr);
    GetMarkReporter()->GetMarkDlg().OnMarkFinished();
    EXPECT_EQ(board->Outputs() & (kBusy | 4), 4) << "Busy off, End on";
    ASSERT_TRUE(WaitFor([&] { return (board->Outputs() & 4) == 0; }));
}

TEST_F(MarkDlgTest, AStopAtAnyMomentOfARunEndsIt)
{
    AddRect(0, 0, 10, 5, 0);
    // Pass by pass with a content refresh before every pass: the run keeps going between
    // marking and waiting for the refresh until a stop ends it.
    GetMarkReporter()->SetContentRefresh({[](bool, int& vary) {
                                              vary = 1;
                                              return true;
                                          },
                                          {}});
    // A continuous run has no last pass, so the loop below can see it end early through the stop
    // alone.
    panel->m_Continuous = 1;
    // The fixed seed repeats the same delays, 0 to 2999 microseconds, each time the test runs;
    // thread scheduling still shifts the exact moment.
    std::mt19937 random(7);
    for (int round = 0; round < 25; ++round) {
        ASSERT_EQ(Mark(), 1);
        const auto delay = std::chrono::microseconds(random() % 3000);
        // The stop comes from a second thread while this one drives the board and the events, so
        // RequestStop() must work outside the GUI thread.
        std::thread stopper([this, delay] {
            std::this_thread::sleep_for(delay);
            GetMarkReporter()->GetMarkDlg().RequestStop();
        });
        // The limit is wall-clock time, so a lost stop ends in a failed check and not in an
        // endless loop.
        const auto deadline = std::chrono::steady_clock::now() + 3s;
        while (engine->IsMarking() && std::chrono::steady_clock::now() < deadline) {
            board->AdvanceClock(2.0);
            QCoreApplication::processEvents();
        }
        // The join has to come before the ASSERT: returning from the test with a joinable
        // std::thread would terminate the process.
        stopper.join();
        ASSERT_FALSE(engine->IsMarking()) << "round " << round << ": the stop was lost";
        EXPECT_EQ(engine->GetRunState(), CMarkEngine::RunState::Idle);
    }
}

TEST_F(MarkDlgTest, WithTheTableModuleTheTableGoesHomeBeforeBusyGoesOff)
{
    CStagefitSettings s = Stagefit::GetSettings();
    s.tableModuleEnable = 1;
    ASSERT_TRUE(Stagefit::SetSettings(s));
    AddRect(0, 0, 10, 5, 0);
    ASSERT_EQ(Mark(), 1);
    RunToEnd();
    // The setting is shared beyond this test, so it is put back ahead of the checks on the
    // recorded calls.
    s.tableModuleEnable = 0;
    Stagefit::SetSettings(s);
    const std::vector<BoardCallRecord> calls = board->Calls();
    // Both indexes start at calls.size(), meaning not found. The loop keeps the first homing call
    // but the last matching output call.
    std::size_t home = calls.size(), busyOff = calls.size();
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name == "ReturnHome_X" && home == calls.size())
            home = i;
        if (calls[i].name == "UpdateOutputPortBits" && calls[i].args == "15 0 1")
            busyOff = i;
    }
    ASSERT_LT(home, calls.size());
    EXPECT_LT(home, busyOff);
}
