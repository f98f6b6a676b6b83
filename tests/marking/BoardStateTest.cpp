// What the operator is told about the board and a run: every way a run or preview meets an
// unplug, a plug, a stop, the external stop or a fault, with the enable states, messages, times,
// counts and pane 0 afterwards; the count check on every way into a run.
#include <MarkRunFixture.h>

#include <engine/EngineLog.h>
#include <resources/FrameIds.h>
#include <resources/MarkIds.h>
#include <resources/Resource.h>

#include <Beamset.h>
#include <CmdUI.h>
#include <LogFile.h>
#include <Stagefit.h>
#include <StatusBar.h>

#include <QDialog>
#include <QFile>

#include <optional>

namespace {
using namespace std::chrono_literals;

// Serves as a bit mask on the whole output word in EndPulsedSince, while m_EndSignal in SetUp is
// an output number. Both are 2 for OUT2, so moving the End pulse to another output means changing
// both places.
constexpr std::uint8_t kEnd = 2; // OUT2
const char* const kBoardLost = "板卡已断开，标刻已停止！";
const char* const kScannerStop = "振镜状态错误，标刻已停止！";
const char* const kPreviewText = "指示光正在预览";

// Name uses the enumerator values as array indexes, so the order here must match its states table.
enum class State
{
    Idle,
    Running,
    Previewing,
};
// Same tie to Name as State: a new event needs its text at the same position in the events table,
// or the index runs past the end.
enum class Event
{
    Unplug,
    Plug,
    Stop,
    ExternalStop,
    Fault,
};

// One starting state, one event and everything expected afterwards. The table fills the rows by
// position, so reordering fields silently changes the meaning of neighbouring bools.
struct Row
{
    State state;
    Event event;
    bool enabled;         ///< Run > Preview, Run > Mark and the panel's buttons afterwards
    const char* message;  ///< the one message shown, or none
    bool previewing;      ///< a preview still runs afterwards
    bool endPulse;        ///< a run's end gave the End pulse (running rows)
    // Board time in milliseconds, compared with a tolerance of 25; idle and preview rows carry 0
    // because the check is skipped for them.
    std::uint64_t lastMs; ///< a run's "Last Time" (running rows)
};

std::string Name(const Row& r)
{
    static const char* const states[] = {"idle", "running", "previewing"};
    static const char* const events[] = {"unplug", "plug", "stop", "external stop", "fault"};
    return std::string(states[int(r.state)]) + " x " + events[int(r.event)];
}
} // namespace

// Gives each test one rectangle whose pass lasts a known time, so that an event can be placed
// exactly inside a run.
class BoardStateTest : public MarkRunFixture
{
protected:
    void SetUp() override
    {
        MarkRunFixture::SetUp();
        // The outline is 4 x 50 = 200 mm; at the pen speed of 100 set next, that makes the 2 s
        // pass on which the expected times rest.
        AddRect(0, 0, 50, 50, 0);
        SetPen(0, 100.0); // 2 s a pass
        engine->m_EndSignal = 2;
    }
    // A test may end unplugged or with a fault still set, so both are undone before the base
    // fixture takes things down.
    void TearDown() override
    {
        board->SetScannerFault(false);
        board->Plug();
        MarkRunFixture::TearDown();
    }
    /// Real time for the listen thread's polls and the queued calls, board time standing still.
    static void Polls()
    {
        // Waits 100 ms of wall clock and handles events on this thread throughout, since the work
        // that the listen and worker threads queue for it gets done only here. No AdvanceClock
        // call is made, so a run's measured time does not grow meanwhile.
        const auto until = std::chrono::steady_clock::now() + 100ms;
        while (std::chrono::steady_clock::now() < until) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(1ms);
        }
    }
    /// Once the run's list executes, board time moves on by ms; the panel's timer reads the
    /// time as its tick would.
    void RunFor(double ms)
    {
        // Advancing earlier would spend board time before the list has started, and the run would
        // then be less than ms old when the event comes.
        ASSERT_TRUE(WaitFor([&] { return board->Lists().back().startNs >= 0; }, 0.0));
        // Steps of 5 ms, so 1000 ms takes 200 rounds; events are handled between them, so counts
        // and notices arrive along the way instead of after one big jump.
        for (double t = 0; t < ms; t += 5.0) {
            board->AdvanceClock(5.0);
            QCoreApplication::processEvents();
        }
        panel->OnTimer(ID_TIMER_MARKTIME);
    }
    // Asks for the state along the main frame's update routing. A command that no handler takes
    // counts as disabled.
    bool Enabled(unsigned command) const
    {
        CCmdUI ui(command);
        return Main()->RouteUpdate(ui) && ui.m_enabled;
    }
    QString Pane0() const { return Main()->GetStatusBar()->GetPaneText(0); }
    // The caller notes the history's size before the action and passes it as from, so pulses from
    // earlier rows are not counted. A single later entry with the OUT2 bit set is enough.
    bool EndPulsedSince(std::size_t from) const
    {
        const std::vector<BoardOutputChange> history = board->OutputHistory();
        for (std::size_t i = from; i < history.size(); ++i)
            if (history[i].value & kEnd)
                return true;
        return false;
    }
    // Only raises the event. Its effects arrive through threads and queued calls, so the caller
    // has to run Polls before looking at the outcome.
    void Apply(Event event)
    {
        switch (event) {
        case Event::Unplug:
            board->Unplug(); // the removal reaches the main frame as a queued event
            break;
        case Event::Plug:
            // Running and previewing rows have a board already, so for them a plug is merely a
            // repeated arrival notice that must disturb nothing. The idle row unplugs first and
            // takes the other branch, a real connection.
            if (board->IsPresent()) {
                Main()->OnDeviceChange(true); // an arrival notice for the open board
            } else {
                board->Plug();
            }
            break;
        case Event::Stop:
            GetMarkReporter()->GetMarkDlg().OnStopMark();
            break;
        case Event::ExternalStop:
            board->PressStop();
            break;
        case Event::Fault:
            board->SetScannerFault(true);
            break;
        }
    }
};

