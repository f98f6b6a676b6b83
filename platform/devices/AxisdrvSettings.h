#pragma once
// Stepper-motor settings (the Axisdrv library's values): nine values per axis, in the order the
// board takes them. Axes 0 X, 1 Y, 2 Z, 3 R (the rotary axis; its lengths are degrees).
// A value type. Stored in "Axisdrv.ini" in the program folder.

#include <QString>

#include <array>

struct CAxisMotor
{
    int limitDirection = 0; ///< 0-2; the board's limit word carries value + 1 in two bits
    double pulsesPerUnit = 1000.0;
    double startSpeed = 5.0;  ///< mm/s
    int speedUpTime = 100;    ///< ms
    double speed = 50.0;      ///< mm/s
    double homeSpeed = 20.0;  ///< mm/s
    double workSpace = 100.0; ///< travel from home to the limit, mm
    int direction = 0;        ///< 0 or 1
    double backlash = 0.0;    ///< mm
};

class CAxisdrvSettings
{
public:
    CAxisdrvSettings()
    {
        axes[3].speed = 90.0;
        axes[3].workSpace = 360.0;
    }

    std::array<CAxisMotor, 4> axes{};

    template <class Io> void Exchange(Io& io)
    {
        static const char* sections[4] = {"MotorX", "MotorY", "MotorZ", "MotorR"};
        for (std::size_t i = 0; i < axes.size(); ++i) {
            CAxisMotor& m = axes[i];
            const char* s = sections[i];
            io.Int(s, "LimitDirection", m.limitDirection, 0, 2);
            io.Positive(s, "PulsesPerUnit", m.pulsesPerUnit);
            io.Positive(s, "StartSpeed", m.startSpeed);
            io.Int(s, "SpeedUpTime", m.speedUpTime, 1, 1000000);
            io.Positive(s, "Speed", m.speed);
            io.Positive(s, "HomeSpeed", m.homeSpeed);
            io.Positive(s, "WorkSpace", m.workSpace);
            io.Int(s, "Direction", m.direction, 0, 1);
            io.Double(s, "Backlash", m.backlash, 0.0);
        }
    }
};
