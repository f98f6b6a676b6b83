// The listen thread on the simulated board: external start and stop with and without safety
// marking, both at once idle and during a run, inputs left alone while listening is off, the
// Ready output following the scanner, and a fault that stops a run once.
#include <MarkRunFixture.h>

#include <LogFile.h>
#include <engine/EngineLog.h>
#include <engine/ListenThread.h>

#include <Hostcfg.h>

#include <QDialog>
#include <QFile>

namespace {
using namespace std::chrono_literals;

constexpr std::uint8_t kReady = 4; // OUT3

} // namespace

class ListenThreadTest : public MarkRunFixture
{
protected:
    void SetUp() override
    {
        MarkRunFixture::SetUp();
        AddRect(0, 0, 50, 50, 0);
        SetPen(0, 100.0); // 2 s: the run is still going when the test stops it
    }
    /// Several polls of the listen thread (real time), with events running.
    void Polls()
    {
        const auto until = std::chrono::steady_clock::now() + 8 * kListenPeriod;
        while (std::chrono::steady_clock::now() < until) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(1ms);
        }
    }
    /// Both inputs latched before the next poll reads them.
    void PressBoth()
    {
        g_bListenEnabled = 0;
        Polls();
        board->PressStart();
        board->PressStop();
        g_bListenEnabled = 1;
    }
};

TEST_F(ListenThreadTest, ExternalStartStartsARunAndStopEndsIt)
{
    board->PressStart();
    ASSERT_TRUE(WaitFor([&] { return engine->IsMarking(); }));
    EXPECT_EQ(CountCalls("ResetStartStopSignal"), 1);
    board->PressStop();
    ASSERT_TRUE(WaitFor([&] { return !engine->IsMarking(); }));
    EXPECT_TRUE(board->Lists().back().stopped);
    EXPECT_EQ(board->Lists().size(), 1u);
    ASSERT_TRUE(WaitFor([&] { return CountCalls("ResetStartStopSignal") == 2; }));
}

TEST_F(ListenThreadTest, WithSafetyMarkingTheStartGoesToTheOpenDialogOnly)
{
    SetSafetyMarking(1);
    board->PressStart();
    ASSERT_TRUE(WaitFor([&] { return CountCalls("ResetStartStopSignal") == 1; }));
    Polls();
    EXPECT_FALSE(engine->IsMarking()) << "no dialog open: the main frame's F2 does not mark";

    bool runStarted = false, runStopped = false;
    CMarkDlg::SetModalRunner([&](CMarkDlg& dlg) {
        board->PressStart();
        runStarted = WaitFor([&] { return engine->IsMarking(); });
        board->PressStop();
        runStopped = WaitFor([&] { return !engine->IsMarking(); });
        EXPECT_TRUE(dlg.GetWindow()->isVisible()) << "the dialog stays open after the run";
        dlg.EndDialog();
    });
    EXPECT_EQ(Mark(), 1);
    EXPECT_TRUE(runStarted);
    EXPECT_TRUE(runStopped);
    EXPECT_TRUE(board->Lists().back().stopped);
}

TEST_F(ListenThreadTest, StartAndStopTogetherStartWhenIdleAndStopDuringARun)
{
    PressBoth();
    ASSERT_TRUE(WaitFor([&] { return engine->IsMarking(); })) << "idle: the start wins";
    PressBoth();
    ASSERT_TRUE(WaitFor([&] { return !engine->IsMarking(); })) << "running: the stop wins";
    Polls();
    EXPECT_FALSE(engine->IsMarking()) << "the start that came with the stop is dropped";
    EXPECT_EQ(board->Lists().size(), 1u);
}

TEST_F(ListenThreadTest, StopWithoutARunIsResetAndInputsWaitWhileListeningIsOff)
{
    board->PressStop();
    ASSERT_TRUE(WaitFor([&] { return CountCalls("ResetStartStopSignal") == 1; }));
    EXPECT_FALSE(engine->IsMarking());

    g_bListenEnabled = 0;
    Polls();
    board->PressStart();
    Polls();
    EXPECT_FALSE(engine->IsMarking());
    EXPECT_EQ(CountCalls("ResetStartStopSignal"), 1) << "neither read nor reset";
    g_bListenEnabled = 1;
    EXPECT_TRUE(WaitFor([&] { return engine->IsMarking(); })) << "the latched start is taken later";
}

TEST_F(ListenThreadTest, ReadyFollowsTheScannerAndIsWrittenOnlyWhenItChanges)
{
    engine->m_ReadySignal = 3;
    ASSERT_TRUE(WaitFor([&] { return (board->Outputs() & kReady) != 0; }));
    const int writes = CountCalls("UpdateOutputPortBits");
    Polls();
    EXPECT_EQ(CountCalls("UpdateOutputPortBits"), writes) << "not rewritten while nothing changes";
    board->SetScannerFault(true);
    ASSERT_TRUE(WaitFor([&] { return (board->Outputs() & kReady) == 0; }));
    board->SetScannerFault(false);
    ASSERT_TRUE(WaitFor([&] { return (board->Outputs() & kReady) != 0; }));

    // A board plugged in again starts with its outputs off; Ready comes back on.
    board->Unplug();
    theApp.DisconnectBoard(); // what the removal event leads to
    Polls();
    board->Plug();
    ASSERT_TRUE(theApp.ConnectBoard(nullptr));
    EXPECT_TRUE(WaitFor([&] { return (board->Outputs() & kReady) != 0; }));
}

TEST_F(ListenThreadTest, AFaultDuringARunStopsItOnceTellsTheOperatorAndIsLoggedOnce)
{
    g_LogFile.SetEnabled(1);
    SetEngineLogSwitches({0, 0, 1}); // the stop events
    const auto logText = [] {
        QFile log(QString::fromStdString(g_LogFile.CurrentFile()));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    };
    const qsizetype logged = logText().size();
    ASSERT_EQ(Mark(), 1);
    board->SetScannerFault(true);
    ASSERT_TRUE(WaitFor([&] { return !engine->IsMarking(); }));
    EXPECT_TRUE(board->Lists().back().stopped);
    const int stops = CountCalls("StopCalcData");
    Polls();
    EXPECT_EQ(CountCalls("StopCalcData"), stops) << "the lasting fault stops nothing more";
    board->SetScannerFault(false);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString("振镜状态错误，标刻已停止！"));
    EXPECT_EQ(engine->GetRunEnd(), CMarkEngine::RunEnd::ScannerFault);

    const QByteArray text = logText().mid(logged);
    EXPECT_EQ(text.count("Laser or scanner fault."), 1);
    EXPECT_EQ(text.count("Laser or scanner fault: stop mark."), 1);

    // With the stop events switched off the fault lines stay out of the log.
    SetEngineLogSwitches({1, 1, 0, 1});
    const qsizetype before = logText().size();
    ASSERT_EQ(Mark(), 1);
    board->SetScannerFault(true);
    ASSERT_TRUE(WaitFor([&] { return !engine->IsMarking(); }));
    board->SetScannerFault(false);
    EXPECT_EQ(logText().mid(before).count("Laser or scanner fault"), 0);
    SetEngineLogSwitches({});
}

class ListenThreadStartTest : public AppFixture
{
};

TEST_F(ListenThreadStartTest, WithoutAMainWindowTheThreadReportsAndEndsAtOnce)
{
    ASSERT_EQ(theApp.GetMainWnd(), nullptr);
    EXPECT_EQ(ListenThreadProc(&theApp), 0);
    EXPECT_EQ(g_bListenThreadEnded, 1);
    Pump();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Create listen thread failed!"));
}
