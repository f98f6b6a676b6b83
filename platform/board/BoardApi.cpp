/*
 * Keeps one shared pointer to the current board and forwards the free functions of the namespace
 * to it. A forwarding function takes its own copy of the pointer through GetMarkBoard, then calls
 * the method of the same name with the arguments unchanged and returns its result. The lock covers
 * only the pointer copy, not the board call. With no board installed, the functions returning int
 * give -1 and those returning bool give false, except IsMarkEnd; the two unsigned results are 0.
 */
#include "BoardApi.h"

#include "SimBoard.h"

#include <mutex>

namespace Board {
namespace {
// Guards g_board alone. Board methods run after it is released, so a long call doesn't hold up
// other threads, and two threads can be inside the same board at once; ordering between them is
// not provided here.
std::mutex g_boardMutex;
// Null until the first SetMarkBoard. Read and write it only under g_boardMutex, since copying a
// shared_ptr while another thread assigns it is a data race.
std::shared_ptr<CMarkBoard> g_board;
} // namespace

// Passing null removes the board, after which the calls take their fallback results. Calls that
// already copied the old pointer finish on the old board.
void SetMarkBoard(std::shared_ptr<CMarkBoard> board)
{
    std::lock_guard<std::mutex> lock(g_boardMutex);
    // If this drops the last reference to the previous board, its destructor runs here with the
    // lock held. That destructor must therefore not call back into this namespace, as std::mutex
    // is not recursive.
    g_board = std::move(board);
}

std::shared_ptr<CMarkBoard> GetMarkBoard()
{
    std::lock_guard<std::mutex> lock(g_boardMutex);
    // The returned copy is made before the lock is released, and it adds a reference that keeps
    // the board alive for the caller even if another thread installs a different one.
    return g_board;
}

std::shared_ptr<CMarkBoard> InstallSimBoard(const std::string& programFolder)
{
    // Settings are read and the board is built before the lock is taken, so if either throws, the
    // board installed earlier stays in place.
    auto board = std::make_shared<CSimBoard>(CSimBoard::LoadSettings(programFolder));
    SetMarkBoard(board);
    // Returns the board made here instead of asking GetMarkBoard, so the caller gets this one even
    // if another thread has installed its own in between.
    return board;
}

int OpenUSB_Board(int device, int reserved)
{
    auto board = GetMarkBoard();
    return board ? board->OpenUSB_Board(device, reserved) : -1;
}

void CloseUSB_Board()
{
    if (auto board = GetMarkBoard())
        board->CloseUSB_Board();
}

// Without a board `buffer` is left as it was, with no terminator written, so read it only after
// checking the result.
int ReadUSB_BoardSN(char* buffer, int size)
{
    auto board = GetMarkBoard();
    return board ? board->ReadUSB_BoardSN(buffer, size) : -1;
}

bool LoadFPGA_FirmwareProgram(const std::string& programFolder)
{
    auto board = GetMarkBoard();
    return board ? board->LoadFPGA_FirmwareProgram(programFolder) : false;
}

bool GetFPGA_FirmwareVersion(char* buffer, int size)
{
    auto board = GetMarkBoard();
    return board ? board->GetFPGA_FirmwareVersion(buffer, size) : false;
}

bool SetSystemParameters(double fieldX, double fieldY, double value1, double value2, bool flag1, bool flag2,
                         bool flag3, int reserved)
{
    auto board = GetMarkBoard();
    return board ? board->SetSystemParameters(fieldX, fieldY, value1, value2, flag1, flag2, flag3, reserved)
                 : false;
}

bool SetEdgeEnergy(int enable, double value)
{
    auto board = GetMarkBoard();
    return board ? board->SetEdgeEnergy(enable, value) : false;
}

bool SetScanAngle(int enable, double angle)
{
    auto board = GetMarkBoard();
    return board ? board->SetScanAngle(enable, angle) : false;
}

// The reference is passed straight through; the array type fixes the count at nine, so no length
// needs checking.
bool SetCorrectParameters_0(const std::array<double, 9>& values)
{
    auto board = GetMarkBoard();
    return board ? board->SetCorrectParameters_0(values) : false;
}

bool SetCorrectParameters_1(double factor1, double factor2, double factor3, const std::string& correctionFile)
{
    auto board = GetMarkBoard();
    return board ? board->SetCorrectParameters_1(factor1, factor2, factor3, correctionFile) : false;
}

bool SetStepMotorLimitDirect(int limitWord)
{
    auto board = GetMarkBoard();
    return board ? board->SetStepMotorLimitDirect(limitWord) : false;
}

// `axis` is forwarded without a range check, while the number of values is fixed by
// MotorValueCount at compile time.
bool SetStepMotorParameters(int axis, const std::array<float, MotorValueCount>& values)
{
    auto board = GetMarkBoard();
    return board ? board->SetStepMotorParameters(axis, values) : false;
}

bool SetLaserMode(int laserType, int enable, float value1, float value2)
{
    auto board = GetMarkBoard();
    return board ? board->SetLaserMode(laserType, enable, value1, value2) : false;
}

bool SPI_SimmerCurrent(double current)
{
    auto board = GetMarkBoard();
    return board ? board->SPI_SimmerCurrent(current) : false;
}

bool SPI_ModeSelect(int mode)
{
    auto board = GetMarkBoard();
    return board ? board->SPI_ModeSelect(mode) : false;
}

bool SPI_WaveForm(int waveform)
{
    auto board = GetMarkBoard();
    return board ? board->SPI_WaveForm(waveform) : false;
}

bool SetDelayPA_MO(float delay)
{
    auto board = GetMarkBoard();
    return board ? board->SetDelayPA_MO(delay) : false;
}

bool SetMarkParameter(int pen, int mode, int bitmapFlag, const BoardPenParameters& values)
{
    auto board = GetMarkBoard();
    return board ? board->SetMarkParameter(pen, mode, bitmapFlag, values) : false;
}

bool DownloadMarkParameters()
{
    auto board = GetMarkBoard();
    return board ? board->DownloadMarkParameters() : false;
}

bool SetFirstMarkParameter(int pen)
{
    auto board = GetMarkBoard();
    return board ? board->SetFirstMarkParameter(pen) : false;
}

// The pointer and `count` travel on together unchecked; the caller must keep at least `count`
// doubles readable for the length of the call.
bool Set3DZParameters(const double* offsets, int count, double height)
{
    auto board = GetMarkBoard();
    return board ? board->Set3DZParameters(offsets, count, height) : false;
}

bool Set3DXYRatio(double xRatio, double yRatio)
{
    auto board = GetMarkBoard();
    return board ? board->Set3DXYRatio(xRatio, yRatio) : false;
}

bool ReadyMark()
{
    auto board = GetMarkBoard();
    return board ? board->ReadyMark() : false;
}

bool ReadyPreview()
{
    auto board = GetMarkBoard();
    return board ? board->ReadyPreview() : false;
}

bool StartReadDataThread()
{
    auto board = GetMarkBoard();
    return board ? board->StartReadDataThread() : false;
}

bool SetOverallMarkCounts(int count)
{
    auto board = GetMarkBoard();
    return board ? board->SetOverallMarkCounts(count) : false;
}

bool ZeroCounter()
{
    auto board = GetMarkBoard();
    return board ? board->ZeroCounter() : false;
}

// A false result can come from the board or from there being none; a caller that must tell these
// apart has to look at GetMarkBoard itself.
bool AdjustEnergy(int enable, double value1, double value2)
{
    auto board = GetMarkBoard();
    return board ? board->AdjustEnergy(enable, value1, value2) : false;
}

bool WriteDataEnd()
{
    auto board = GetMarkBoard();
    return board ? board->WriteDataEnd() : false;
}

// The unsigned result has no failure value, so 0 without a board looks the same as a board
// reporting 0.
std::uint64_t GetProducedData()
{
    auto board = GetMarkBoard();
    return board ? board->GetProducedData() : 0;
}

// True without a board lets a loop that polls for the end finish when the board is removed midway;
// false would keep it waiting forever.
bool IsMarkEnd()
{
    auto board = GetMarkBoard();
    return board ? board->IsMarkEnd() : true;
}

bool GetMarkCounts(std::uint8_t* first, std::uint8_t* second)
{
    auto board = GetMarkBoard();
    return board ? board->GetMarkCounts(first, second) : false;
}

unsigned GetMarkTime()
{
    auto board = GetMarkBoard();
    return board ? board->GetMarkTime() : 0u;
}

bool StopCalcData()
{
    auto board = GetMarkBoard();
    return board ? board->StopCalcData() : false;
}

// False without a board means only that there was nothing to pass the stop to, not that a mark is
// still running.
bool StopMark()
{
    auto board = GetMarkBoard();
    return board ? board->StopMark() : false;
}

bool StopPreview()
{
    auto board = GetMarkBoard();
    return board ? board->StopPreview() : false;
}

// The board is looked up afresh on each call, so a series of commands is not tied to one board. If
// SetMarkBoard runs between the second and third command, the third goes to the new board; install
// boards only between jobs.
int Goto_XY(double x, double y)
{
    auto board = GetMarkBoard();
    return board ? board->Goto_XY(x, y) : -1;
}

int JumpCommand(double x, double y)
{
    auto board = GetMarkBoard();
    return board ? board->JumpCommand(x, y) : -1;
}

// Both arrays must hold `count` values, x[i] pairing with y[i]; neither the count nor the pointers
// are checked on the way through.
int MarkCommand_Vector(int count, const double* x, const double* y)
{
    auto board = GetMarkBoard();
    return board ? board->MarkCommand_Vector(count, x, y) : -1;
}

int MarkCommand_Point(double x, double y, int mode, int time)
{
    auto board = GetMarkBoard();
    return board ? board->MarkCommand_Point(x, y, mode, time) : -1;
}

// Here `power` is a third array running in parallel with x and y, so it too needs `count` entries.
int MarkCommand_Bitmap(int count, const double* x, const double* y, const int* power)
{
    auto board = GetMarkBoard();
    return board ? board->MarkCommand_Bitmap(count, x, y, power) : -1;
}

// The pen is narrowed to eight bits at the call, before the board can see it: an int 300 arrives
// as 44 (300 - 256). Check the range in the caller.
int ChangePensCommand(std::uint8_t pen)
{
    auto board = GetMarkBoard();
    return board ? board->ChangePensCommand(pen) : -1;
}

int EndCommand()
{
    auto board = GetMarkBoard();
    return board ? board->EndCommand() : -1;
}

int DelayCommand(int microseconds)
{
    auto board = GetMarkBoard();
    return board ? board->DelayCommand(microseconds) : -1;
}

int InputCommand(int mask)
{
    auto board = GetMarkBoard();
    return board ? board->InputCommand(mask) : -1;
}

int OutputCommand(int mask, int mode, int reserved, int pulseMicroseconds)
{
    auto board = GetMarkBoard();
    return board ? board->OutputCommand(mask, mode, reserved, pulseMicroseconds) : -1;
}

int RotateStepMotorCommand_R(float degrees)
{
    auto board = GetMarkBoard();
    return board ? board->RotateStepMotorCommand_R(degrees) : -1;
}

int MoveStepMotorCommand_XY(double x0, double y0, double x1, double y1)
{
    auto board = GetMarkBoard();
    return board ? board->MoveStepMotorCommand_XY(x0, y0, x1, y1) : -1;
}

int MoveStepMotorCommand_Z(double z0, double z1)
{
    auto board = GetMarkBoard();
    return board ? board->MoveStepMotorCommand_Z(z0, z1) : -1;
}

// The output pointers are written only by the board, so without one the caller's variables keep
// their old values. Initialise them or test the result first; the same goes for the other status
// reads below.
bool GetLaserAndScannerStatus(int* laser, int* scanner)
{
    auto board = GetMarkBoard();
    return board ? board->GetLaserAndScannerStatus(laser, scanner) : false;
}

bool GetOutputPortState(std::uint8_t* state)
{
    auto board = GetMarkBoard();
    return board ? board->GetOutputPortState(state) : false;
}

bool Write_IO_Port(std::uint8_t value)
{
    auto board = GetMarkBoard();
    return board ? board->Write_IO_Port(value) : false;
}

// Returns int, unlike Write_IO_Port, so failure without a board is -1; testing the result as a
// bool would take that for success.
int UpdateOutputPortBits(std::uint8_t keep, std::uint8_t set, std::uint8_t clear)
{
    auto board = GetMarkBoard();
    return board ? board->UpdateOutputPortBits(keep, set, clear) : -1;
}

bool GetExternalStartStopSignal(int* start, int* stop)
{
    auto board = GetMarkBoard();
    return board ? board->GetExternalStartStopSignal(start, stop) : false;
}

bool ResetStartStopSignal()
{
    auto board = GetMarkBoard();
    return board ? board->ResetStartStopSignal() : false;
}

bool ReturnHome_X(int speed)
{
    auto board = GetMarkBoard();
    return board ? board->ReturnHome_X(speed) : false;
}

bool ReturnHome_Y(int speed)
{
    auto board = GetMarkBoard();
    return board ? board->ReturnHome_Y(speed) : false;
}

bool ReturnHome_Z(int speed)
{
    auto board = GetMarkBoard();
    return board ? board->ReturnHome_Z(speed) : false;
}

// Stops are per axis, and each makes its own board lookup, so halting X, Y and Z takes three calls
// whose results need checking separately.
bool StopStepMotor_X()
{
    auto board = GetMarkBoard();
    return board ? board->StopStepMotor_X() : false;
}

bool StopStepMotor_Y()
{
    auto board = GetMarkBoard();
    return board ? board->StopStepMotor_Y() : false;
}

bool StopStepMotor_Z()
{
    auto board = GetMarkBoard();
    return board ? board->StopStepMotor_Z() : false;
}

bool GetStepMotorHomeStatus(std::uint8_t* x, std::uint8_t* y, std::uint8_t* z, std::uint8_t* r)
{
    auto board = GetMarkBoard();
    return board ? board->GetStepMotorHomeStatus(x, y, z, r) : false;
}

bool GetStepMotorLimitStatus(std::uint8_t* x, std::uint8_t* y, std::uint8_t* z, std::uint8_t* r)
{
    auto board = GetMarkBoard();
    return board ? board->GetStepMotorLimitStatus(x, y, z, r) : false;
}

bool GetStepMotorStatus(std::uint8_t* x, std::uint8_t* y, std::uint8_t* z, std::uint8_t* r)
{
    auto board = GetMarkBoard();
    return board ? board->GetStepMotorStatus(x, y, z, r) : false;
}

// One axis per call, with its number passed on unchecked; `position` stays untouched when no board
// is installed.
bool GetStepMotorPosition(int axis, float* position)
{
    auto board = GetMarkBoard();
    return board ? board->GetStepMotorPosition(axis, position) : false;
}

bool StartStepMotor_Z(float distance, int speed, int startSpeed, int speedUpTime)
{
    auto board = GetMarkBoard();
    return board ? board->StartStepMotor_Z(distance, speed, startSpeed, speedUpTime) : false;
}

bool StepMotorZeroCounter(int axis)
{
    auto board = GetMarkBoard();
    return board ? board->StepMotorZeroCounter(axis) : false;
}

bool LaserSignalOn()
{
    auto board = GetMarkBoard();
    return board ? board->LaserSignalOn() : false;
}

// Goes to the board installed now, which need not be the one that received LaserSignalOn. Switch
// the signal off before replacing the board, or the old one never gets this call.
bool LaserSignalOff()
{
    auto board = GetMarkBoard();
    return board ? board->LaserSignalOff() : false;
}

// The id comes from the current board and has meaning only there; -1 without a board means the
// handler was not registered anywhere.
int SubscribeDeviceEvents(CMarkBoard::DeviceHandler handler)
{
    auto board = GetMarkBoard();
    return board ? board->SubscribeDeviceEvents(handler) : -1;
}

// Call this before replacing the board: afterwards the id, say 3, would be handed to the new
// board, where it may belong to another subscriber, while the old subscription remains. Without a
// board it does nothing.
void UnsubscribeDeviceEvents(int id)
{
    if (auto board = GetMarkBoard())
        board->UnsubscribeDeviceEvents(id);
}

} // namespace Board
