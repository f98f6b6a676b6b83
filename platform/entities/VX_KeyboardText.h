#pragma once
// VX_KeyboardText: a string the operator types when marking, in the variable content of a
// text. Its record only; asking the operator is its engine, not done here yet.

#include "VX_RecordText.h"

struct tagKeyboardTextData
{
    int m_countOn = 0;
    int m_validCount = 10; ///< valid character count, used when m_countOn
    QString m_prompt;
    QString m_prefix;
    QString m_suffix;

    bool operator==(const tagKeyboardTextData&) const = default;
};

class VX_KeyboardText final
    : public VX_RecordText<VX_KeyboardText, tagKeyboardTextData, VariableTextType::Keyboard>
{
public:
    bool ReadField(std::string_view key, VX_FieldReader& fields) override;

protected:
    void SaveFields(VX_Archive& ar) const override;
};
