#include "VX_DateText.h"

#include "VX_ObjectFields.h"

using namespace VX_ObjectFields;

bool VX_DateText::ReadField(std::string_view key, VX_FieldReader& fields)
{
    if (key != "VFORMAT")
        return ReadAffix(key, fields);
    m_data.m_format = ReadText(fields);
    return true;
}

void VX_DateText::SaveFields(VX_Archive& ar) const
{
    WriteText(ar, "VFORMAT", m_data.m_format);
    SaveAffixes(ar);
}
