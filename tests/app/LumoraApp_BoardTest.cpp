// Board connection and downloads of the application: what reaches the (simulated) board, with and without
// one.
#include <AppFixture.h>

#include <app/LumoraApp.h>
#include <engine/BoardDownloads.h>
#include <engine/MarkEngine.h>
#include <frame/ProgressNoticeDlg.h>
#include <resources/StringTable.h>

#include <AppDirectory.h>
#include <Axisdrv.h>
#include <Beamset.h>
#include <BoardApi.h>
#include <DeviceSettings.h>
#include <Hostcfg.h>
#include <IniProfile.h>
#include <LanguageText.h>
#include <MarkParameters.h>
#include <SimBoard.h>
#include <VX_LayerManager.h>

#include <memory>

// Runs the application's connecting, disconnecting and downloading against a simulated board and
// checks what arrived there. The fixture installs one CSimBoard as the global mark board; the
// application reaches it that way while the tests inspect the same object through the shared
// pointer. Calls() records attempts even on a closed board, whereas Downloads() shows what an open
// board took, so a test that checks values has to open or connect the board first. Each test
// begins unconnected.
class BoardConnectionTest : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Start() is not called in these tests, so the message texts and device settings they
        // depend on are loaded by hand.
        InitLanguageText(GetDefaultStringTable());
        LoadDeviceSettings(QString::fromStdString(GetAppDirectory()));
        g_bStopRequest = 0;
        g_bMarkFinished = 1; // no worker runs
        Install(true);
    }
    void TearDown() override
    {
        theApp.m_boardConnected = 0;
        // The board is detached before the base class tears down, so nothing there can reach it
        // through the global.
        Board::SetMarkBoard(nullptr);
        AppFixture::TearDown();
    }
    // Each call makes a fresh board with an empty call record and replaces the one before, so a
    // test that calls it again loses what was recorded. The virtual clock is moved with
    // AdvanceClock(), which keeps runs independent of real time.
    void Install(bool present)
    {
        CSimBoard::Settings s;
        s.virtualClock = true;
        s.present = present;
        board = std::make_shared<CSimBoard>(s);
        Board::SetMarkBoard(board);
    }
    int CountCalls(const std::string& name) const
    {
        int n = 0;
        for (const BoardCallRecord& c : board->Calls())
            n += c.name == name;
        return n;
    }
    std::shared_ptr<CSimBoard> board;
};

TEST_F(BoardConnectionTest, WithoutABoardTheProgramRunsWithMarkingDisabled)
{
    Install(false);
    // Set beforehand so that the 0 below proves that ConnectBoard() clears it. A missing board is
    // not a failure: the return value is still true.
    theApp.m_boardConnected = 1;
    EXPECT_TRUE(theApp.ConnectBoard(nullptr));
    EXPECT_EQ(theApp.m_boardConnected, 0);
    EXPECT_EQ(theApp.m_boardSerial, "SN:00000000");
    EXPECT_EQ(theApp.m_boardMessage, QString("没有板卡不能打标"));
    // Nothing is downloaded with 0 and the table module off.
    const std::size_t calls = board->Calls().size();
    theApp.DownloadBoardSettings(nullptr, 0);
    EXPECT_EQ(board->Calls().size(), calls);
}

TEST_F(BoardConnectionTest, ConnectReadsTheSerialAndLoadsTheFirmware)
{
    EXPECT_TRUE(theApp.ConnectBoard(nullptr));
    EXPECT_EQ(theApp.m_boardConnected, 1);
    EXPECT_EQ(theApp.m_boardSerial, "SN:SIM0000001");
    EXPECT_TRUE(board->IsFirmwareLoaded());
    // A failed firmware load is shown but leaves the board connected.
    theApp.DisconnectBoard();
    // The disconnect above makes the next ConnectBoard() load the firmware again, this time with
    // the failure.
    board->SetFirmwareLoadFails(true);
    CProgressNoticeDlg notice;
    EXPECT_TRUE(theApp.ConnectBoard(&notice));
    EXPECT_EQ(theApp.m_boardConnected, 1);
    EXPECT_EQ(theApp.m_boardMessage, QString("加载FPGA失败！"));
    EXPECT_EQ(notice.Message(), QString("加载FPGA失败！"));
}

