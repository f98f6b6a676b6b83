#pragma once
// VX_RRotate: the automation command that turns the R axis (type 17).

#include "VX_AutomationCommand.h"

struct RRotateData
{
    static constexpr const char* kKey = "RROTATE";
    double m_angle = 30.0; ///< degrees

    void AddTo(VX_FieldWriter& line) const { line.Add(m_angle); }
    void ReadFrom(VX_FieldReader& fields) { m_angle = fields.Double(); }
    bool operator==(const RRotateData&) const = default;
};

class VX_RRotate final : public VX_AutomationCommand<VX_RRotate, RRotateData, EntityType::RAxis>
{
public:
    using VX_AutomationCommand::VX_AutomationCommand;
};
