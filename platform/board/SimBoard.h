#pragma once
// The simulated USB marking board: the default board of the program and the board of the tests.
//
// It keeps what was downloaded, executes lists on its own executor thread on a clock (timing
// from the downloaded pens and axes), latches external start and stop, drives the output byte,
// moves stepper axes between home and limit, and records everything: every call, every list
// with its executed commands, the output history. Tests read the record in memory; people and
// scripts read the record file and the picture (SvgFile) and steer the board through the
// control file "SimBoard.ctl" in the program folder (see the README).
//
// Timing of one command on the board clock (pen values as downloaded):
//   jump   distance / jump speed + jump delay
//   vector jump to its first point when the scanner is elsewhere, then length / mark speed
//          + laser-on delay + laser-off delay + corner delay per inner vertex
//   point  jump, then its dot time (mode 1: ms; mode 0: laser pulses at the pen's frequency)
//   bitmap jump, then length / mark speed + one laser pulse per powered dot
//   delay  its value; input: until its inputs are on; output: 0, or the pulse width
//   axes   distance / axis speed (the slower axis of an XY move)
//
// The call record leaves out the polls that workers and the listen thread make every few ms
// (IsMarkEnd, GetMarkCounts, GetMarkTime, GetExternalStartStopSignal while no signal is latched);
// it keeps the last 200,000 calls and the last 200 lists.
//
// Threads: every public call is thread-safe. Device handlers run on the thread that plugged or
// unplugged (a test thread or the control-file watcher), outside the board's lock.