TEST_F(BoardStateTest, EveryStateMeetsEveryBoardEventHonestly)
{
    // Three states by five events. Running rows get their event at 1000 ms of a 2000 ms pass: a
    // stopped run reports 1000, and the one merely told of a plug goes on to 2000. The End pulse
    // is missing only after the unplug, when no board is left to give it. A preview outlives
    // everything except the unplug, even a fault.
    const Row rows[] = {
        {State::Idle, Event::Unplug, false, nullptr, false, false, 0},
        {State::Idle, Event::Plug, true, nullptr, false, false, 0},
        {State::Idle, Event::Stop, true, nullptr, false, false, 0},
        {State::Idle, Event::ExternalStop, true, nullptr, false, false, 0},
        {State::Idle, Event::Fault, true, nullptr, false, false, 0},
        {State::Running, Event::Unplug, false, kBoardLost, false, false, 1000},
        {State::Running, Event::Plug, true, nullptr, false, true, 2000},
        {State::Running, Event::Stop, true, nullptr, false, true, 1000},
        {State::Running, Event::ExternalStop, true, nullptr, false, true, 1000},
        {State::Running, Event::Fault, true, kScannerStop, false, true, 1000},
        {State::Previewing, Event::Unplug, false, nullptr, false, false, 0},
        {State::Previewing, Event::Plug, true, nullptr, true, false, 0},
        {State::Previewing, Event::Stop, true, nullptr, true, false, 0},
        {State::Previewing, Event::ExternalStop, true, nullptr, true, false, 0},
        {State::Previewing, Event::Fault, true, nullptr, true, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(Name(r));
        // Each row starts from a plugged, idle board.
        board->SetScannerFault(false);
        // Needed after the unplug rows; Polls lets the connection settle before the assertion on
        // m_boardConnected.
        if (!board->IsPresent()) {
            board->Plug();
            Polls();
        }
        // Four of the preview rows leave their preview running, and it would spill into the next
        // row.
        engine->StopPreview();
        ASSERT_EQ(theApp.m_boardConnected, 1);
        // This row is about a board arriving, so the board has to be gone first; with it present,
        // Apply would send only a notice.
        if (r.state == State::Idle && r.event == Event::Plug) {
            board->Unplug();
            Polls();
        }
        // Puts the selection text back in pane 0 and empties the message list, so that what is
        // found later comes from this row.
        ShowSelectionInfo();
        boxes.clear();
        // Total time, pass counter and output history keep growing over the rows, so the checks
        // below compare against these starting values.
        const std::uint64_t total = engine->GetTotalMarkTime();
        const unsigned counter = panel->m_MarkCounter;
        const std::size_t outputs = board->OutputHistory().size();

        if (r.state == State::Running) {
            ASSERT_EQ(Mark(), 1);
            // Half of the 2 s pass, which leaves as much to cut off as has been marked.
            RunFor(1000.0);
            ASSERT_TRUE(engine->IsMarking());
        } else if (r.state == State::Previewing) {
            TogglePreview();
            ASSERT_TRUE(engine->IsPreviewing());
            ASSERT_EQ(Pane0(), QString::fromUtf8(kPreviewText));
        }
        Apply(r.event);
        // Board time stands still while the threads notice the event. A stopped run therefore
        // still measures 1000 ms, however long the noticing takes.
        Polls();
        if (r.state == State::Running) {
            // After the plug notice the run still has 1000 ms to go, so this wait also has to
            // bring it to its natural end.
            EXPECT_TRUE(WaitFor([&] { return !engine->IsMarking(); }, 5.0));
            Polls(); // the End pulse's timer
            EXPECT_EQ(panel->m_MarkCounter, counter + 1) << "a pass counts when it starts";
            EXPECT_NEAR(double(engine->GetLastMarkTime()), double(r.lastMs), 25.0);
            // The total must grow by exactly the time reported for this run, with no tolerance,
            // whatever that time is.
            EXPECT_EQ(engine->GetTotalMarkTime(), total + engine->GetLastMarkTime());
            EXPECT_EQ(EndPulsedSince(outputs), r.endPulse);
            // A list that ran to its end is not flagged as stopped, so the plug row is exempt; in
            // the other four the board itself must have been halted.
            EXPECT_TRUE(r.event == Event::Plug || board->Lists().back().stopped);
        }

        EXPECT_EQ(Enabled(ID_RUN_PREVIEW), r.enabled);
        EXPECT_EQ(Enabled(ID_RUN_MARK), r.enabled);
        EXPECT_EQ(panel->AreMarkButtonsEnabled(), r.enabled);
        if (r.message) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, QString::fromUtf8(r.message));
        } else {
            // The text after << is evaluated only when the expectation fails, that is when boxes
            // has an entry, so front() is never called on an empty list.
            EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
        }
        EXPECT_EQ(engine->IsPreviewing(), r.previewing);
        EXPECT_EQ(Pane0(), r.previewing ? QString::fromUtf8(kPreviewText) : SelectionInfoText(doc));
    }
}

