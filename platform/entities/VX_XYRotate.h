#pragma once
// VX_XYRotate: the automation command that moves the XY table from a start to an end (type 18).

#include "VX_AutomationCommand.h"

struct XYRotateData
{
    static constexpr const char* kKey = "XYMOVE";
    double m_startX = 0.0; ///< mm
    double m_startY = 0.0;
    double m_endX = 10.0;
    double m_endY = 10.0;

    void AddTo(VX_FieldWriter& line) const { line.Add(m_startX).Add(m_startY).Add(m_endX).Add(m_endY); }
    void ReadFrom(VX_FieldReader& fields)
    {
        m_startX = fields.Double();
        m_startY = fields.Double();
        m_endX = fields.Double();
        m_endY = fields.Double();
    }
    bool operator==(const XYRotateData&) const = default;
};

class VX_XYRotate final : public VX_AutomationCommand<VX_XYRotate, XYRotateData, EntityType::XYLinkage>
{
public:
    using VX_AutomationCommand::VX_AutomationCommand;
};
