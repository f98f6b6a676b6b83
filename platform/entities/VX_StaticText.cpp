/*
 * Stores a fixed text as a single VTEXT field; any other key returns false, which tells the caller
 * the field was not taken.
 */
#include "VX_StaticText.h"

#include "VX_ObjectFields.h"

std::unique_ptr<VX_VariableText> VX_StaticText::Clone() const
{
    return std::make_unique<VX_StaticText>(*this);
}

bool VX_StaticText::ReadField(std::string_view key, VX_FieldReader& fields)
{
    if (key != "VTEXT")
        return false;
    m_text = VX_ObjectFields::ReadText(fields);
    return true;
}

void VX_StaticText::SaveFields(VX_Archive& ar) const
{
    VX_ObjectFields::WriteText(ar, "VTEXT", m_text);
}
