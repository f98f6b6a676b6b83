// The simulated board's connection, refusals, inputs, outputs and removal fail safely and are recorded.
#include "BoardApi.h"
#include "SimBoardFixture.h"

#include <cmath>
#include <limits>
#include <thread>

TEST_F(SimBoardTest, BadListArgumentsAreRefusedAndRecorded)
{
    // The smaller field puts the border at 55 mm either side of the centre, which the cases below
    // lie just inside or just outside of.
    ASSERT_TRUE(board->SetSystemParameters(110, 110, 0.03, 0.2, false, false, false, 0));
    Ready();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::vector<double> x, y;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"one point", {0}, {0}, false},
        {"not a number", {0, nan}, {0, 1}, false},
        {"outside the 110 mm field", {0, 55.1}, {0, 0}, false},
        {"on the border within the tolerance", {-55.000005, 55.000005}, {55, -55}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int result = board->MarkCommand_Vector(static_cast<int>(c.x.size()), c.x.data(), c.y.data());
        EXPECT_EQ(result >= 0, c.accepted);
        const BoardCallRecord last = board->Calls().back();
        EXPECT_EQ(last.name, "MarkCommand_Vector");
        // A refused call is recorded too. Searching backwards from position 0 can match only at
        // the start, so this tests whether the result begins with "refused".
        EXPECT_EQ(last.result.rfind("refused", 0) == 0, !c.accepted) << last.result;
    }
    EXPECT_LT(board->MarkCommand_Vector(2, nullptr, nullptr), 0);
    EXPECT_LT(board->MarkCommand_Point(nan, 0, 1, 1), 0);
    EXPECT_LT(board->JumpCommand(0, 80), 0);
    // A smaller downloaded field narrows what is accepted.
    ASSERT_TRUE(board->SetSystemParameters(50, 50, 0.03, 0.2, false, false, false, 0));
    // A 50 mm field reaches 25 mm from the centre, so x = 30, which the 110 mm field would have
    // taken, is now refused.
    EXPECT_LT(Vector({0, 0, 30, 0}), 0);
}

TEST_F(SimBoardTest, OutputHistoryKeepsEveryChangeUnderConcurrentReadModifyWrite)
{
    constexpr int kToggles = 2000;
    // Each thread switches only its own bit on and off. If reading and writing the port were two
    // separate steps, one thread could put back an old value of the other's bit.
    auto toggle = [this](std::uint8_t bit) {
        for (int i = 0; i < kToggles; ++i) {
            board->UpdateOutputPortBits(0x0F, bit, 0);
            board->UpdateOutputPortBits(0x0F, 0, bit);
        }
    };
    std::thread listen(toggle, std::uint8_t{0x01});
    std::thread ui(toggle, std::uint8_t{0x02});
    listen.join();
    ui.join();
    const auto history = board->OutputHistory();
    // Two threads with 2000 rounds of two changes each make 8000 entries.
    ASSERT_EQ(history.size(), 4u * kToggles);
    std::uint8_t previous = 0;
    for (const BoardOutputChange& change : history) {
        // Neighbouring entries may differ in exactly one of the two bits; no difference, or both
        // bits at once, means that a change went missing or was recorded out of order.
        const unsigned diff = change.value ^ previous;
        ASSERT_TRUE(diff == 0x01 || diff == 0x02) << "a change was lost";
        previous = change.value;
    }
    EXPECT_EQ(board->Outputs(), 0);
    // The read-modify-write keeps only the bits asked for.
    board->Write_IO_Port(0xF3);
    // 0xF3 masked with 0x0F is 0x03, setting 0x04 gives 0x07, and clearing 0x01 leaves 0x06.
    EXPECT_EQ(board->UpdateOutputPortBits(0x0F, 0x04, 0x01), 0x06);
}

