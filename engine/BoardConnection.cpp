/*
 * Opens and closes the board and sends it the settings, keeping the connected flag, the serial and
 * the message for the view in step with it. ConnectBoard opens the board, reads the serial and
 * loads the firmware but sends no settings; that is a later call to DownloadBoardSettings, which
 * runs the single downloads in turn. DisconnectBoard first stops what is running, then closes.
 * Each download reads its values afresh from the settings libraries, so it can be repeated by
 * itself after a change. Both the user interface and the progress notice may be absent.
 */
#include "BoardConnection.h"

#include "BoardDownloads.h"
#include "EngineLog.h"
#include <IniProfile.h>

#include <AppDirectory.h>
#include <Axisdrv.h>
#include <Beamset.h>
#include <BoardApi.h>
#include <Hostcfg.h>
#include <Lenscal.h>
#include <LogFile.h>
#include <Stagefit.h>

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <thread>

// The run state the disconnection waits on (MarkEngine.cpp).
extern std::atomic<int> g_bStopRequest;
extern std::atomic<int> g_bMarkFinished;

namespace {
// Has the same three-character prefix as a real serial, which DisconnectBoard relies on when it
// cuts the prefix off for the log.
const QString kNoSerial = QStringLiteral("SN:00000000");
/// How long a disconnection waits for a running worker to see the stop.
constexpr auto kWorkerStopWait = std::chrono::seconds(2);

/// The serial as the board gives it: at most ten printable characters.
QString SerialText(const char* buffer, int size)
{
    // Reading ends at a zero byte or after size bytes, so the buffer needs no terminator.
    // Unprintable bytes are dropped, not replaced: 'A', 0x01, 'B', 0 gives "AB".
    QString serial;
    for (int i = 0; i < size && buffer[i] != '\0'; ++i)
        if (buffer[i] >= 0x20 && buffer[i] <= 0x7E)
            serial += QLatin1Char(buffer[i]);
    return serial;
}
} // namespace

void BoardConnection::Notice(BoardProgress* notice, BoardText text) const
{
    if (notice)
        notice->SetMessage(Text(text));
}

void BoardConnection::ShowSerial()
{
    if (m_ui)
        m_ui->ShowSerial(m_boardSerial);
}

// The result does not tell whether a board was found; IsConnected() does.
bool BoardConnection::ConnectBoard(BoardProgress* notice)
{
    Notice(notice, BoardText::OpeningBoard);
    // Reset before the open, so that a failed open or an unreadable serial shows the placeholder
    // and not the serial of the board before.
    m_boardSerial = kNoSerial;
    ShowSerial();

    // A negative result counts as no board. The message for the view is set in any case; the log
    // line and the notice need a caller that passed one.
    if (Board::OpenUSB_Board(0, 0) < 0) {
        m_boardConnected = 0;
        m_boardMessage = Text(BoardText::NoBoard);
        if (notice) {
            if (EngineLogKindOn(1))
                g_LogFile.Write("%s", m_boardMessage.toUtf8().constData());
            notice->SetMessage(m_boardMessage);
        }
        return true;
    }

    char buffer[10] = {};
    // All ten bytes may be serial characters. The count is capped at the buffer size below, so a
    // larger returned value cannot lead SerialText past the end.
    const int read = Board::ReadUSB_BoardSN(buffer, static_cast<int>(sizeof buffer));
    const QString serial =
        read > 0 ? SerialText(buffer, std::min(read, static_cast<int>(sizeof buffer))) : QString();
    if (!serial.isEmpty()) {
        m_boardSerial = QStringLiteral("SN:") + serial;
        ShowSerial();
    }

    Notice(notice, BoardText::LoadingDriver);
    // Set before the firmware load, and a failed load does not clear it: the board is open by now,
    // and DisconnectBoard closes it only while this flag is set.
    m_boardConnected = 1;
    // The firmware is found by its folder; the process's current folder is never changed.
    if (!Board::LoadFPGA_FirmwareProgram(GetAppDirectory())) {
        const QString text = Text(BoardText::FpgaLoadFailed);
        if (notice) {
            m_boardMessage = text;
            notice->SetMessage(text);
        }
        if (EngineLogKindOn(1))
            g_LogFile.Write("%s", text.toUtf8().constData());
    } else if (EngineLogKindOn(1)) {
        g_LogFile.Write("Connect Dorn-USB.SN:%s", serial.toUtf8().constData());
    }
    return true;
}