// The preview hot key toggles. If the unplug left the engine believing it still previewed, the
// first press after the new plug would switch off instead of on.
TEST_F(BoardStateTest, PreviewAfterAnUnplugAndPlugStartsAtTheFirstF1)
{
    Main()->OnHotKey(ID_HOTKEY_PREVIEW);
    ASSERT_TRUE(engine->IsPreviewing());
    board->Unplug();
    Polls();
    Main()->OnHotKey(ID_HOTKEY_PREVIEW); // without a board: nothing
    EXPECT_FALSE(engine->IsPreviewing());
    board->Plug();
    Polls();
    const std::size_t lists = board->Lists().size();
    Main()->OnHotKey(ID_HOTKEY_PREVIEW);
    EXPECT_TRUE(engine->IsPreviewing());
    // Exactly one new list, so the press neither did nothing nor started twice.
    ASSERT_EQ(board->Lists().size(), lists + 1);
    EXPECT_TRUE(board->Lists().back().preview);
}

// With automatic preview on, a run's end would normally lead back to a preview. Here the end is
// handled after the board was closed, so neither that preview nor an output may reach it.
TEST_F(BoardStateTest, UnplugDuringARunWithAutomaticPreviewReachesNothingAfterTheClose)
{
    CHostcfgSettings s = Hostcfg::GetSettings();
    s.autoPreviewState = 1;
    ASSERT_TRUE(Hostcfg::SetSettings(s));
    TogglePreview();
    ASSERT_EQ(Mark(), 1);
    RunFor(500.0);
    engine->SetPollIntervals(50us, 30ms); // the worker sees the stop only after a while
    // Set by a call queued before the disconnection. Were events handled while DisconnectBoard
    // waits for the worker, the call would find the board still connected and set this to true.
    // Handled afterwards, it finds 0. It writes to a local variable, so Polls must run before the
    // test returns.
    bool ranBeforeTheClose = false;
    QMetaObject::invokeMethod(
        qApp, [&] { ranBeforeTheClose = theApp.m_boardConnected != 0; }, Qt::QueuedConnection);
    // The close comes first; the run's end and what was queued before come behind it.
    theApp.DisconnectBoard();
    // The worker has finished, but the run's end is still waiting in the event queue, so the
    // engine reports marking until Polls handles it.
    EXPECT_TRUE(engine->IsMarking());
    Polls();
    EXPECT_FALSE(ranBeforeTheClose) << "nothing runs inside the disconnection's wait";
    EXPECT_FALSE(engine->IsMarking());
    EXPECT_FALSE(engine->IsPreviewing());
    const std::vector<BoardCallRecord> calls = board->Calls();
    ASSERT_FALSE(calls.empty());
    // Being last in the call record shows that nothing followed the close.
    EXPECT_EQ(calls.back().name, "CloseUSB_Board");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(kBoardLost));
    s.autoPreviewState = 0;
    ASSERT_TRUE(Hostcfg::SetSettings(s));
}