TEST_F(SimBoardTest, OutputCommandsChangeTheOutputsInTheList)
{
    Ready();
    board->OutputCommand(0x05, 0, 0, 0);
    // With 1 as its second argument the command is a pulse: bit 0x02 joins the 0x05 already there
    // for 1000 µs and then goes off again, which gives the values 0x05, 0x07 and 0x05.
    board->OutputCommand(0x02, 1, 0, 1000);
    board->WriteDataEnd();
    board->AdvanceClock(5);
    const auto history = board->OutputHistory();
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].value, 0x05);
    EXPECT_EQ(history[1].value, 0x07);
    EXPECT_EQ(history[2].value, 0x05);
    // The pulse is given in microseconds and the history is kept in nanoseconds.
    EXPECT_EQ(history[2].timeNs - history[1].timeNs, 1000000);
}

TEST_F(SimBoardTest, ExternalStartAndStopStayLatchedUntilReset)
{
    int start = -1, stop = -1;
    ASSERT_TRUE(board->GetExternalStartStopSignal(&start, &stop));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(stop, 1);
    board->PressStart();
    board->PressStop();
    // Reading twice shows that a read does not clear the latch; only ResetStartStopSignal does.
    for (int poll = 0; poll < 2; ++poll) {
        ASSERT_TRUE(board->GetExternalStartStopSignal(&start, &stop));
        EXPECT_EQ(start, 0);
        EXPECT_EQ(stop, 0);
    }
    ASSERT_TRUE(board->ResetStartStopSignal());
    ASSERT_TRUE(board->GetExternalStartStopSignal(&start, &stop));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(stop, 1);
}

TEST_F(SimBoardTest, LaserAndScannerStatus)
{
    int laser = -1, scanner = -1;
    ASSERT_TRUE(board->GetLaserAndScannerStatus(&laser, &scanner));
    // Without faults the laser reads 2 and the scanner 0, so the two values must not be tested
    // alike.
    EXPECT_EQ(laser, 2);
    EXPECT_EQ(scanner, 0);
    board->SetLaserFault(true);
    board->SetScannerFault(true);
    ASSERT_TRUE(board->GetLaserAndScannerStatus(&laser, &scanner));
    EXPECT_NE(laser, 2);
    EXPECT_NE(scanner, 0);
    board->SetStatusUnreadable(true);
    // A status that cannot be read is reported by the return value, apart from a fault, which
    // still returns true.
    EXPECT_FALSE(board->GetLaserAndScannerStatus(&laser, &scanner));
}

TEST_F(SimBoardTest, UnplugDuringARunEndsItAndEveryCallFailsSafely)
{
    std::vector<BoardDeviceEvent> events;
    board->SubscribeDeviceEvents([&](BoardDeviceEvent e) { events.push_back(e); });
    Ready();
    // A count of 0 repeats without end, so the list is certain to be running when the board is
    // unplugged at 100 ms.
    board->SetOverallMarkCounts(0);
    Vector({0, 0, 10, 0});
    board->WriteDataEnd();
    board->Write_IO_Port(0x03);
    board->AdvanceClock(100);
    board->Unplug();
    // The removal event is delivered before Unplug returns, so it can be checked without waiting.
    ASSERT_EQ(events, std::vector<BoardDeviceEvent>{BoardDeviceEvent::Removal});
    // A removed board reports the end of the mark, so a loop waiting for it does not hang. The
    // list is kept, flagged as stopped, and the outputs written before fall to 0.
    EXPECT_TRUE(board->IsMarkEnd());
    EXPECT_TRUE(board->Lists().back().stopped);
    EXPECT_EQ(board->Outputs(), 0);
    std::uint8_t out = 0xAA;
    EXPECT_FALSE(board->GetOutputPortState(&out));
    EXPECT_FALSE(board->ReadyMark());
    EXPECT_LT(Vector({0, 0, 10, 0}), 0);
    EXPECT_FALSE(board->WriteDataEnd());
    EXPECT_FALSE(board->SetMarkParameter(0, 1, 0, pen));
    char sn[10] = {};
    EXPECT_EQ(board->ReadUSB_BoardSN(sn, 10), 0);
    EXPECT_LT(board->OpenUSB_Board(0, 0), 0);
    board->CloseUSB_Board();
    // Plugged back: the board opens again with its power-on state.
    board->Plug();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], BoardDeviceEvent::Arrival);
    EXPECT_EQ(board->OpenUSB_Board(0, 0), 0);
    // The reopened board has forgotten the downloads of the fixture, so pens must be sent again
    // before marking.
    EXPECT_EQ(board->Downloads().markParameterDownloads, 0);
}

