// The simulated board's settings file, record file, picture and control file, as people and scripts use them;
// failed writes that keep the record and the picture as they were.
#include "SimBoardFixture.h"
#include <TempFolder.h>
#include <WriteFaults.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {
/// Waits (real time) until the condition holds; the control file is polled every 10 ms.
template <typename Pred> bool Eventually(Pred pred)
{
    // Up to 300 checks with 10 ms between them give the condition about 3 s, and a condition that
    // already holds costs no sleep at all.
    for (int i = 0; i < 300; ++i) {
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The last sleep may be the one in which the condition came true, so it is tested once more
    // before giving up.
    return pred();
}
} // namespace

TEST(SimBoardSettings, DefaultsAreWrittenBack)
{
    TempFolder dir;
    // The folder is empty, so each setting takes its default, and loading also creates the file
    // that is compared below.
    const CSimBoard::Settings s = CSimBoard::LoadSettings(dir.Path());
    EXPECT_TRUE(s.present);
    EXPECT_EQ(s.serial, "SIM0000001");
    EXPECT_EQ(s.firmware, "SIM 1.0");
    EXPECT_DOUBLE_EQ(s.timeScale, 1.0);
    EXPECT_EQ(dir.Read("SimBoard.ini"), "[SimBoard]\nPresent=1\nSerial=SIM0000001\nFirmware=SIM 1.0\n"
                                        "TimeScale=1.000000\nRecordFile=\nSvgFile=\n");
}

TEST(SimBoardSettings, ValuesAreReadAndCheckedSerialRewritten)
{
    TempFolder dir;
    dir.Write("SimBoard.ini",
              "[SimBoard]\nPresent=0\nSerial=ABCDEFGHIJKLM\nTimeScale=0\nRecordFile=rec.txt\n");
    // The 13 characters of the serial are cut to the first ten, ABCDEFGHIJ, and the cut value goes
    // back into the file. A time scale of 0 is a legal value and is not replaced by the default 1.
    const CSimBoard::Settings s = CSimBoard::LoadSettings(dir.Path());
    EXPECT_FALSE(s.present);
    EXPECT_EQ(s.serial, "ABCDEFGHIJ");
    EXPECT_DOUBLE_EQ(s.timeScale, 0.0);
    EXPECT_EQ(s.recordFile, "rec.txt");
    EXPECT_NE(dir.Read("SimBoard.ini").find("Serial=ABCDEFGHIJ\n"), std::string::npos);
    CSimBoard board(s);
    // Present=0 gives a board that can be created but not opened; a negative result means failure.
    EXPECT_LT(board.OpenUSB_Board(0, 0), 0);
}

class SimBoardFilesTest : public SimBoardTest
{
protected:
    void SetUp() override
    {
        // This replaces the SetUp of the base fixture, so the board is connected once, with the
        // record file and the picture both placed in the temporary folder.
        CSimBoard::Settings s = VirtualSettings();
        s.programFolder = dir.Path();
        s.recordFile = "record.txt";
        s.svgFile = "marked.svg";
        Connect(s);
    }
    TempFolder dir;
};

