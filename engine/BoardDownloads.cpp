/*
 * Converts pen and motor settings into the form the board takes. DownloadPenTable passes each pen
 * through BoardValuesOfPen and hands the result to the board library, then starts the transfer if
 * a board is connected. The two motor functions only compute, and their caller sends the results.
 */
#include "BoardDownloads.h"

#include <Beamset.h>
#include <BoardApi.h>
#include <Hostcfg.h>
#include <MarkParameters.h>
#include <VX_LayerManager.h>

BoardPenParameters BoardValuesOfPen(const MarkParameters& pen, int laserType, double dutyLimit)
{
    BoardPenParameters v;
    v.markSpeed = static_cast<float>(pen.m_markSpeed);
    v.jumpSpeed = static_cast<float>(pen.m_jumpSpeed);
    v.jumpDelay = static_cast<float>(pen.m_jumpDelay);
    v.cornerDelay = static_cast<float>(pen.m_cornerDelay);
    v.laserOnDelay = static_cast<float>(pen.m_laserOnDelay);
    v.laserOffDelay = static_cast<float>(pen.m_laserOffDelay);
    v.cornerSuppression = static_cast<float>(pen.m_cornerSuppressionTime);
    v.frequency = static_cast<float>(pen.m_frequency);
    double current = pen.m_currentOrEnergy;
    // Type 1 sends the stored value as it is. For other types the correction decides, and when it
    // fails 1.0 is sent rather than the uncorrected setting.
    if (laserType != 1) {
        double corrected = 0.0;
        current = Beamset::CorrectCurrent(pen.m_currentOrEnergy, &corrected) ? corrected : 1.0;
    }
    v.current = static_cast<float>(current);
    v.firstPulseSuppression = static_cast<float>(pen.m_firstPulseSuppressionWidth);
    // For type 1 the limit scales the duty instead of cutting it off: a duty of 50 with a limit of
    // 0.8 sends 40.
    v.pulseWidth =
        static_cast<float>(laserType == 1 ? pen.m_pulseWidthOrDuty * dutyLimit : pen.m_pulseWidthOrDuty);
    v.firstPulseWidth = static_cast<float>(pen.m_firstPulseWidth);
    v.suppressionStep = static_cast<float>(pen.m_suppressionIncrementStep);
    // Worked out per pen: a pen without a DPI never inherits another pen's spacing.
    v.dotSpacing = static_cast<float>(pen.m_dpi > 0 ? 25.4 / pen.m_dpi : 0.1);
    return v;
}

void DownloadPenTable(VX_LayerManager& pens, int laserType, bool connected)
{
    // The job's own pens: the pointer speed goes into its pen 255, which is the system's
    // setting and no edit of the operator's, so the job is not marked modified.
    auto records = pens.GetMarkParameters();
    records[255].m_markSpeed = Hostcfg::GetLightSpeed();
    const double dutyLimit = laserType == 1 ? Beamset::GetCO2DutyLimit() * 0.01 : 1.0;
    for (int pen = 0; pen < 256; ++pen) {
        const MarkParameters& record = records[static_cast<std::size_t>(pen)];
        // Called for each pen even without a board; the connected flag holds back only the
        // transfer after the loop.
        Board::SetMarkParameter(pen, 1, record.m_bitmapFlag, BoardValuesOfPen(record, laserType, dutyLimit));
    }
    if (connected)
        Board::DownloadMarkParameters();
}

int MotorLimitWord(const std::array<CAxisMotor, 4>& axes)
{
    int word = 0;
    // Directions -1, 0 and 1 become 0, 1 and 2. For 0, 1, -1, 0 the word is 1 + 8 + 0 + 64 = 73.
    // The mask keeps an odd value out of the neighbouring axis's bits: 3 would give 4, which is
    // masked to 0.
    for (std::size_t axis = 0; axis < axes.size(); ++axis)
        word |= ((axes[axis].limitDirection + 1) & 0x3) << (2 * axis);
    return word;
}

std::array<float, MotorValueCount> MotorBoardValues(int axis, const CAxisMotor& m)
{
    // Zero-filled and then set by named index, so the board's order rests on the enumeration and
    // not on the order of these lines.
    std::array<float, MotorValueCount> v{};
    v[MotorLimitDirection] = static_cast<float>(m.limitDirection);
    v[MotorPulsesPerUnit] = axis == 3 ? 1.0f : static_cast<float>(m.pulsesPerUnit);
    v[MotorStartSpeed] = static_cast<float>(m.startSpeed);
    v[MotorSpeedUpTime] = static_cast<float>(m.speedUpTime);
    v[MotorSpeed] = static_cast<float>(m.speed);
    v[MotorHomeSpeed] = static_cast<float>(m.homeSpeed);
    v[MotorWorkSpace] = static_cast<float>(m.workSpace);
    v[MotorDirection] = static_cast<float>(m.direction);
    v[MotorBacklash] = static_cast<float>(m.backlash);
    return v;
}