TEST_F(SimBoardTest, ClosedBoardFailsSafelyButRecordsTheCalls)
{
    board->CloseUSB_Board();
    EXPECT_TRUE(board->IsMarkEnd());
    EXPECT_FALSE(board->SetSystemParameters(110, 110, 0.03, 0.2, false, false, false, 0));
    EXPECT_FALSE(board->DownloadMarkParameters());
    EXPECT_EQ(board->GetMarkTime(), 0u);
    // GetMarkTime was called last, yet the newest record is the download: the time query leaves no
    // record, while a failed command does.
    const BoardCallRecord last = board->Calls().back();
    EXPECT_EQ(last.name, "DownloadMarkParameters");
    EXPECT_EQ(last.result, "failed: not connected");
}

TEST(SimBoard, SerialIsAtMostTenPrintableCharacters)
{
    // The literal is split because C, D are hex digits and would otherwise become part of the \x01
    // escape.
    EXPECT_EQ(CSimBoard::SanitizeSerial("AB\x01"
                                        "CD"),
              "ABCD");
    EXPECT_EQ(CSimBoard::SanitizeSerial("12345678901234"), "1234567890");
    EXPECT_EQ(CSimBoard::SanitizeSerial(""), "SIM0000001");
    CSimBoard::Settings s;
    s.virtualClock = true;
    s.serial = "1234567890";
    CSimBoard board(s);
    board.OpenUSB_Board(0, 0);
    char sn[10];
    ASSERT_EQ(board.ReadUSB_BoardSN(sn, 10), 10);
    // All ten bytes are serial characters with no room for a terminating zero, so the string is
    // built with its length.
    EXPECT_EQ(std::string(sn, 10), "1234567890");
}

TEST(SimBoard, AbsentBoardAndFailingFirmware)
{
    CSimBoard::Settings s;
    s.virtualClock = true;
    s.present = false;
    CSimBoard board(s);
    EXPECT_LT(board.OpenUSB_Board(0, 0), 0);
    // A board that starts absent can be plugged in later and then opens normally.
    board.Plug();
    ASSERT_EQ(board.OpenUSB_Board(0, 0), 0);
    board.SetFirmwareLoadFails(true);
    EXPECT_FALSE(board.LoadFPGA_FirmwareProgram("/opt/lumora/"));
    board.SetFirmwareLoadFails(false);
    EXPECT_TRUE(board.LoadFPGA_FirmwareProgram("/opt/lumora/"));
    char version[32];
    ASSERT_TRUE(board.GetFPGA_FirmwareVersion(version, sizeof version));
    EXPECT_STREQ(version, "SIM 1.0");
}

TEST(BoardApi, CallsGoToTheInstalledBoardAndFailSafelyWithoutOne)
{
    // With no board installed, calls that return a number give a negative one and commands give
    // false, but IsMarkEnd gives true, so waiting code goes on.
    Board::SetMarkBoard(nullptr);
    EXPECT_LT(Board::OpenUSB_Board(0, 0), 0);
    EXPECT_TRUE(Board::IsMarkEnd());
    EXPECT_FALSE(Board::ReadyMark());
    EXPECT_LT(Board::JumpCommand(0, 0), 0);
    CSimBoard::Settings s;
    s.virtualClock = true;
    auto board = std::make_shared<CSimBoard>(s);
    Board::SetMarkBoard(board);
    EXPECT_EQ(Board::OpenUSB_Board(0, 0), 0);
    EXPECT_TRUE(Board::ReadyMark());
    EXPECT_FALSE(Board::IsMarkEnd());
    EXPECT_EQ(board->Calls().back().name, "ReadyMark");
    // The installed board is shared by the whole program, so it is taken out again before other
    // tests run.
    Board::SetMarkBoard(nullptr);
}