TEST_F(SimBoardFilesTest, RecordFileHasOneLinePerExecutedCommand)
{
    Ready();
    // Five repetitions are asked for because the record writes out the commands of the first three
    // only; the fourth and fifth leave just their REPEAT lines.
    board->SetOverallMarkCounts(5);
    Vector({0, 0, 10.12345, 0});
    board->JumpCommand(0, 0);
    board->ChangePensCommand(3);
    board->MarkCommand_Point(1.5, -2.25, 1, 1);
    // The delay is given in microseconds and recorded in milliseconds: 5000 becomes DELAY 5.
    board->DelayCommand(5000);
    board->OutputCommand(0x03, 0, 0, 0);
    board->WriteDataEnd();
    board->AdvanceClock(1000);
    ASSERT_TRUE(board->IsMarkEnd());
    Ready(true);
    const double x[] = {0, 1, 2};
    const double y[] = {0, 0, 0};
    const int power[] = {0, 128, 255};
    board->MarkCommand_Bitmap(3, x, y, power);
    // Input 1 was not switched on, so the preview waits here. The axis moves after it never
    // execute and have no lines, and StopPreview closes the list with END STOPPED.
    board->InputCommand(1);
    board->RotateStepMotorCommand_R(30.0f);
    board->MoveStepMotorCommand_XY(0, 0, 1, 2);
    board->MoveStepMotorCommand_Z(0, -0.5);
    board->WriteDataEnd();
    board->AdvanceClock(5);
    board->StopPreview();
    board.reset();
    const std::string repetition =
        "VECTOR 2 0 0 10.1235 0\nJUMP 0 0\nPEN 3\nPOINT 1.5 -2.25\nDELAY 5\nOUTPUT 3\n";
    // OUT 3 stands only after the first repetition: OUTPUT 3 is executed again later, but the port
    // already holds 3 and a line is written only for a change.
    EXPECT_EQ(dir.Read("record.txt"), "LIST MARK\nPEN 0\n" + repetition + "OUT 3\nREPEAT 1\n" + repetition +
                                          "REPEAT 2\n" + repetition +
                                          "REPEAT 3\nREPEAT 4\nREPEAT 5\nEND\n"
                                          "LIST PREVIEW\nPEN 0\nBITMAP 3\nEND STOPPED\n");
}

TEST_F(SimBoardFilesTest, NumbersKeepUpToFourDecimalsInTheRecordAndTheCallRecord)
{
    Ready();
    // -0 after rounding is 0; trailing zeros and a bare point go; more than 8 points are cut short.
    Vector({-0.00004, -0.5, 12.3, 20, 0.00005, 3.14159265});
    Vector({0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0});
    const std::vector<BoardCallRecord> calls = board->Calls();
    ASSERT_GE(calls.size(), 2u);
    // The first number is the count of points. -0.00004 rounds to a plain 0, 0.00005 rounds up to
    // 0.0001, and 3.14159265 becomes 3.1416.
    EXPECT_EQ(calls[calls.size() - 2].args, "3 0 -0.5 12.3 20 0.0001 3.1416");
    EXPECT_EQ(calls.back().args, "9 0 0 1 0 2 0 3 0 4 0 5 0 6 0 7 0 ...");
    board->WriteDataEnd();
    board->AdvanceClock(1000);
    ASSERT_TRUE(board->IsMarkEnd());
    board.reset();
    // Only the call record is cut after eight points; the record file keeps all nine of the second
    // vector.
    EXPECT_EQ(dir.Read("record.txt"), "LIST MARK\nPEN 0\nVECTOR 3 0 -0.5 12.3 20 0.0001 3.1416\n"
                                      "VECTOR 9 0 0 1 0 2 0 3 0 4 0 5 0 6 0 7 0 8 0\nREPEAT 1\nEND\n");
}

TEST_F(SimBoardFilesTest, OutputChangesReachTheRecordFileAtOnce)
{
    // Busy going off after a run is written while the board still runs, not with the next list.
    ASSERT_EQ(board->UpdateOutputPortBits(0x0F, 0x02, 0), 2);
    EXPECT_EQ(dir.Read("record.txt"), "OUT 2\n");
    // The arguments are the bits to keep, to set and to clear, and the new port value is returned:
    // 2 with bit 0x02 cleared is 0.
    ASSERT_EQ(board->UpdateOutputPortBits(0x0F, 0, 0x02), 0);
    EXPECT_EQ(dir.Read("record.txt"), "OUT 2\nOUT 0\n");
}

