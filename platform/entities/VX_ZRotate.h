#pragma once
// VX_ZRotate: the automation command that moves the Z axis from a start to an end (type 19).

#include "VX_AutomationCommand.h"

struct ZRotateData
{
    static constexpr const char* kKey = "ZMOVE";
    double m_startZ = 0.0; ///< mm
    double m_endZ = 10.0;

    void AddTo(VX_FieldWriter& line) const { line.Add(m_startZ).Add(m_endZ); }
    void ReadFrom(VX_FieldReader& fields)
    {
        m_startZ = fields.Double();
        m_endZ = fields.Double();
    }
    bool operator==(const ZRotateData&) const = default;
};

class VX_ZRotate final : public VX_AutomationCommand<VX_ZRotate, ZRotateData, EntityType::ZAxis>
{
public:
    using VX_AutomationCommand::VX_AutomationCommand;
};
