#pragma once
// FillData: the settings of one hatch fill of an object; each object carries three (fill
// numbers 0 to 2). Fill mode 0 means no fill. A value type.

struct FillData
{
    int m_fillMode = 0;  ///< 0 none, 1..3 line fills, 4 rings
    int m_evenLines = 0; ///< lines spread evenly over the object
    int m_secondAngleOn = 0;
    int m_autoRotate = 0;  ///< turn the angle by m_rotationAngle every m_marksPerStep marks
    int m_wholeObject = 0; ///< hatch the object as one, not per closed outline
    int m_lineEndOptimise = 0;
    int m_triangleFacetFill = 0;
    int m_ringCount = 0;
    int m_marksPerStep = 1;
    int m_currentMarkCount = 0;
    int m_pen = 0;
    double m_lineSpacing = 1.0;    ///< mm
    double m_angle = 0.0;          ///< degrees
    double m_margin = 0.0;         ///< mm
    double m_startOffset = 0.0;    ///< mm
    double m_endOffset = 0.0;      ///< mm
    double m_lineIndent = 0.0;     ///< mm
    double m_ringSpacing = 0.0;    ///< mm
    double m_secondAngle = 90.0;   ///< degrees
    double m_rotationAngle = 10.0; ///< degrees

    bool operator==(const FillData&) const = default;
};

/// Number of fills every object carries.
inline constexpr int VX_FillCount = 3;