void BoardConnection::DisconnectBoard()
{
    // A second call finds the flag at 0 and merely sets the message again.
    if (m_boardConnected) {
        if (EngineLogKindOn(1))
            g_LogFile.Write("Disconnect Dorn-USB. SN:%s.", m_boardSerial.mid(3).toUtf8().constData());
        // A stop value that is already there is kept. The request stays set when this method
        // returns.
        if (!g_bStopRequest)
            g_bStopRequest = 1;
        // A worker (run or contour preview) gets its stop and a bounded wait for its end, so
        // that none of its board calls comes after the close. It never needs this thread to
        // leave, so nothing else runs meanwhile: a queued end of the run (and any preview it
        // would restart) comes after the close and finds the board gone.
        const bool listOpen = !Board::IsMarkEnd();
        if (listOpen || !g_bMarkFinished)
            Board::StopCalcData();
        // The steady clock is not moved by changes of the system time, so the wait stays bounded.
        // It blocks the calling thread, but a finished worker ends it at the next poll, about a
        // millisecond later.
        const auto deadline = std::chrono::steady_clock::now() + kWorkerStopWait;
        while (!g_bMarkFinished && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // A list that no worker closed (a frame preview, a worker that did not end in time).
        if (!Board::IsMarkEnd())
            Board::StopMark();
        // The flag is cleared and the user interface told before the close, so that whoever asks
        // IsConnected() from then on gets false while the board is still being shut.
        m_boardConnected = 0;
        if (m_ui)
            m_ui->OnDisconnected();
        Board::CloseUSB_Board();
        m_boardSerial = kNoSerial;
        ShowSerial();
    }
    m_boardMessage = Text(BoardText::NoBoard);
}

void BoardConnection::DownloadBoardSettings(BoardProgress* notice, int what, VX_LayerManager* pens)
{
    // These steps do not all need an open board: the system parameters and the correction are sent
    // regardless, the motor and laser mode downloads return without one, and the pen table skips
    // its final transfer.
    if (what) {
        Notice(notice, BoardText::LoadingSystemParameters);
        DownloadSystemParameters();
        Notice(notice, BoardText::LoadingCorrection);
        DownloadCorrection();
        Notice(notice, BoardText::LoadingMotorParameters);
        DownloadMotorParameters();
        Notice(notice, BoardText::LoadingMarkParameters);
        // Read once, so that the laser mode and the pen values are worked out for the same type.
        const int laserType = Beamset::GetLaserType();
        DownloadLaserMode(laserType);
        DownloadPenParameters(laserType, pens);
    }
    // Runs for either value of what, so at start-up too, provided the board is open and the table
    // module enabled.
    if (m_boardConnected && Stagefit::IsTableModuleEnable()) {
        Notice(notice, BoardText::ResetTable);
        Stagefit::ResetTableModulePos(-1);
    }
}

void BoardConnection::DownloadSystemParameters()
{
    // These starting values go to the board wherever the reader leaves them unchanged.
    double fieldX = 110.0, fieldY = 110.0;
    int flag1 = 0, flag2 = 0, flag3 = 0;
    Lenscal::ReadSystemPara(&fieldX, &fieldY, &flag1, &flag2, &flag3);
    Board::SetSystemParameters(fieldX, fieldY, 0.03, 0.2, flag1 != 0, flag2 != 0, flag3 != 0, 0);
    int enable = 0;
    double value = 100.0;
    Hostcfg::GetOptimizationCutting(&enable, &value);
    // The setting is scaled by a hundredth: 100 is sent as 1.0.
    Board::SetEdgeEnergy(enable, value * 0.01);
}

void BoardConnection::DownloadMotorParameters()
{
    if (!m_boardConnected)
        return;
    // All four axes are read before the first board call, because the limit word packs the
    // directions of all of them.
    std::array<CAxisMotor, 4> axes{};
    for (int axis = 0; axis < 4; ++axis)
        Axisdrv::GetMotorParameters(axis, &axes[static_cast<std::size_t>(axis)]);
    Board::SetStepMotorLimitDirect(MotorLimitWord(axes));
    for (int axis = 0; axis < 4; ++axis)
        Board::SetStepMotorParameters(axis, MotorBoardValues(axis, axes[static_cast<std::size_t>(axis)]));
}

void BoardConnection::DownloadCorrection()
{
    const QString ini = QString::fromStdString(GetAppIniFile());
    const QString section = QStringLiteral("TanCorrect");
    const int enScanAngle = GetIniIntWriteBack(section, QStringLiteral("enScanAngle"), 0, ini);
    const double scanAngle = GetIniDoubleWriteBack(section, QStringLiteral("scanAngle"), 30.0, ini);
    // Sent ahead of the mode test, so the scan angle reaches the board in either correction mode,
    // and even when the correction file turns out to be missing.
    Board::SetScanAngle(enScanAngle, scanAngle);

    // Mode 0 describes the correction by nine numbers; any other mode uses three factors and a
    // file.
    if (Hostcfg::GetCorrectMode() == 0) {
        std::array<double, 9> values{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0};
        Lenscal::ReadCorrectPara_0(values.data());
        Board::SetCorrectParameters_0(values);
        return;
    }
    double factor1 = 1.0, factor2 = 1.0, factor3 = 1.0;
    QString file;
    Lenscal::ReadCorrectPara_1(0, &factor1, &factor2, &factor3, &file);
    // An empty name or one that is no regular file ends the download with a message, and the three
    // factors are not sent either.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        if (m_ui)
            m_ui->ShowMessage(BoardText::NoCorrectionFile);
        return;
    }
    Board::SetCorrectParameters_1(factor1, factor2, factor3, file.toStdString());
}

void BoardConnection::DownloadLaserMode(int laserType)
{
    if (!m_boardConnected)
        return;
    int enable = 0;
    double value1 = 1.0, value2 = 1.0;
    Beamset::GetPreionization(&enable, &value1, &value2);
    Board::SetLaserMode(laserType, enable, static_cast<float>(value1), static_cast<float>(value2));
    // Types 3 and 2 have settings of their own that follow the common mode; other types send
    // nothing more.
    if (laserType == 3) {
        int mode = 0, waveform = 0;
        double simmer = 0.5;
        Beamset::GetSPIProperty(&mode, &waveform, &simmer);
        Board::SPI_SimmerCurrent(simmer);
        Board::SPI_ModeSelect(mode);
        Board::SPI_WaveForm(waveform);
    } else if (laserType == 2) {
        Board::SetDelayPA_MO(static_cast<float>(Beamset::GetPA_MO_Delay()));
    }
}

void BoardConnection::DownloadPenParameters(int laserType, VX_LayerManager* pens)
{
    if (!pens)
        return;
    DownloadPenTable(*pens, laserType, m_boardConnected != 0);
}
