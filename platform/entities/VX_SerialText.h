#pragma once
// VX_SerialText: a counter in a chosen number system in the variable content of a text. The
// record holds the counting state (current number and mark count), so a saved job goes on
// where it stopped; the counting itself is SerialCount's.

#include "VX_RecordText.h"

#include <QStringList>

#include <cstdint>
#include <vector>

/// The fields of a Windows SYSTEMTIME, kept as the item stores them.
struct VX_SystemTime
{
    std::uint16_t m_year = 0;
    std::uint16_t m_month = 0;
    std::uint16_t m_dayOfWeek = 0;
    std::uint16_t m_day = 0;
    std::uint16_t m_hour = 0;
    std::uint16_t m_minute = 0;
    std::uint16_t m_second = 0;
    std::uint16_t m_milliseconds = 0;

    bool operator==(const VX_SystemTime&) const = default;
};

struct tagSerialTextData
{
    std::uint8_t m_numberSystem = 2; ///< 0 base 2, 1 octal, 2 decimal, 3/4 hex upper/lower, 5 custom
    int m_increment = 1;
    int m_marksPerNumber = 1;
    int m_currentMarkCount = 0;
    int m_filterOn = 0;
    int m_hasMaximum = 1;
    int m_dailyReset = 0;
    QString m_prefix;
    QString m_suffix;
    std::vector<std::uint8_t> m_startDigits{0, 0, 0, 0}; ///< digit indexes, most significant first
    std::vector<std::uint8_t> m_currentDigits{0, 0, 0, 0};
    std::vector<std::uint8_t> m_maximumDigits{9, 9, 9, 9};
    std::vector<std::uint8_t> m_filterDigits;
    QStringList m_digitTable{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    VX_SystemTime m_resetTime; ///< date when built; hour, minute, second of the reset

    bool operator==(const tagSerialTextData&) const = default;
};

class VX_SerialText final : public VX_RecordText<VX_SerialText, tagSerialTextData, VariableTextType::Serial>
{
public:
    /// Prefix, the current number in its digit texts, suffix.
    QString GetString() const override;
    bool UpdateBeforeMark(VX_ContentSources& sources, bool& changed, QString& error) override;
    bool UpdateAfterMark() override;
    bool VariesPerMark() const override { return true; }
    bool ReadField(std::string_view key, VX_FieldReader& fields) override;

protected:
    void SaveFields(VX_Archive& ar) const override;

private:
    bool m_cannotAdvance = false; ///< the last advance failed: the next mark stops the run
};