TEST_F(BoardConnectionTest, PenRecordsMapToTheSeventeenArguments)
{
    VX_LayerManager pens;
    auto records = pens.GetMarkParameters();
    records[3].m_dpi = 300;
    records[4].m_dpi = 0;
    records[5].m_pulseWidthOrDuty = 50.0;
    records[5].m_currentOrEnergy = 7.0;
    records[6].m_bitmapFlag = 1;
    CBeamsetSettings laser = Beamset::GetSettings();
    laser.co2DutyLimit = 80.0;
    laser.currentGain = 2.0;
    ASSERT_TRUE(Beamset::SetSettings(laser));
    CHostcfgSettings host = Hostcfg::GetSettings();
    host.lightSpeed = 3000.0;
    ASSERT_TRUE(Hostcfg::SetSettings(host));
    // The board is opened directly, without ConnectBoard(), because a closed one would keep none
    // of the pen values.
    ASSERT_EQ(board->OpenUSB_Board(0, 0), 0);

    struct Case
    {
        int laserType;
        float pulse5;   ///< argument 14 of pen 5
        float current5; ///< argument 12 of pen 5
    };
    // Type 1 scales the duty by the 80 % limit, 50 * 0.8 = 40, and sends the current 7 as it is.
    // Types 0 and 3 send the pulse width 50 unchanged and apply the gain to the current, 7 * 2 =
    // 14.
    for (const Case& c : {Case{1, 50.0f * 0.8f, 7.0f}, Case{0, 50.0f, 14.0f}, Case{3, 50.0f, 14.0f}}) {
        SCOPED_TRACE(c.laserType);
        DownloadPenTable(pens, c.laserType, true);
        const BoardDownloads d = board->Downloads();
        // An inch of 25.4 mm divided by 300 dots gives a spacing of about 0.0847. Pen 4 with DPI 0
        // must get the fixed 0.1, neither a division by zero nor the value of the pen before it.
        EXPECT_FLOAT_EQ(d.pens[3].values.dotSpacing, static_cast<float>(25.4 / 300));
        EXPECT_FLOAT_EQ(d.pens[4].values.dotSpacing, 0.1f); // DPI 0 right after DPI 300
        EXPECT_FLOAT_EQ(d.pens[5].values.pulseWidth, c.pulse5);
        EXPECT_FLOAT_EQ(d.pens[5].values.current, c.current5);
        EXPECT_EQ(d.pens[6].bitmapFlag, 1);
        EXPECT_EQ(d.pens[6].mode, 1);
        EXPECT_FLOAT_EQ(d.pens[255].values.markSpeed, 3000.0f); // the pointer speed
        EXPECT_FLOAT_EQ(d.pens[0].values.jumpDelay, static_cast<float>(records[0].m_jumpDelay));
    }
    // The pointer speed is also written back into the pen record, not just sent to the board.
    EXPECT_EQ(records[255].m_markSpeed, 3000.0);
    EXPECT_EQ(CountCalls("SetMarkParameter"), 3 * 256);
}

TEST_F(BoardConnectionTest, MotorLimitWordHasTwoBitsPerAxis)
{
    CAxisdrvSettings motors = Axisdrv::GetSettings();
    motors.axes[1].limitDirection = 1;
    motors.axes[3].limitDirection = 1;
    ASSERT_TRUE(Axisdrv::SetSettings(motors));
    ASSERT_TRUE(theApp.ConnectBoard(nullptr));
    theApp.DownloadMotorParameters();
    const BoardDownloads d = board->Downloads();
    // Axis 0 has the two lowest bits. 0x99 is 10 01 10 01 from axis 3 down to axis 0: the axes
    // with limit direction 1 give 2, the others give 1.
    EXPECT_EQ(d.motorLimitWord, 0x99);
    EXPECT_FLOAT_EQ(d.motors[3][MotorPulsesPerUnit], 1.0f);
    EXPECT_FLOAT_EQ(d.motors[0][MotorPulsesPerUnit], 1000.0f);
    EXPECT_FLOAT_EQ(d.motors[2][MotorSpeedUpTime], 100.0f);
    // A field never spills into its neighbour's bits.
    std::array<CAxisMotor, 4> axes{};
    axes[0].limitDirection = 3;
    // 0x54 is 01 01 01 00, so axes 1 to 3 keep their 1. The mask drops the bits of axis 0, whose
    // own value does not matter here.
    EXPECT_EQ(MotorLimitWord(axes) & ~0x3, 0x54);
}

TEST_F(BoardConnectionTest, NotConnectedSkipsMotorLaserAndTheFinalPenDownload)
{
    VX_LayerManager pens;
    // Without ConnectBoard() the system, correction and pen values are still offered to the board,
    // which does not take them. Motor, laser mode and the final pen download are not even
    // attempted.
    theApp.DownloadSystemParameters();
    theApp.DownloadCorrection();
    theApp.DownloadMotorParameters();
    theApp.DownloadLaserMode(3);
    DownloadPenTable(pens, 3, false);
    EXPECT_EQ(CountCalls("SetSystemParameters"), 1);
    EXPECT_EQ(CountCalls("SetEdgeEnergy"), 1);
    EXPECT_EQ(CountCalls("SetScanAngle"), 1);
    EXPECT_EQ(CountCalls("SetCorrectParameters_0"), 1);
    EXPECT_EQ(CountCalls("SetMarkParameter"), 256);
    EXPECT_EQ(CountCalls("SetStepMotorLimitDirect"), 0);
    EXPECT_EQ(CountCalls("SetLaserMode"), 0);
    EXPECT_EQ(CountCalls("SPI_SimmerCurrent"), 0);
    EXPECT_EQ(CountCalls("DownloadMarkParameters"), 0);
    // The closed board took none of them.
    EXPECT_FALSE(board->Downloads().systemSet);
}

