#pragma once
// MarkParameterProperty: one pen's display record: its colour in the views and pen lists, whether
// it marks at all, whether it follows the default pen, and its wobble settings. A plain value;
// the pen table (VX_LayerManager) holds 256 of them and gives each pen its own default colour.

#include <QRgb>

struct MarkParameterProperty
{
    QRgb m_color = qRgb(0, 0, 0);
    int m_onOff = 1;      ///< 0: the pen's objects are not marked (previews still show them)
    int m_useDefault = 0; ///< 1: the pen follows the default parameters
    int m_wobbleEnable = 0;
    double m_wobbleFrequency = 1000.0; ///< Hz
    double m_wobbleAmplitude = 0.1;    ///< mm

    bool operator==(const MarkParameterProperty&) const = default;
};