TEST_F(SimBoardFilesTest, AxisAndInputLinesAndThePicture)
{
    // The input is on before the list starts, so InputCommand(1) passes at once instead of holding
    // the list.
    board->SetInput(1, true);
    Ready();
    board->InputCommand(1);
    board->RotateStepMotorCommand_R(30.0f);
    board->MoveStepMotorCommand_XY(0, 0, 1, 2);
    board->MoveStepMotorCommand_Z(0, 0.5);
    Vector({0, 0, 10, 0});
    board->WriteDataEnd();
    board->AdvanceClock(5000);
    ASSERT_TRUE(board->IsMarkEnd());
    board.reset();
    // One XY move is recorded as two lines, one for each axis, in the order X then Y.
    EXPECT_EQ(dir.Read("record.txt"), "LIST MARK\nPEN 0\nINPUT 1\nAXIS R 30\nAXIS X 1\nAXIS Y 2\nAXIS Z 0.5\n"
                                      "VECTOR 2 0 0 10 0\nREPEAT 1\nEND\n");
    const std::string svg = dir.Read("marked.svg");
    EXPECT_NE(svg.find("<polyline points=\"0,0 10,0\"/>"), std::string::npos) << svg;
    EXPECT_NE(svg.find("stroke=\"black\""), std::string::npos);
}

TEST_F(SimBoardFilesTest, AFailingWriteKeepsTheRecordAndThePictureAsTheyWere)
{
    // Each call marks a line of its own length, so the x value in the picture tells which run was
    // written last. A failed ASSERT leaves only this lambda, not the test.
    const auto markOneList = [&](double length) {
        Ready();
        Vector({0, 0, length, 0});
        board->WriteDataEnd();
        board->AdvanceClock(5000);
        ASSERT_TRUE(board->IsMarkEnd());
    };
    markOneList(10);
    const std::string svg = dir.Read("marked.svg");
    ASSERT_NE(svg.find("10,0"), std::string::npos);
    for (const WriteFaultCase& fault : kWriteFaults) {
        SCOPED_TRACE(fault.name);
        const std::string record = dir.Read("record.txt");
        {
            // The fault lasts only for this block, so the files are read back after writing works
            // again.
            const ScopedWriteFault failing(fault);
            markOneList(20);
        }
        // Had the 20 mm line got through, the picture would differ from the one saved after the 10
        // mm run.
        EXPECT_EQ(dir.Read("marked.svg"), svg);
        // The record was opened when the board started: only the appends can fail now.
        if (fault.appended && fault.fault != WriteFault::Open) {
            EXPECT_EQ(dir.Read("record.txt"), record);
        }
        // Exactly two entries, the record and the picture: a failed write must not leave a
        // temporary file behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
    }
    const std::string record = dir.Read("record.txt");
    // The next good write goes on where the file ended.
    markOneList(30);
    // The old record has to be an unchanged beginning of the new one, which shows that lines were
    // added and the file was not started afresh.
    EXPECT_EQ(dir.Read("record.txt").substr(0, record.size()), record);
    EXPECT_NE(dir.Read("marked.svg").find("30,0"), std::string::npos);
}