TEST_F(BoardConnectionTest, CorrectionWritesTanCorrectBackAndNeedsItsFile)
{
    ASSERT_TRUE(theApp.ConnectBoard(nullptr));
    theApp.DownloadCorrection();
    // The empty default makes a missing key fail the test, so this proves that the download wrote
    // the values to the file. The angle 30 reaches the board although enScanAngle is 0.
    EXPECT_EQ(
        GetPrivateProfileString("TanCorrect", "enScanAngle", "", QString::fromStdString(GetAppIniFile())),
        "0");
    EXPECT_EQ(GetPrivateProfileString("TanCorrect", "scanAngle", "", QString::fromStdString(GetAppIniFile())),
              "30.000000");
    EXPECT_EQ(board->Downloads().scanAngle, 30.0);
    EXPECT_TRUE(board->Downloads().correction0Set);
    EXPECT_EQ(board->Downloads().correction0[8], 1.0);

    CHostcfgSettings host = Hostcfg::GetSettings();
    // Mode 1 takes its correction from a file and none is set, so the operator gets a message and
    // the second correction is not sent.
    host.correctMode = 1;
    ASSERT_TRUE(Hostcfg::SetSettings(host));
    theApp.DownloadCorrection();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QString("没有应用校正文件！"));
    EXPECT_FALSE(board->Downloads().correction1Set);
}

TEST_F(BoardConnectionTest, DisconnectDuringARunStopsItBeforeTheBoardCloses)
{
    ASSERT_TRUE(theApp.ConnectBoard(nullptr));
    // The run is built by hand in the order the board needs: ready, reading, one line, end of
    // data. The clock then moves on by too little to finish it, so there is a run left to stop.
    ASSERT_TRUE(board->ReadyMark());
    board->StartReadDataThread();
    board->SetOverallMarkCounts(0);
    const double x[] = {0, 10};
    const double y[] = {0, 0};
    board->MarkCommand_Vector(2, x, y);
    board->WriteDataEnd();
    board->AdvanceClock(100);
    g_bMarkFinished = 1; // the worker saw the stop
    theApp.DisconnectBoard();
    EXPECT_EQ(g_bStopRequest.load(), 1);
    EXPECT_EQ(theApp.m_boardConnected, 0);
    EXPECT_EQ(theApp.m_boardSerial, "SN:00000000");
    EXPECT_TRUE(board->Lists().back().stopped);
    const auto calls = board->Calls();
    // Guards the indexes below: size() is unsigned, and subtracting 3 from a smaller count would
    // wrap around.
    ASSERT_GE(calls.size(), 3u);
    // The order matters: the data flow and the mark are stopped while the board is still open,
    // since a closed one takes no more commands.
    EXPECT_EQ(calls[calls.size() - 3].name, "StopCalcData");
    EXPECT_EQ(calls[calls.size() - 2].name, "StopMark");
    EXPECT_EQ(calls.back().name, "CloseUSB_Board");
}

TEST_F(BoardConnectionTest, UnplugDuringARunLeavesNothingToStop)
{
    ASSERT_TRUE(theApp.ConnectBoard(nullptr));
    ASSERT_TRUE(board->ReadyMark());
    board->StartReadDataThread();
    board->SetOverallMarkCounts(0);
    const double x[] = {0, 10};
    const double y[] = {0, 0};
    board->MarkCommand_Vector(2, x, y);
    board->WriteDataEnd();
    board->AdvanceClock(100);
    board->Unplug();
    theApp.DisconnectBoard(); // what the removal event leads to
    EXPECT_EQ(theApp.m_boardConnected, 0);
    EXPECT_EQ(theApp.m_boardMessage, QString("没有板卡不能打标"));
    // The close is still called although the board is gone, and connecting again afterwards
    // depends on a properly ended connection.
    EXPECT_EQ(board->Calls().back().name, "CloseUSB_Board");
    // Plugged back: connecting again works.
    board->Plug();
    EXPECT_TRUE(theApp.ConnectBoard(nullptr));
    // The return value alone would prove nothing, as ConnectBoard() also returns true when no
    // board is present.
    EXPECT_EQ(theApp.m_boardConnected, 1);
}
