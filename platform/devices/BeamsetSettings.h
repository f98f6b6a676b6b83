#pragma once
// Laser settings (the Beamset library's values): laser type, limits for the pen parameters,
// preionisation, SPI and PA/MO settings, energy adjustment, and the current correction.
// A value type: copy it freely. Stored in "Beamset.ini" in the program folder.

#include <QString>

class CBeamsetSettings
{
public:
    int laserType = 0;            ///< 0-3; 1 = CO2, 2 = MOPA (PA/MO delay), 3 = fibre with SPI control
    double frequencyMin = 1.0;    ///< kHz
    double frequencyMax = 1000.0; ///< kHz
    double maxCurrent = 30.0;     ///< A
    double co2DutyLimit = 100.0;  ///< % of the duty that 100 % in a pen stands for
    int preionizationEnable = 0;
    double preionization1 = 1.0;
    double preionization2 = 1.0;
    int spiMode = 0;
    int spiWaveform = 0;
    double simmerCurrent = 0.5;
    double paMoDelay = 0.0; ///< µs
    int adjustEnergyEnable = 0;
    int adjustEnergyValue = 1500;
    double adjustEnergyFactor = 0.1;
    double currentGain = 1.0; ///< CorrectCurrent: value × gain + offset
    double currentOffset = 0.0;

    template <class Io> void Exchange(Io& io)
    {
        io.Int("Laser", "LaserType", laserType, 0, 3);
        io.Positive("Laser", "FrequencyMin", frequencyMin);
        io.Double("Laser", "FrequencyMax", frequencyMax, frequencyMin);
        io.Positive("Laser", "MaxCurrent", maxCurrent);
        io.Double("Laser", "CO2DutyLimit", co2DutyLimit, 0.0001, 100.0);
        io.Int("Preionization", "Enable", preionizationEnable, 0, 1);
        io.Double("Preionization", "Value1", preionization1);
        io.Double("Preionization", "Value2", preionization2);
        io.Int("SPI", "Mode", spiMode, 0, 255);
        io.Int("SPI", "WaveForm", spiWaveform, 0, 255);
        io.Double("SPI", "SimmerCurrent", simmerCurrent, 0.0);
        io.Double("PA_MO", "Delay", paMoDelay, 0.0);
        io.Int("AdjustEnergy", "Enable", adjustEnergyEnable, 0, 1);
        io.Int("AdjustEnergy", "Value", adjustEnergyValue, 0, 1000000);
        io.Double("AdjustEnergy", "Factor", adjustEnergyFactor);
        io.Double("CorrectCurrent", "Gain", currentGain);
        io.Double("CorrectCurrent", "Offset", currentOffset);
    }
};
