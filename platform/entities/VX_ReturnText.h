#pragma once
// VX_ReturnText: a line break in the variable content of a text.

#include "VX_VariableText.h"

class VX_ReturnText final : public VX_VariableText
{
public:
    VX_ReturnText() = default;

    int GetType() const override { return VariableTextType::Return; }
    std::unique_ptr<VX_VariableText> Clone() const override;
    QString GetString() const override;
    bool ReadField(std::string_view key, VX_FieldReader& fields) override;

protected:
    void SaveFields(VX_Archive& ar) const override;
};
