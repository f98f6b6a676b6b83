#pragma once
// VX_KeyboardText: a string the operator types when marking, in the variable content of a
// text, asked for through VX_ContentSources before every mark.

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
    bool IsFromHost() const override { return true; }
    bool UpdateFromHost(VX_ContentSources& sources, QString& error) override;
    bool VariesPerMark() const override { return true; }
    bool ReadField(std::string_view key, VX_FieldReader& fields) override;

protected:
    void SaveFields(VX_Archive& ar) const override;
};
