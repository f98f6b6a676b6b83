#pragma once
// What the downloads of the application object send, as functions of the settings alone, so the
// mapping can be checked without a main window: the pen records, the motor values and the
// motor limit word.

#include <AxisdrvSettings.h>
#include <BoardTypes.h>

#include <array>

struct MarkParameters;
class VX_LayerManager;

/// The 14 values SetMarkParameter takes for one pen record. dutyLimit is GetCO2DutyLimit × 0.01
/// (used for laser type 1 only).
BoardPenParameters BoardValuesOfPen(const MarkParameters& pen, int laserType, double dutyLimit);
/// Sends pens 0-255 of the table, pen 255's mark speed set to the pointer speed first;
/// DownloadMarkParameters follows only when connected.
void DownloadPenTable(VX_LayerManager& pens, int laserType, bool connected);
/// Two bits per axis (axis 0 in bits 0-1), each the axis's limit direction + 1.
int MotorLimitWord(const std::array<CAxisMotor, 4>& axes);
/// The nine values of one axis in the board's order; the R axis (3) sends 1.0 as its second.
std::array<float, MotorValueCount> MotorBoardValues(int axis, const CAxisMotor& motor);
