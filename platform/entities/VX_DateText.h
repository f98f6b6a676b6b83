#pragma once
// VX_DateText: a date or time in a chosen format in the variable content of a text. Its
// record only; formatting the clock is its engine, not done here yet.

#include "VX_RecordText.h"

struct tagDateTextData
{
    QString m_format;
    QString m_prefix;
    QString m_suffix;

    bool operator==(const tagDateTextData&) const = default;
};

class VX_DateText final : public VX_RecordText<VX_DateText, tagDateTextData, VariableTextType::Date>
{
public:
    bool ReadField(std::string_view key, VX_FieldReader& fields) override;

protected:
    void SaveFields(VX_Archive& ar) const override;
};
