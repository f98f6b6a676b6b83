#pragma once
// The board calls as the system makes them: Board::ReadyMark(), Board::MarkCommand_Vector(...).
// Each call goes to the installed board (CMarkBoard, see MarkBoard.h for arguments and results);
// without one every call fails as a closed board does (IsMarkEnd true). Installing a board and
// the calls may happen on any thread; a call in progress keeps its board alive.
// Device-event subscriptions belong to the board installed at the time of the call.

#include "MarkBoard.h"

#include <memory>

namespace Board {
void SetMarkBoard(std::shared_ptr<CMarkBoard> board);
std::shared_ptr<CMarkBoard> GetMarkBoard();
/// The program's board: the simulated board set by "SimBoard.ini" of the program folder,
/// installed and returned. Called once at start-up, before the board is opened.
std::shared_ptr<CMarkBoard> InstallSimBoard(const std::string& programFolder);

int OpenUSB_Board(int device, int reserved);
void CloseUSB_Board();
int ReadUSB_BoardSN(char* buffer, int size);
bool LoadFPGA_FirmwareProgram(const std::string& programFolder);
bool GetFPGA_FirmwareVersion(char* buffer, int size);
bool SetSystemParameters(double fieldX, double fieldY, double value1, double value2, bool flag1, bool flag2,
                         bool flag3, int reserved);
bool SetEdgeEnergy(int enable, double value);
bool SetScanAngle(int enable, double angle);
bool SetCorrectParameters_0(const std::array<double, 9>& values);
bool SetCorrectParameters_1(double factor1, double factor2, double factor3,
                            const std::string& correctionFile);
bool SetStepMotorLimitDirect(int limitWord);
bool SetStepMotorParameters(int axis, const std::array<float, MotorValueCount>& values);
bool SetLaserMode(int laserType, int enable, float value1, float value2);
bool SPI_SimmerCurrent(double current);
bool SPI_ModeSelect(int mode);
bool SPI_WaveForm(int waveform);
bool SetDelayPA_MO(float delay);
bool SetMarkParameter(int pen, int mode, int bitmapFlag, const BoardPenParameters& values);
bool DownloadMarkParameters();
bool SetFirstMarkParameter(int pen);
bool Set3DZParameters(const double* offsets, int count, double height);
bool Set3DXYRatio(double xRatio, double yRatio);
bool ReadyMark();
bool ReadyPreview();
bool StartReadDataThread();
bool SetOverallMarkCounts(int count);
bool ZeroCounter();
bool AdjustEnergy(int enable, double value1, double value2);
bool WriteDataEnd();
std::uint64_t GetProducedData();
bool IsMarkEnd();
bool GetMarkCounts(std::uint8_t* first, std::uint8_t* second);
unsigned GetMarkTime();
bool StopCalcData();
bool StopMark();
bool StopPreview();
int Goto_XY(double x, double y);
int JumpCommand(double x, double y);
int MarkCommand_Vector(int count, const double* x, const double* y);
int MarkCommand_Point(double x, double y, int mode, int time);
int MarkCommand_Bitmap(int count, const double* x, const double* y, const int* power);
int ChangePensCommand(std::uint8_t pen);
int EndCommand();
int DelayCommand(int microseconds);
int InputCommand(int mask);
int OutputCommand(int mask, int mode, int reserved, int pulseMicroseconds);
int RotateStepMotorCommand_R(float degrees);
int MoveStepMotorCommand_XY(double x0, double y0, double x1, double y1);
int MoveStepMotorCommand_Z(double z0, double z1);
bool GetLaserAndScannerStatus(int* laser, int* scanner);
bool GetOutputPortState(std::uint8_t* state);
bool Write_IO_Port(std::uint8_t value);
int UpdateOutputPortBits(std::uint8_t keep, std::uint8_t set, std::uint8_t clear);
bool GetExternalStartStopSignal(int* start, int* stop);
bool ResetStartStopSignal();
bool ReturnHome_X(int speed);
bool ReturnHome_Y(int speed);
bool ReturnHome_Z(int speed);
bool StopStepMotor_X();
bool StopStepMotor_Y();
bool StopStepMotor_Z();
bool GetStepMotorHomeStatus(std::uint8_t* x, std::uint8_t* y, std::uint8_t* z, std::uint8_t* r);
bool GetStepMotorLimitStatus(std::uint8_t* x, std::uint8_t* y, std::uint8_t* z, std::uint8_t* r);
bool GetStepMotorStatus(std::uint8_t* x, std::uint8_t* y, std::uint8_t* z, std::uint8_t* r);
bool GetStepMotorPosition(int axis, float* position);
bool StartStepMotor_Z(float distance, int speed, int startSpeed, int speedUpTime);
bool StepMotorZeroCounter(int axis);
bool LaserSignalOn();
bool LaserSignalOff();
int SubscribeDeviceEvents(CMarkBoard::DeviceHandler handler);
void UnsubscribeDeviceEvents(int id);
} // namespace Board
