/*
 * Yields a single newline as text content; the item holds no state, so no field is read or saved.
 */
#include "VX_ReturnText.h"

std::unique_ptr<VX_VariableText> VX_ReturnText::Clone() const
{
    return std::make_unique<VX_ReturnText>(*this);
}

QString VX_ReturnText::GetString() const
{
    return QStringLiteral("\n");
}

bool VX_ReturnText::ReadField(std::string_view, VX_FieldReader&)
{
    return false;
}

void VX_ReturnText::SaveFields(VX_Archive&) const {}