TEST_F(BoardStateTest, EveryWayIntoARunChecksTheCountBeforeTheBoardHearsOfIt)
{
    // Hot key, menu command and start input. The input is noticed by the listen thread, so that
    // entry polls for itself.
    const std::function<void()> starts[] = {
        [&] { Main()->OnHotKey(ID_HOTKEY_MARK); },
        [&] { Main()->RouteCommand(ID_RUN_MARK); },
        [&] {
            board->PressStart();
            Polls();
        },
    };
    // The two values just outside 1 to 10000000, one at each end.
    for (int count : {0, 10000001}) {
        for (std::size_t way = 0; way < std::size(starts); ++way) {
            SCOPED_TRACE(testing::Message() << "count " << count << ", way " << way);
            panel->m_OverallCount = count;
            // Carries the member into the panel's field, so that field and member agree on the bad
            // count before the start.
            panel->UpdateData(false);
            boxes.clear();
            const std::size_t lists = board->Lists().size();
            const std::size_t outputs = board->OutputHistory().size();
            starts[way]();
            Polls();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, QString("整体标刻次数: 的范围是:1--10000000"));
            EXPECT_FALSE(engine->IsMarking());
            EXPECT_EQ(board->Lists().size(), lists) << "no list opened";
            // The output history must not have grown either, as a Busy signal raised and withdrawn
            // would still be seen by connected equipment.
            EXPECT_EQ(board->OutputHistory().size(), outputs) << "no Busy, no End";
        }
    }
}

TEST_F(BoardStateTest, AnExternalStartWhileARunGoesOrEndsIsLoggedAndStartsNothing)
{
    g_LogFile.SetEnabled(1);
    SetEngineLogSwitches({0, 1}); // the marking events
    // Opens the file anew at each call, so it sees what was written since. A file that cannot be
    // opened counts as empty, which makes the starting size 0.
    const auto logText = [] {
        QFile log(QString::fromStdString(g_LogFile.CurrentFile()));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    };
    // The log may hold earlier entries; mid(logged) later cuts them off, so only lines from this
    // test are counted.
    const qsizetype logged = logText().size();
    ASSERT_EQ(Mark(), 1);
    RunFor(100.0);
    // Pressed 100 ms into a 2 s pass, well before the end.
    board->PressStart();
    Polls();
    RunToEnd();
    Polls();
    EXPECT_EQ(CountCalls("ReadyMark"), 1) << "one run only";
    // Once exactly: the press is neither swallowed silently nor reported at every poll.
    EXPECT_EQ(logText().mid(logged).count("External start ignored"), 1);
    SetEngineLogSwitches({});
}

TEST_F(BoardStateTest, PointerSpeedGoesIntoTheJobsPen255WithoutModifyingIt)
{
    CHostcfgSettings s = Hostcfg::GetSettings();
    s.lightSpeed = 1500.0;
    ASSERT_TRUE(Hostcfg::SetSettings(s));
    // Clears the flag first, so that IsModified at the end answers only for the download.
    doc->SetModifiedFlag(false);
    theApp.DownloadPenParameters(0);
    EXPECT_EQ(doc->GetLayerManager().GetMarkParameters()[255].m_markSpeed, 1500.0);
    EXPECT_FLOAT_EQ(board->Downloads().pens[255].values.markSpeed, 1500.0f);
    EXPECT_FALSE(doc->IsModified());
}

