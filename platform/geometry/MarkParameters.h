#pragma once
// MarkParameters: one pen's marking record, what the board receives for every object drawn with
// that pen. A plain value; the pen table (VX_LayerManager) holds 256 of them. Field order and
// types are those the board download and the pen dialogs rely on.

struct MarkParameters
{
    int m_markCount = 1;  ///< passes of the pen's objects within one pass of the job
    int m_bitmapFlag = 0; ///< 1: the pen marks bitmaps and the board uses bitmap values
    int m_dpi = 300;      ///< bitmap resolution, dots per inch; dot spacing 25.4 / DPI mm

    double m_markSpeed = 500.0;                  ///< mm/s; on the pointer pen, the pointer speed
    double m_jumpSpeed = 2000.0;                 ///< mm/s
    double m_jumpDelay = 400.0;                  ///< µs
    double m_laserOnDelay = 100.0;               ///< µs, may be negative
    double m_cornerDelay = 50.0;                 ///< µs
    double m_laserOffDelay = 200.0;              ///< µs
    double m_cornerSuppressionTime = 20.0;       ///< µs
    double m_frequency = 20.0;                   ///< kHz
    double m_currentOrEnergy = 1.0;              ///< A (laser types 0 and 3) or % (type 2)
    double m_firstPulseSuppressionWidth = 100.0; ///< µs
    double m_pulseWidthOrDuty = 10.0;            ///< µs (laser types 0, 2, 3) or % duty (type 1, CO2)
    double m_firstPulseWidth = 10.0;             ///< µs
    double m_suppressionIncrementStep = 10.0;

    bool operator==(const MarkParameters&) const = default;
};

// Three ints and thirteen doubles: the 120-byte record that the board download walks pen by pen.
static_assert(sizeof(MarkParameters) == 120, "MarkParameters is a 120-byte record");