TEST_F(SimBoardFilesTest, ControlFileLinesAreCarriedOutOnce)
{
    std::vector<BoardDeviceEvent> events;
    // Events caused by control file lines can arrive on another thread than the test's, so the
    // list is filled and counted under this mutex.
    std::mutex eventsMutex;
    board->SubscribeDeviceEvents([&](BoardDeviceEvent e) {
        std::lock_guard<std::mutex> lock(eventsMutex);
        events.push_back(e);
    });
    auto eventCount = [&] {
        std::lock_guard<std::mutex> lock(eventsMutex);
        return events.size();
    };
    // Both signals read 1 at rest and 0 once given, so the lambda returns true when the wanted one
    // has been given.
    auto signal = [&](bool wantStart) {
        int start = 1, stop = 1;
        board->GetExternalStartStopSignal(&start, &stop);
        return (wantStart ? start : stop) == 0;
    };
    dir.Write("SimBoard.ctl", "start\n", true);
    ASSERT_TRUE(Eventually([&] { return signal(true); }));
    board->ResetStartStopSignal();
    // The last line is no known command. It must not disturb the polling: the lines written
    // further down are still carried out.
    dir.Write("SimBoard.ctl", "stop\nlaser-fault 1\ninput 2 1\nbogus line\n", true);
    ASSERT_TRUE(Eventually([&] { return signal(false); }));
    EXPECT_FALSE(signal(true)); // the old start line is not carried out again
    int laser = -1, scanner = -1;
    // A laser status of 2 means no fault, so any other value shows that the laser-fault line has
    // been carried out.
    ASSERT_TRUE(Eventually([&] { return board->GetLaserAndScannerStatus(&laser, &scanner) && laser != 2; }));
    // Input 2 is on: a list waiting for it runs through.
    Ready();
    board->InputCommand(0x02);
    board->WriteDataEnd();
    // The virtual clock is not advanced here, so the list can end only because an input wait that
    // is already met takes no board time.
    ASSERT_TRUE(Eventually([&] { return board->IsMarkEnd(); }));
    dir.Write("SimBoard.ctl", "unplug\n", true);
    ASSERT_TRUE(Eventually([&] { return !board->IsPresent(); }));
    // The event is waited for separately, because the board may already read as absent before the
    // subscriber has been called.
    ASSERT_TRUE(Eventually([&] { return eventCount() == 1; }));
    dir.Write("SimBoard.ctl", "plug\nscanner-fault 1\n", true);
    ASSERT_TRUE(Eventually([&] { return board->IsPresent() && eventCount() == 2; }));
    EXPECT_EQ(events[1], BoardDeviceEvent::Arrival);
    // Plugging in does not open the board again; the status below is asked for only after a new
    // open.
    ASSERT_EQ(board->OpenUSB_Board(0, 0), 0);
    ASSERT_TRUE(
        Eventually([&] { return board->GetLaserAndScannerStatus(&laser, &scanner) && scanner != 0; }));
}

TEST(SimBoardControlFile, LinesFromEarlierRunsAreIgnored)
{
    TempFolder dir;
    dir.Write("SimBoard.ctl", "unplug\n");
    CSimBoard::Settings s;
    s.virtualClock = true;
    s.programFolder = dir.Path();
    CSimBoard board(s);
    // Sixty milliseconds leave room for several 10 ms polls, so an old unplug line would have
    // taken effect by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_TRUE(board.IsPresent());
    // Input numbers go up to 8 and a fault switch does not take 2. Lines outside these ranges
    // return false.
    EXPECT_TRUE(board.ExecuteControlLine("input 8 1"));
    EXPECT_FALSE(board.ExecuteControlLine("input 9 1"));
    EXPECT_FALSE(board.ExecuteControlLine("laser-fault 2"));
}

TEST_F(SimBoardFilesTest, MachineCommandsOutsideListsHaveTheirLines)
{
    board->Goto_XY(10, -2.5);
    board->LaserSignalOn();
    EXPECT_EQ(dir.Read("record.txt"), "GOTO 10 -2.5\nLASER ON\n"); // at once, while the board lives
    board->LaserSignalOff();
    board->ReturnHome_Y(20);
    board->StopStepMotor_Y();
    board->ReturnHome_Z(0);
    board->StopStepMotor_X();
    // Inside a list the move is a queued jump, written as it executes.
    Ready();
    board->Goto_XY(1, 1);
    board->WriteDataEnd();
    board->AdvanceClock(1000);
    board.reset();
    // The homing lines name only the axis; the speed given to ReturnHome_Y does not appear.
    EXPECT_EQ(dir.Read("record.txt"), "GOTO 10 -2.5\nLASER ON\nLASER OFF\nHOME Y\nSTOP Y\nHOME Z\nSTOP X\n"
                                      "LIST MARK\nPEN 0\nJUMP 1 1\nREPEAT 1\nEND\n");
}
