// The simulated board executes lists on its clock: command times, repetitions, counts, stops.
#include "SimBoardFixture.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace {
// Board times are kept in nanoseconds, while AdvanceClock takes milliseconds.
constexpr std::int64_t kMs = 1000000;
constexpr std::int64_t kUs = 1000;
} // namespace

TEST_F(SimBoardTest, VectorTakesLengthOverSpeedPlusLaserDelays)
{
    Ready();
    ASSERT_EQ(Vector({0, 0, 100, 0}), 0);
    ASSERT_TRUE(board->WriteDataEnd());
    EXPECT_FALSE(board->IsMarkEnd());
    // 100 mm at 1000 mm/s = 100 ms, plus laser-on 50 µs and laser-off 60 µs.
    board->AdvanceClock(100.109);
    EXPECT_FALSE(board->IsMarkEnd());
    // The vector needs 100.110 ms. The clock stood one microsecond short of that, and this step
    // reaches the end exactly.
    board->AdvanceClock(0.001);
    EXPECT_TRUE(board->IsMarkEnd());
    const auto lists = board->Lists();
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].commands.size(), 1u);
    const BoardCommandRecord& c = lists[0].commands[0];
    EXPECT_EQ(c.endNs - c.startNs, 100 * kMs + 110 * kUs);
    EXPECT_TRUE(c.laser);
    EXPECT_EQ(c.pen, 0);
    // The mark time is in whole milliseconds, with the rest cut off: 100.11 gives 100.
    EXPECT_EQ(board->GetMarkTime(), 100u);
}

