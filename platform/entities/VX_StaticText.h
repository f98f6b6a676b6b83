/*
 * Holds one string and returns it unchanged as the content, without asking a clock, counter or
 * outside source. The string is replaced through SetText or when a VTEXT line is read.
 */
#pragma once
// VX_StaticText: a fixed text in the variable content of a text.

#include "VX_VariableText.h"

class VX_StaticText final : public VX_VariableText
{
public:
    VX_StaticText() = default;
    explicit VX_StaticText(const QString& text) : m_text(text) {}

    const QString& GetText() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }

    int GetType() const override { return VariableTextType::Static; }
    std::unique_ptr<VX_VariableText> Clone() const override;
    QString GetString() const override { return m_text; }
    bool ReadField(std::string_view key, VX_FieldReader& fields) override;

protected:
    void SaveFields(VX_Archive& ar) const override;

private:
    QString m_text;
};
