/*
 * Holds the waiting time of the command as a record of one integer.
 */
#pragma once
// VX_Delay: the automation command that waits (type 14).

#include "VX_AutomationCommand.h"

struct DelayData
{
    static constexpr const char* kKey = "DELAY";
    std::int64_t m_delay = 0; ///< microseconds

    // Writes the single field that ReadFrom takes back, so the two must change together.
    void AddTo(VX_FieldWriter& line) const { line.Add(m_delay); }
    void ReadFrom(VX_FieldReader& fields) { m_delay = fields.Integer<std::int64_t>(); }
    bool operator==(const DelayData&) const = default;
};

class VX_Delay final : public VX_AutomationCommand<VX_Delay, DelayData, EntityType::Delay>
{
public:
    using VX_AutomationCommand::VX_AutomationCommand;
};