TEST_F(SimBoardTest, CommandDurationsFollowTheDownloadedPen)
{
    struct Case
    {
        const char* what;
        std::function<void(CSimBoard&)> send;
        std::int64_t duration;
    };
    // For a point, the third argument chooses the unit of the fourth: 1 means microseconds, 0
    // means pulses, so 20 pulses at 20 kHz last 1 ms. An XY move lasts as long as its slower axis:
    // 20 mm at 50 mm/s is 400 ms.
    const std::vector<Case> cases = {
        {"jump: 50 mm at 2000 mm/s + jump delay", [](CSimBoard& b) { b.JumpCommand(30, 40); },
         25 * kMs + 100 * kUs},
        {"corner delay per inner vertex",
         [](CSimBoard& b) {
             // Three sides of 10 mm take 30 ms at 1000 mm/s. Only the two inner vertices add the
             // 10 µs corner delay; the ends have the laser delays instead.
             const double x[] = {0, 10, 10, 0};
             const double y[] = {0, 0, 10, 10};
             b.MarkCommand_Vector(4, x, y);
         },
         30 * kMs + 110 * kUs + 2 * 10 * kUs},
        {"vector away from the scanner jumps first",
         [](CSimBoard& b) {
             // The scanner stands at 0, 0, so it first jumps 50 mm to 30, 40. That takes 25 ms
             // plus the 100 µs jump delay and is counted in the duration of the vector.
             const double x[] = {30, 30};
             const double y[] = {40, 50};
             b.MarkCommand_Vector(2, x, y);
         },
         25 * kMs + 100 * kUs + 10 * kMs + 110 * kUs},
        {"point: dot time in us", [](CSimBoard& b) { b.MarkCommand_Point(0, 0, 1, 3000); }, 3 * kMs},
        {"point: 20 pulses at 20 kHz", [](CSimBoard& b) { b.MarkCommand_Point(0, 0, 0, 20); }, 1 * kMs},
        {"delay in µs", [](CSimBoard& b) { b.DelayCommand(2500); }, 2500 * kUs},
        {"pulse output holds the list", [](CSimBoard& b) { b.OutputCommand(1, 1, 0, 4000); }, 4 * kMs},
        {"XY move at 50 mm/s: the slower axis", [](CSimBoard& b) { b.MoveStepMotorCommand_XY(0, 0, 10, 20); },
         400 * kMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new board for each case puts the scanner back at 0, 0 and empties the lists. Otherwise
        // the end point of one case would change the jump of the next.
        SetUp();
        Ready();
        c.send(*board);
        ASSERT_TRUE(board->WriteDataEnd());
        board->AdvanceClock(10000);
        const auto lists = board->Lists();
        ASSERT_EQ(lists.size(), 1u);
        ASSERT_EQ(lists[0].commands.size(), 1u);
        EXPECT_EQ(lists[0].commands[0].endNs - lists[0].commands[0].startNs, c.duration);
    }
}

TEST_F(SimBoardTest, RepetitionsAreCountedModulo256AndTheListEndsAfterTheLast)
{
    Ready();
    Vector({0, 0, 10, 0});
    // The jump back to the start makes the repetitions equally long, which the sums below rely on.
    board->JumpCommand(0, 0);
    ASSERT_TRUE(board->SetOverallMarkCounts(300));
    ASSERT_TRUE(board->WriteDataEnd());
    // One repetition: 10 ms + 110 µs marking, 5 ms + 100 µs back.
    const double repetitionMs = 15.21;
    // After 299 repetitions and 1 ms the last one is under way, so 299 are counted and the list
    // has not ended.
    board->AdvanceClock(repetitionMs * 299 + 1);
    std::uint8_t first = 0, second = 0;
    ASSERT_TRUE(board->GetMarkCounts(&first, &second));
    // The first counter wraps at 256, so 299 reads as 43.
    EXPECT_EQ(first, 299 % 256);
    EXPECT_FALSE(board->IsMarkEnd());
    board->AdvanceClock(repetitionMs);
    EXPECT_TRUE(board->IsMarkEnd());
    ASSERT_TRUE(board->GetMarkCounts(&first, &second));
    EXPECT_EQ(first, 300 % 256);
    // The second counter holds the full turns of the first: 300 is 1 × 256 + 44.
    EXPECT_EQ(second, 1);
    const auto list = board->Lists().back();
    EXPECT_EQ(list.repetitions, 300);
    EXPECT_FALSE(list.stopped);
    // Only the first three repetitions keep their commands.
    ASSERT_EQ(list.commands.size(), 6u);
    EXPECT_EQ(list.commands.back().repetition, 3);
}

TEST_F(SimBoardTest, EndlessListRunsOnlyAsTheClockAdvancesUntilStopped)
{
    Ready(true);
    // A count of 0 stands for endless repetition.
    ASSERT_TRUE(board->SetOverallMarkCounts(0));
    Vector({0, 0, 10, 0});
    board->JumpCommand(0, 0);
    ASSERT_TRUE(board->WriteDataEnd());
    board->AdvanceClock(1000);
    EXPECT_FALSE(board->IsMarkEnd());
    // The quotient is about 65.7, and only finished repetitions are counted.
    EXPECT_EQ(board->Lists().back().repetitions, 65);      // 1000 / 15.21
    EXPECT_FALSE(board->Lists().back().commands[0].laser); // a preview traces with the pointer
    ASSERT_TRUE(board->StopPreview());
    EXPECT_TRUE(board->IsMarkEnd());
    EXPECT_TRUE(board->Lists().back().stopped);
}

TEST_F(SimBoardTest, EndlessListThatTakesNoTimeDoesNotSpin)
{
    Ready(true);
    board->SetOverallMarkCounts(0);
    board->ZeroCounter();
    ASSERT_TRUE(board->WriteDataEnd());
    board->AdvanceClock(50);
    EXPECT_FALSE(board->IsMarkEnd());
    // A repetition without any duration would never use up the 50 ms, so the board must stop
    // repeating after one pass, or AdvanceClock would not return. The list still counts as running
    // until it is stopped.
    EXPECT_EQ(board->Lists().back().repetitions, 1);
    board->StopPreview();
    EXPECT_TRUE(board->IsMarkEnd());
}

TEST_F(SimBoardTest, StopCalcDataDiscardsWhatComesAfterIt)
{
    Ready();
    Vector({0, 0, 10, 0});
    ASSERT_TRUE(board->StopCalcData());
    EXPECT_EQ(Vector({0, 0, 20, 0}), 0); // accepted and dropped
    // The counter is read after the dropped vector and must stay the same when the jump is dropped
    // too.
    const std::uint64_t produced = board->GetProducedData();
    board->JumpCommand(5, 5);
    EXPECT_EQ(board->GetProducedData(), produced);
    ASSERT_TRUE(board->WriteDataEnd()); // dropped as well: the list never starts
    board->AdvanceClock(1000);
    EXPECT_FALSE(board->IsMarkEnd());
    EXPECT_TRUE(board->Lists().back().commands.empty());
    // The dropped data end means that this list can never finish by itself, however far the clock
    // goes; StopMark has to close it.
    ASSERT_TRUE(board->StopMark());
    EXPECT_TRUE(board->IsMarkEnd());
    // The next list takes data again.
    Ready();
    EXPECT_EQ(Vector({0, 0, 10, 0}), 0);
    EXPECT_GT(board->GetProducedData(), 0u);
}

TEST_F(SimBoardTest, StopMarkEndsARunningListAtOnceWithTheLaserOff)
{
    Ready();
    Vector({0, 0, 100, 0});
    board->SetOverallMarkCounts(5);
    board->WriteDataEnd();
    board->AdvanceClock(150);
    EXPECT_EQ(board->GetMarkTime(), 150u);
    // The data end has already been given, so the list is complete and goes on running.
    board->StopCalcData(); // a run already going is not ended by it
    board->AdvanceClock(10);
    EXPECT_FALSE(board->IsMarkEnd());
    ASSERT_TRUE(board->StopMark());
    EXPECT_TRUE(board->IsMarkEnd());
    EXPECT_FALSE(board->IsLaserSignalOn());
    const auto list = board->Lists().back();
    EXPECT_TRUE(list.stopped);
    // The first repetition ended at 100.11 ms. The second was cut off at 160 ms and is not
    // counted, though the mark time includes it.
    EXPECT_EQ(list.repetitions, 1);
    EXPECT_EQ(board->GetMarkTime(), 160u);
}

TEST_F(SimBoardTest, ListStartsOnlyWithDataEndAndTheDataThread)
{
    // Ready is not used here because it would start the data thread as well, and this test needs
    // the list without it.
    ASSERT_TRUE(board->ReadyMark());
    Vector({0, 0, 10, 0});
    ASSERT_TRUE(board->WriteDataEnd());
    board->AdvanceClock(100);
    EXPECT_FALSE(board->IsMarkEnd());
    EXPECT_TRUE(board->Lists().back().commands.empty());
    ASSERT_TRUE(board->StartReadDataThread());
    // The 100 ms that passed before the thread ran do not count for the list: it starts now and
    // needs 10.11 ms.
    board->AdvanceClock(100);
    EXPECT_TRUE(board->IsMarkEnd());
}

TEST_F(SimBoardTest, PenRecordsTakeEffectOnlyAfterDownloadMarkParameters)
{
    BoardPenParameters slow = pen;
    slow.markSpeed = 500.0f;
    ASSERT_TRUE(board->SetMarkParameter(0, 1, 0, slow));
    // The new speed is kept as pending, beside the 1000 mm/s that stays in force until the
    // download.
    EXPECT_FLOAT_EQ(board->Downloads().pens[0].values.markSpeed, 1000.0f);
    EXPECT_FLOAT_EQ(board->Downloads().pendingPens[0].values.markSpeed, 500.0f);
    Ready();
    Vector({0, 0, 100, 0});
    board->WriteDataEnd();
    board->AdvanceClock(1000);
    EXPECT_EQ(board->GetMarkTime(), 100u);
    ASSERT_TRUE(board->DownloadMarkParameters());
    Ready();
    // The scanner was left at x = 100, so this vector starts without a jump. 100 mm at 500 mm/s
    // take 200 ms, and the laser delays are lost in whole milliseconds.
    Vector({100, 0, 0, 0});
    board->WriteDataEnd();
    board->AdvanceClock(1000);
    EXPECT_EQ(board->GetMarkTime(), 200u);
}

TEST_F(SimBoardTest, InputCommandWaitsForAllItsInputs)
{
    Ready();
    // Bit 0 stands for input 1 and bit 2 for input 3; both must be on before the list goes on.
    board->InputCommand(0b101);
    Vector({0, 0, 10, 0});
    board->WriteDataEnd();
    board->AdvanceClock(50);
    board->SetInput(1, true);
    board->AdvanceClock(50);
    EXPECT_TRUE(board->Lists().back().commands.empty());
    board->SetInput(3, true);
    // The wait ends at once when input 3 comes on, which leaves 10.2 ms for a vector of 10.11 ms.
    board->AdvanceClock(10.2);
    EXPECT_TRUE(board->IsMarkEnd());
    const auto commands = board->Lists().back().commands;
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].kind, BoardCommandKind::Input);
    // The input command ends when its last input came on, at 50 + 50 ms, and not at the change of
    // input 1.
    EXPECT_EQ(commands[0].endNs, 100 * kMs);
}