// Each case raises one fault during a run and expects the message for that cause alone.
TEST_F(BoardStateTest, EachKindOfFaultThatStopsARunNamesItsCause)
{
    struct Case
    {
        // The laser fault is tried with type 2, the other two with type 0, so the type is set anew
        // for each case.
        int laserType;
        std::function<void(bool)> fault;
        const char* message;
    };
    const Case cases[] = {
        {2, [&](bool on) { board->SetLaserFault(on); }, "激光器状态错误，标刻已停止！"},
        {0, [&](bool on) { board->SetScannerFault(on); }, kScannerStop},
        {0, [&](bool on) { board->SetStatusUnreadable(on); }, "不能读取激光器和振镜状态，标刻已停止！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        CBeamsetSettings laser = Beamset::GetSettings();
        laser.laserType = c.laserType;
        ASSERT_TRUE(Beamset::SetSettings(laser));
        boxes.clear();
        ASSERT_EQ(Mark(), 1);
        RunFor(200.0);
        c.fault(true);
        EXPECT_TRUE(WaitFor([&] { return !engine->IsMarking(); }, 5.0));
        // Cleared only after the run has stopped, and before the next case starts on the same
        // board.
        c.fault(false);
        Polls();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.message));
    }
    CBeamsetSettings laser = Beamset::GetSettings();
    laser.laserType = 0;
    ASSERT_TRUE(Beamset::SetSettings(laser));
}

TEST_F(BoardStateTest, AModeWhoseMarkingIsNotBuiltRefusesTheRunInTheOperatorsLanguage)
{
    const struct
    {
        // A pointer to the settings field that switches the mode on, so one loop can serve both
        // modes.
        int CStagefitSettings::*enable;
        const char* message;
    } cases[] = {
        {&CStagefitSettings::rotateMarkEnable, "此版本不能旋转标刻，请在旋转设置中关闭旋转。"},
        {&CStagefitSettings::depthMarkEnable, "此版本不能深度标刻，请在深度设置中关闭深度标刻。"},
    };
    const CStagefitSettings before = Stagefit::GetSettings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Starts from the saved settings each time, so the mode of the previous case is off again
        // and just one is tried.
        CStagefitSettings settings = before;
        settings.*c.enable = 1;
        ASSERT_TRUE(Stagefit::SetSettings(settings));
        const std::size_t lists = board->Lists().size();
        boxes.clear();
        EXPECT_EQ(Mark(), 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(board->Lists().size(), lists) << "nothing reaches the board";
    }
    ASSERT_TRUE(Stagefit::SetSettings(before));
}

TEST_F(BoardStateTest, WithSafetyMarkingAnUnplugClosesTheDialogThatCouldStartNothing)
{
    SetSafetyMarking(1);
    bool closed = false;
    // Stands in for the modal loop: Mark() calls it and returns after it, so the start, the unplug
    // and the closing all happen inside the Mark() call below.
    CMarkDlg::SetModalRunner([&](CMarkDlg& dlg) {
        dlg.OnStartMark();
        RunFor(300.0);
        board->Unplug();
        // Has to be waited for here, while dlg is in scope; the result is carried out in closed.
        closed = WaitFor([&] { return !dlg.GetWindow()->isVisible(); });
    });
    ASSERT_EQ(Mark(), 1);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(engine->IsMarking());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(kBoardLost));
}

TEST_F(BoardStateTest, AnUnplugInTheSecondOfThreeRepetitionsCountsTheTwoThatBegan)
{
    panel->m_OverallCount = 3; // one list the board repeats, 2 s a repetition
    const unsigned counter = panel->m_MarkCounter;
    ASSERT_EQ(Mark(), 1);
    // 3000 ms is the middle of the second repetition: the first took 2000, the second is 1000 in.
    RunFor(3000.0);
    // The board's and the engine's threads may trail the clock on a loaded machine: the engine
    // has seen the second repetition begin before the board goes.
    ASSERT_TRUE(WaitFor([&] { return panel->m_MarkCounter >= counter + 2; }, 0.0));
    board->Unplug();
    EXPECT_TRUE(WaitFor([&] { return !engine->IsMarking(); }));
    Polls();
    // The broken repetition counts because counting happens at its start. Of the 3 ordered, 3 - 2
    // = 1 remains, and the time covers both the full and the half repetition.
    EXPECT_EQ(panel->m_MarkCounter, counter + 2);
    EXPECT_EQ(panel->m_RemainCount, 1u);
    EXPECT_NEAR(double(engine->GetLastMarkTime()), 3000.0, 25.0);
}
