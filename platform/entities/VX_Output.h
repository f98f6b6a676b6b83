#pragma once
// VX_Output: the automation command that sets board outputs (type 16).

#include "VX_AutomationCommand.h"

struct OutputData
{
    static constexpr const char* kKey = "OUTPUT";
    int m_mode = 0;                 ///< 0 level, 1 pulse
    std::uint32_t m_outputMask = 1; ///< bit i-1 set: output OUTi (i = 1 to 8)
    int m_pulseWidth = 10;          ///< ms

    void AddTo(VX_FieldWriter& line) const { line.Add(m_mode).Add(m_outputMask).Add(m_pulseWidth); }
    void ReadFrom(VX_FieldReader& fields)
    {
        m_mode = fields.Int();
        m_outputMask = fields.Integer<std::uint32_t>();
        m_pulseWidth = fields.Int();
    }
    bool operator==(const OutputData&) const = default;
};

class VX_Output final : public VX_AutomationCommand<VX_Output, OutputData, EntityType::Output>
{
public:
    using VX_AutomationCommand::VX_AutomationCommand;
};
