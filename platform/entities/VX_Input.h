#pragma once
// VX_Input: the automation command that waits for board inputs (type 15).

#include "VX_AutomationCommand.h"

struct InputData
{
    static constexpr const char* kKey = "INPUT";
    std::uint32_t m_inputMask = 1; ///< bit i-1 set: wait for input INi (i = 1 to 8)

    void AddTo(VX_FieldWriter& line) const { line.Add(m_inputMask); }
    void ReadFrom(VX_FieldReader& fields) { m_inputMask = fields.Integer<std::uint32_t>(); }
    bool operator==(const InputData&) const = default;
};

class VX_Input final : public VX_AutomationCommand<VX_Input, InputData, EntityType::Input>
{
public:
    using VX_AutomationCommand::VX_AutomationCommand;
};
