#pragma once
// Plain records shared by the board interface, its simulator and the tests that read what a
// board was told and what it marked. Lengths in mm, times in nanoseconds of the board's clock.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// The 14 values of one pen that SetMarkParameter takes after pen, mode and bitmap flag.
/// Delays and widths in microseconds, speeds in mm/s, frequency in kHz.
struct BoardPenParameters
{
    float markSpeed = 500.0f;
    float jumpSpeed = 2000.0f;
    float jumpDelay = 100.0f;
    float cornerDelay = 10.0f;
    float laserOnDelay = 100.0f;
    float laserOffDelay = 100.0f;
    float cornerSuppression = 0.0f;
    float frequency = 20.0f;
    float current = 1.0f; ///< current or energy as the laser type reads it
    float firstPulseSuppression = 0.0f;
    float pulseWidth = 10.0f; ///< pulse width or duty
    float firstPulseWidth = 0.0f;
    float suppressionStep = 0.0f;
    float dotSpacing = 0.1f; ///< mm between bitmap dots
};

/// One pen slot of the board: what the last SetMarkParameter sent for it.
struct BoardPenRecord
{
    int mode = 1;
    int bitmapFlag = 0;
    BoardPenParameters values;
    bool set = false; ///< SetMarkParameter was called for the pen
};

/// The nine values of one stepper axis as the board reads them (SetStepMotorParameters).
enum BoardMotorValue
{
    MotorLimitDirection = 0, ///< 0..2; the limit word carries value + 1 in two bits
    MotorPulsesPerUnit,      ///< pulses per mm (per degree on the R axis)
    MotorStartSpeed,         ///< mm/s
    MotorSpeedUpTime,        ///< ms
    MotorSpeed,              ///< running speed of moves inside the data stream, mm/s (deg/s on R)
    MotorHomeSpeed,          ///< mm/s
    MotorWorkSpace,          ///< travel from home to the limit switch, mm
    MotorDirection,          ///< 0 or 1
    MotorBacklash,           ///< mm
    MotorValueCount
};

enum class BoardDeviceEvent
{
    Arrival, ///< the board was plugged in
    Removal  ///< the board was unplugged
};

enum class BoardCommandKind
{
    Jump,
    Vector,
    Point,
    Bitmap,
    Pen,
    Delay,
    Input,
    Output,
    AxisR,
    AxisXY,
    AxisZ
};

/// One command the board executed.
struct BoardCommandRecord
{
    BoardCommandKind kind = BoardCommandKind::Jump;
    int repetition = 1; ///< from 1
    int pen = 0;
    bool laser = false; ///< marking laser (mark list) or pointer (preview list)
    std::vector<double> x, y;
    std::vector<int> powers;
    int value = 0;                 ///< pen, delay in µs, input or output mask, dot time
    double amount[2] = {0.0, 0.0}; ///< axis moves: R degrees; XY dx, dy; Z dz
    std::int64_t startNs = 0;
    std::int64_t endNs = 0;
};

/// One list from ReadyMark or ReadyPreview to its end. Commands of repetitions after the third
/// are not kept (their count is).
struct BoardListRecord
{
    bool preview = false;
    std::vector<BoardCommandRecord> commands;
    int repetitions = 0;    ///< finished repetitions
    bool truncated = false; ///< the list had more commands than the record keeps
    bool ended = false;
    bool stopped = false;
    std::int64_t openNs = 0;
    std::int64_t startNs = -1; ///< execution start (WriteDataEnd with the data thread running)
    std::int64_t endNs = -1;
};

/// One call of the board interface, whether it succeeded or not.
struct BoardCallRecord
{
    std::string name;
    std::string args;
    std::string result;
    std::int64_t timeNs = 0;
};

struct BoardOutputChange
{
    std::int64_t timeNs = 0;
    std::uint8_t value = 0;
};

/// Everything the board was told to keep.
struct BoardDownloads
{
    double fieldX = 110.0, fieldY = 110.0;
    double systemValue1 = 0.0, systemValue2 = 0.0;
    bool systemFlags[3] = {false, false, false};
    int systemReserved = 0;
    bool systemSet = false;
    int edgeEnergyEnable = 0;
    double edgeEnergy = 0.0;
    int scanAngleEnable = 0;
    double scanAngle = 0.0;
    std::array<double, 9> correction0{};
    bool correction0Set = false;
    double correction1[3] = {1.0, 1.0, 1.0};
    std::string correctionFile;
    bool correction1Set = false;
    int motorLimitWord = 0;
    std::array<std::array<float, MotorValueCount>, 4> motors{};
    int laserType = 0;
    int preionizationEnable = 0;
    float preionization[2] = {0.0f, 0.0f};
    double simmerCurrent = 0.0;
    int spiMode = 0;
    int spiWaveform = 0;
    float paMoDelay = 0.0f;
    std::array<BoardPenRecord, 256> pendingPens{};
    std::array<BoardPenRecord, 256> pens{}; ///< in effect since the last DownloadMarkParameters
    int markParameterDownloads = 0;
    int firstPen = 0;
    std::vector<double> zOffsets;
    double zHeight = 0.0;
    double xyRatio[2] = {0.0, 0.0};
    int adjustEnergyEnable = 0;
    double adjustEnergy[2] = {0.0, 0.0};
    int overallCounts = 1;
};
