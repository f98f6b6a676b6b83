#pragma once
// The marking board interface: every call the system makes of the USB marking controller.
//
// Lengths in mm, speeds in mm/s, delays and pulse widths in µs, DelayCommand in µs.
// Results: a bool is false and an int negative when the call failed (no board, board closed,
// bad argument). After CloseUSB_Board or a removal every call fails safely and IsMarkEnd is true.
//
// Threads: every call may be made from any thread (user interface, workers, listen thread);
// the board serialises them. Device events are delivered on the thread that caused them,
// never while the board holds its lock, so a handler may call the board (or queue to the UI).
//
// Lists: ReadyMark or ReadyPreview opens a list; list commands queue; WriteDataEnd closes it
// and, once StartReadDataThread has been called, the board executes it, repeating it
// SetOverallMarkCounts times (0 = until stopped). StopCalcData discards what comes after it
// until the next list opens; StopMark and StopPreview end the running list at once, laser off.
// Goto_XY outside a list moves the scanner at once (parking for laser-on).

#include "BoardTypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class CMarkBoard
{
public:
    virtual ~CMarkBoard() = default;

    // --- connection ---
    /// 0 when opened, negative without a board.
    virtual int OpenUSB_Board(int device, int reserved) = 0;
    virtual void CloseUSB_Board() = 0;
    /// Writes at most size characters of the serial (printable, no terminator when it fills the
    /// buffer); returns the number written, 0 when it could not be read.
    virtual int ReadUSB_BoardSN(char* buffer, int size) = 0;
    /// Loads the firmware from the program folder given; never changes the current folder.
    virtual bool LoadFPGA_FirmwareProgram(const std::string& programFolder) = 0;
    /// Zero-terminated version text.
    virtual bool GetFPGA_FirmwareVersion(char* buffer, int size) = 0;

    // --- downloads ---
    virtual bool SetSystemParameters(double fieldX, double fieldY, double value1, double value2, bool flag1,
                                     bool flag2, bool flag3, int reserved) = 0;
    virtual bool SetEdgeEnergy(int enable, double value) = 0;
    virtual bool SetScanAngle(int enable, double angle) = 0;
    virtual bool SetCorrectParameters_0(const std::array<double, 9>& values) = 0;
    virtual bool SetCorrectParameters_1(double factor1, double factor2, double factor3,
                                        const std::string& correctionFile) = 0;
    virtual bool SetStepMotorLimitDirect(int limitWord) = 0;
    /// axis 0 X, 1 Y, 2 Z, 3 R; values as BoardMotorValue names them.
    virtual bool SetStepMotorParameters(int axis, const std::array<float, MotorValueCount>& values) = 0;
    virtual bool SetLaserMode(int laserType, int enable, float value1, float value2) = 0;
    virtual bool SPI_SimmerCurrent(double current) = 0;
    virtual bool SPI_ModeSelect(int mode) = 0;
    virtual bool SPI_WaveForm(int waveform) = 0;
    virtual bool SetDelayPA_MO(float delay) = 0;
    /// Stored as pending; takes effect with DownloadMarkParameters.
    virtual bool SetMarkParameter(int pen, int mode, int bitmapFlag, const BoardPenParameters& values) = 0;
    virtual bool DownloadMarkParameters() = 0;
    /// Pen a list starts with.
    virtual bool SetFirstMarkParameter(int pen) = 0;
    virtual bool Set3DZParameters(const double* offsets, int count, double height) = 0;
    virtual bool Set3DXYRatio(double xRatio, double yRatio) = 0;

    // --- run control ---
    virtual bool ReadyMark() = 0;
    virtual bool ReadyPreview() = 0;
    virtual bool StartReadDataThread() = 0;
    virtual bool SetOverallMarkCounts(int count) = 0;
    /// Zeroes the finished-repetition counter of GetMarkCounts.
    virtual bool ZeroCounter() = 0;
    virtual bool AdjustEnergy(int enable, double value1, double value2) = 0;
    virtual bool WriteDataEnd() = 0;
    /// Bytes of list data produced since the list opened.
    virtual std::uint64_t GetProducedData() = 0;
    virtual bool IsMarkEnd() = 0;
    /// first: finished repetitions modulo 256; second: the next 8 bits of that count.
    virtual bool GetMarkCounts(std::uint8_t* first, std::uint8_t* second) = 0;
    /// ms the current (or last) list has been executing.
    virtual unsigned GetMarkTime() = 0;
    virtual bool StopCalcData() = 0;
    virtual bool StopMark() = 0;
    virtual bool StopPreview() = 0;

    // --- list commands (0 = queued, negative = refused) ---
    virtual int Goto_XY(double x, double y) = 0;
    virtual int JumpCommand(double x, double y) = 0;
    virtual int MarkCommand_Vector(int count, const double* x, const double* y) = 0;
    /// mode 1: time is the dot time in microseconds; mode 0: time counts laser pulses at the pen's frequency.
    virtual int MarkCommand_Point(double x, double y, int mode, int time) = 0;
    /// power 0..255 per dot.
    virtual int MarkCommand_Bitmap(int count, const double* x, const double* y, const int* power) = 0;
    virtual int ChangePensCommand(std::uint8_t pen) = 0;
    virtual int EndCommand() = 0;
    virtual int DelayCommand(int microseconds) = 0;
    /// Waits until every input of the mask is on.
    virtual int InputCommand(int mask) = 0;
    /// mode 0: the outputs take the levels of the mask; mode 1: the mask's outputs pulse on for
    /// pulseMicroseconds.
    virtual int OutputCommand(int mask, int mode, int reserved, int pulseMicroseconds) = 0;
    virtual int RotateStepMotorCommand_R(float degrees) = 0;
    /// Relative table move from (x0, y0) to (x1, y1).
    virtual int MoveStepMotorCommand_XY(double x0, double y0, double x1, double y1) = 0;
    /// Relative Z move from z0 to z1.
    virtual int MoveStepMotorCommand_Z(double z0, double z1) = 0;

    // --- inputs and outputs ---
    /// laser 2 = ready; scanner 0 = ready. False when the status could not be read.
    virtual bool GetLaserAndScannerStatus(int* laser, int* scanner) = 0;
    /// Bits 0-3 are OUT1-OUT4.
    virtual bool GetOutputPortState(std::uint8_t* state) = 0;
    virtual bool Write_IO_Port(std::uint8_t value) = 0;
    /// One locked read-modify-write: new = ((old & keep) | set) & ~clear. Returns the new byte,
    /// negative on failure. Threads that change different bits never lose each other's changes.
    virtual int UpdateOutputPortBits(std::uint8_t keep, std::uint8_t set, std::uint8_t clear) = 0;
    /// start/stop = 0 while the latched signal is present, 1 otherwise. False when not read.
    virtual bool GetExternalStartStopSignal(int* start, int* stop) = 0;
    virtual bool ResetStartStopSignal() = 0;

    // --- stepper motors (axes 0 X, 1 Y, 2 Z, 3 R) ---
    /// Speed in mm/s; 0 or below uses the axis's home speed.
    virtual bool ReturnHome_X(int speed) = 0;
    virtual bool ReturnHome_Y(int speed) = 0;
    virtual bool ReturnHome_Z(int speed) = 0;
    virtual bool StopStepMotor_X() = 0;
    virtual bool StopStepMotor_Y() = 0;
    virtual bool StopStepMotor_Z() = 0;
    virtual bool GetStepMotorHomeStatus(std::uint8_t* x, std::uint8_t* y, std::uint8_t* z,
                                        std::uint8_t* r) = 0;
    virtual bool GetStepMotorLimitStatus(std::uint8_t* x, std::uint8_t* y, std::uint8_t* z,
                                         std::uint8_t* r) = 0;
    /// Non-zero while the axis moves.
    virtual bool GetStepMotorStatus(std::uint8_t* x, std::uint8_t* y, std::uint8_t* z, std::uint8_t* r) = 0;
    virtual bool GetStepMotorPosition(int axis, float* position) = 0;
    /// Immediate Z move by distance (mm); speeds in pulses/s, speed-up time in ms.
    virtual bool StartStepMotor_Z(float distance, int speed, int startSpeed, int speedUpTime) = 0;
    virtual bool StepMotorZeroCounter(int axis) = 0;
    virtual bool LaserSignalOn() = 0;
    virtual bool LaserSignalOff() = 0;

    // --- device events ---
    using DeviceHandler = std::function<void(BoardDeviceEvent)>;
    /// Returns an id for UnsubscribeDeviceEvents.
    virtual int SubscribeDeviceEvents(DeviceHandler handler) = 0;
    virtual void UnsubscribeDeviceEvents(int id) = 0;
};