TEST_F(SimBoardTest, AxisMovesStopAtHomeAndLimit)
{
    Ready();
    board->MoveStepMotorCommand_XY(0, 0, 150, 30); // X travel is 100 mm
    // Y stands at 30 after the first move, so 50 back would give -20; the axis stops at its home
    // position 0 instead.
    board->MoveStepMotorCommand_XY(0, 0, 0, -50);
    board->WriteDataEnd();
    board->AdvanceClock(5000);
    EXPECT_TRUE(board->IsMarkEnd());
    EXPECT_DOUBLE_EQ(board->AxisPosition(0), 100.0);
    EXPECT_DOUBLE_EQ(board->AxisPosition(1), 0.0);
    std::uint8_t home[4] = {}, limit[4] = {};
    board->GetStepMotorHomeStatus(&home[0], &home[1], &home[2], &home[3]);
    board->GetStepMotorLimitStatus(&limit[0], &limit[1], &limit[2], &limit[3]);
    // The arrays are in axis order: X stands at its limit after the cut move, and Y at home.
    EXPECT_EQ(limit[0], 1);
    EXPECT_EQ(home[1], 1);
    // Homing moves at the home speed; the counter reads 0 at home.
    ASSERT_TRUE(board->ReturnHome_X(20));
    board->AdvanceClock(2500);
    std::uint8_t moving[4] = {};
    board->GetStepMotorStatus(&moving[0], &moving[1], &moving[2], &moving[3]);
    EXPECT_EQ(moving[0], 1);
    board->AdvanceClock(2500);
    float pos = -1;
    ASSERT_TRUE(board->GetStepMotorPosition(0, &pos));
    EXPECT_FLOAT_EQ(pos, 0.0f);
}