#include "FileWrite.h"
#include "MarkBoard.h"
#include "SimClock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CSimBoard final : public CMarkBoard
{
public:
    /// The [SimBoard] settings of "SimBoard.ini".
    struct Settings
    {
        bool present = true;
        std::string serial = "SIM0000001";
        std::string firmware = "SIM 1.0";
        double timeScale = 1.0;    ///< 1 = real time, 0 = as fast as possible
        std::string recordFile;    ///< empty = none; relative paths are in the program folder
        std::string svgFile;       ///< empty = none
        std::string programFolder; ///< where "SimBoard.ctl" is watched; empty = no watching
        bool virtualClock = false; ///< tests: time moves only by AdvanceClock
    };

    /// Reads "SimBoard.ini" of the folder, writing missing keys back with their defaults.
    static Settings LoadSettings(const std::string& programFolder);
    /// At most ten printable characters; anything else falls back to the default.
    static std::string SanitizeSerial(const std::string& serial);

    explicit CSimBoard(Settings settings);
    ~CSimBoard() override;
    CSimBoard(const CSimBoard&) = delete;
    CSimBoard& operator=(const CSimBoard&) = delete;

    // --- CMarkBoard ---
    int OpenUSB_Board(int device, int reserved) override;
    void CloseUSB_Board() override;
    int ReadUSB_BoardSN(char* buffer, int size) override;
    bool LoadFPGA_FirmwareProgram(const std::string& programFolder) override;
    bool GetFPGA_FirmwareVersion(char* buffer, int size) override;

    bool SetSystemParameters(double fieldX, double fieldY, double value1, double value2, bool flag1,
                             bool flag2, bool flag3, int reserved) override;
    bool SetEdgeEnergy(int enable, double value) override;
    bool SetScanAngle(int enable, double angle) override;
    bool SetCorrectParameters_0(const std::array<double, 9>& values) override;
    bool SetCorrectParameters_1(double factor1, double factor2, double factor3,
                                const std::string& correctionFile) override;
    bool SetStepMotorLimitDirect(int limitWord) override;
    bool SetStepMotorParameters(int axis, const std::array<float, MotorValueCount>& values) override;
    bool SetLaserMode(int laserType, int enable, float value1, float value2) override;
    bool SPI_SimmerCurrent(double current) override;
    bool SPI_ModeSelect(int mode) override;
    bool SPI_WaveForm(int waveform) override;
    bool SetDelayPA_MO(float delay) override;
    bool SetMarkParameter(int pen, int mode, int bitmapFlag, const BoardPenParameters& values) override;
    bool DownloadMarkParameters() override;
    bool SetFirstMarkParameter(int pen) override;
    bool Set3DZParameters(const double* offsets, int count, double height) override;
    bool Set3DXYRatio(double xRatio, double yRatio) override;

    bool ReadyMark() override;
    bool ReadyPreview() override;
    bool StartReadDataThread() override;
    bool SetOverallMarkCounts(int count) override;
    bool ZeroCounter() override;
    bool AdjustEnergy(int enable, double value1, double value2) override;
    bool WriteDataEnd() override;
    std::uint64_t GetProducedData() override;
    bool IsMarkEnd() override;
    bool GetMarkCounts(std::uint8_t* first, std::uint8_t* second) override;
    unsigned GetMarkTime() override;
    bool StopCalcData() override;
    bool StopMark() override;
    bool StopPreview() override;

    int Goto_XY(double x, double y) override;
    int JumpCommand(double x, double y) override;
    int MarkCommand_Vector(int count, const double* x, const double* y) override;
    int MarkCommand_Point(double x, double y, int mode, int time) override;
    int MarkCommand_Bitmap(int count, const double* x, const double* y, const int* power) override;
    int ChangePensCommand(std::uint8_t pen) override;
    int EndCommand() override;
    int DelayCommand(int microseconds) override;
    int InputCommand(int mask) override;
    int OutputCommand(int mask, int mode, int reserved, int pulseMicroseconds) override;
    int RotateStepMotorCommand_R(float degrees) override;
    int MoveStepMotorCommand_XY(double x0, double y0, double x1, double y1) override;
    int MoveStepMotorCommand_Z(double z0, double z1) override;

    bool GetLaserAndScannerStatus(int* laser, int* scanner) override;
    bool GetOutputPortState(std::uint8_t* state) override;
    bool Write_IO_Port(std::uint8_t value) override;
    int UpdateOutputPortBits(std::uint8_t keep, std::uint8_t set, std::uint8_t clear) override;
    bool GetExternalStartStopSignal(int* start, int* stop) override;
    bool ResetStartStopSignal() override;

    bool ReturnHome_X(int speed) override;
    bool ReturnHome_Y(int speed) override;
    bool ReturnHome_Z(int speed) override;
    bool StopStepMotor_X() override;
    bool StopStepMotor_Y() override;
    bool StopStepMotor_Z() override;
    bool GetStepMotorHomeStatus(std::uint8_t* x, std::uint8_t* y, std::uint8_t* z, std::uint8_t* r) override;
    bool GetStepMotorLimitStatus(std::uint8_t* x, std::uint8_t* y, std::uint8_t* z, std::uint8_t* r) override;
    bool GetStepMotorStatus(std::uint8_t* x, std::uint8_t* y, std::uint8_t* z, std::uint8_t* r) override;
    bool GetStepMotorPosition(int axis, float* position) override;
    bool StartStepMotor_Z(float distance, int speed, int startSpeed, int speedUpTime) override;
    bool StepMotorZeroCounter(int axis) override;
    bool LaserSignalOn() override;
    bool LaserSignalOff() override;

    int SubscribeDeviceEvents(DeviceHandler handler) override;
    void UnsubscribeDeviceEvents(int id) override;

    // --- the outside world: tests, the control file ---
    void Plug();
    void Unplug();
    void SetFirmwareLoadFails(bool fails);
    void PressStart(); ///< latched until ResetStartStopSignal
    void PressStop();
    /// Input 1..8 (IN1-IN8).
    void SetInput(int input, bool on);
    void SetLaserFault(bool fault);
    void SetScannerFault(bool fault);
    void SetStatusUnreadable(bool unreadable);
    /// Carries out one line of "SimBoard.ctl"; false for a line it does not know.
    bool ExecuteControlLine(const std::string& line);
    /// Virtual clock: moves board time on and executes what falls due. Other clocks: nothing.
    void AdvanceClock(double milliseconds);
    /// Told (file, reason) when the record file cannot be written: once when it could not be
    /// opened (at once, when set), and once per failure until an append succeeds again. Called
    /// with the board's lock held, on whichever thread wrote: it may only pass the news on.
    using RecordFailureHandler = std::function<void(const std::string& file, const std::string& reason)>;
    void SetRecordFailureHandler(RecordFailureHandler handler);

    // --- what the board recorded ---
    std::int64_t NowNs() const;
    std::vector<BoardCallRecord> Calls() const;
    std::vector<BoardListRecord> Lists() const;
    /// Forgets the lists and calls recorded so far (long runs check them in portions).
    void ClearRecords();
    std::vector<BoardOutputChange> OutputHistory() const;
    BoardDownloads Downloads() const;
    std::uint8_t Outputs() const;
    bool IsPresent() const;
    bool IsOpen() const;
    bool IsLaserSignalOn() const;
    bool IsFirmwareLoaded() const;
    /// Where the scanner points.
    void ScannerPosition(double& x, double& y) const;
    /// Position of the axis from home (not the zeroable counter).
    double AxisPosition(int axis) const;

private:
    struct Command
    {
        BoardCommandKind kind = BoardCommandKind::Jump;
        std::vector<double> x, y;
        std::vector<int> power;
        int value = 0;
        int mode = 0;
        double amount[2] = {0.0, 0.0};
    };

    struct ListState
    {
        bool open = false; ///< a list exists (from Ready until its end)
        bool preview = false;
        bool dataEnd = false; ///< WriteDataEnd came
        bool running = false; ///< executing
        bool discard = false; ///< StopCalcData: later commands are dropped
        bool holding = false; ///< an endless list whose repetition takes no time: nothing more to do
        std::vector<Command> commands;
        std::size_t cursor = 0;
        int repetition = 1;
        std::int64_t commandStart = 0;
        std::int64_t commandEnd = 0;
        bool begun = false;
        bool endKnown = false;
        std::int64_t repetitionStart = 0;
        std::int64_t startNs = -1;
        std::int64_t endNs = -1;
        int pen = 0;
        bool threadStarted = false;                            ///< StartReadDataThread came for this list
        std::chrono::steady_clock::time_point throttleUntil{}; ///< instant clock, endless lists
        std::uint64_t produced = 0;
        unsigned counter = 0; ///< finished repetitions since ZeroCounter
    };

    struct Axis
    {
        double from = 0.0; ///< position when the current motion began
        double to = 0.0;
        double speed = 1.0;     ///< mm/s (deg/s)
        std::int64_t since = 0; ///< board time the motion began
        double counterOffset = 0.0;
    };

    using Lock = std::unique_lock<std::mutex>;

    // Lock held by the caller for every helper below.
    bool Usable() const { return m_present && m_open; }
    void RecordCall(const char* name, std::string args, std::string result);
    bool Fail(const char* name, std::string args, const char* why);
    int RefuseCommand(const char* name, std::string args, const char* why);
    int QueueCommand(const char* name, std::string args, Command command, std::size_t points);
    bool CheckPoint(double x, double y) const;
    bool OpenList(bool preview, const char* name);
    void EndList(bool stopped, std::int64_t at);
    bool StopList(const char* name); ///< takes the lock
    void StartIfReady();
    /// What the executor waits for after a Pump.
    struct PumpResult
    {
        enum class Wait
        {
            Nothing,
            Time,
            Input,
            RealTime,
            Yield
        } wait = Wait::Nothing;
        std::int64_t until = 0;
        std::chrono::steady_clock::time_point realUntil{};
    };
    PumpResult Pump(std::int64_t now);
    void BeginCommand(const Command& command);
    void CompleteCommand(const Command& command);
    std::int64_t CommandDuration(const Command& command) const;
    std::int64_t JumpDuration(double x, double y) const;
    const BoardPenParameters& PenValues() const;
    void SetOutputsLocked(std::uint8_t value, std::int64_t at);
    double AxisAt(int axis, std::int64_t now) const;
    void MoveAxis(int axis, double target, double speed, std::int64_t now);
    bool AxisFlags(std::uint8_t* x, std::uint8_t* y, std::uint8_t* z, std::uint8_t* r, int which);
    bool Home(int axis, int speed, const char* name);
    bool StopAxis(int axis, const char* name);
    void ResetBoardState();
    std::int64_t Now() const { return m_clock.Now(); }
    void Notify();

    // Record file and picture.
    void WriteLine(const std::string& line);
    /// A line of a command outside lists, flushed at once: nothing else follows it soon.
    void WriteLineNow(const std::string& line);
    /// Appends the record lines written so far; a failure is logged once, until one succeeds.
    void FlushRecord();
    void WriteCommandLine(const Command& command);
    void WriteSvg(const BoardListRecord& list) const;
    BoardListRecord& CurrentListRecord();

    // Threads.
    void ExecutorLoop();
    /// Lines already in the control file when the board starts belong to earlier runs.
    std::uintmax_t ControlFileSize() const;
    void WatchControlFile(std::uintmax_t offset);
    void RaiseEvent(BoardDeviceEvent event);

    static std::string Num(double value);
    /// Num(value) appended, without a string of its own.
    static void AppendNum(std::string& out, double value);
    std::string ResolvePath(const std::string& path) const;

    Settings m_settings;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    CSimClock m_clock;

    bool m_present = true;
    bool m_open = false;
    bool m_firmwareLoaded = false;
    bool m_firmwareFails = false;
    bool m_laserOn = false;
    bool m_startLatched = false;
    bool m_stopLatched = false;
    bool m_laserFault = false;
    bool m_scannerFault = false;
    bool m_statusUnreadable = false;
    std::uint8_t m_inputs = 0;
    std::uint8_t m_outputs = 0;
    double m_scanX = 0.0;
    double m_scanY = 0.0;
    BoardDownloads m_downloads;
    ListState m_list;
    std::array<Axis, 4> m_axes{};

    std::deque<BoardCallRecord> m_calls;
    std::deque<BoardListRecord> m_lists;
    std::deque<BoardOutputChange> m_outputHistory;
    CAppendFile m_recordFile;
    std::string m_recordPending; ///< record lines not yet appended to the file
    bool m_recordFailed = false; ///< the last append failed (and was logged)
    RecordFailureHandler m_recordFailureHandler;

    std::mutex m_handlersMutex;
    std::map<int, DeviceHandler> m_handlers;
    int m_nextHandler = 1;

    bool m_quit = false; ///< guarded by m_mutex
    std::thread m_executor;
    std::thread m_watcher;
    std::mutex m_watchMutex;
    std::condition_variable m_watchCv;
    bool m_watchQuit = false; ///< guarded by m_watchMutex
    unsigned m_lastMarkTimeMs = 0;
    unsigned m_lastCounter = 0; ///< finished repetitions of the last list, after its end
};