TEST_F(SimBoardTest, RealTimeAndInstantClocksRunOnTheExecutorThread)
{
    struct Case
    {
        const char* what;
        double timeScale;
    };
    for (const Case& c : {Case{"real time, 100 times faster", 0.01}, Case{"as fast as possible", 0.0}}) {
        SCOPED_TRACE(c.what);
        CSimBoard::Settings s;
        s.timeScale = c.timeScale;
        // These settings do not ask for the virtual clock, and the new board replaces the one from
        // SetUp. Nothing advances the clock here, so the list must run by itself.
        Connect(s);
        Ready();
        board->SetOverallMarkCounts(20);
        Vector({0, 0, 100, 0});
        Vector({100, 0, 0, 0});
        const auto started = std::chrono::steady_clock::now();
        board->WriteDataEnd();
        // The loop gives up after 20 s of real time, so a list that hangs fails the test instead
        // of blocking it.
        while (!board->IsMarkEnd() && std::chrono::steady_clock::now() - started < std::chrono::seconds(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(board->IsMarkEnd());
        // 20 × 200.22 ms of board time.
        EXPECT_EQ(board->GetMarkTime(), 4004u);
        EXPECT_EQ(board->Lists().back().repetitions, 20);
    }
}

TEST_F(SimBoardTest, AnImmediateZMoveArrivesAtOnceWithTheInstantClock)
{
    CSimBoard::Settings s;
    s.timeScale = 0.0;
    Connect(s);
    ASSERT_TRUE(board->StartStepMotor_Z(2.5f, 1000, 500, 100));
    // The flags start at 1, so the 0 expected for Z can only come from the board.
    std::uint8_t moving[4] = {1, 1, 1, 1};
    board->GetStepMotorStatus(&moving[0], &moving[1], &moving[2], &moving[3]);
    // Index 2 is the Z axis. The status is read straight after the start with no waiting, so the
    // move must be over when the call returns.
    EXPECT_EQ(moving[2], 0);
    EXPECT_DOUBLE_EQ(board->AxisPosition(2), 2.5);
}
