#include "VX_FileText.h"

#include "VX_ObjectFields.h"

using namespace VX_ObjectFields;

bool VX_FileText::ReadField(std::string_view key, VX_FieldReader& fields)
{
    if (ReadAffix(key, fields))
        return true;
    if (key == "VFILE") {
        m_data.m_fileKind = ReadByte(fields);
        m_data.m_line = fields.Int();
        m_data.m_column = fields.Int();
        m_data.m_increment = fields.Int();
        m_data.m_sheetIndex = fields.Int();
        m_data.m_autoLoop = fields.Int();
        m_data.m_wholeFile = fields.Int();
        m_data.m_autoLineBreak = fields.Int();
    } else if (key == "VFILENAME") {
        m_data.m_fileName = ReadText(fields);
    } else {
        return false;
    }
    return true;
}

void VX_FileText::SaveFields(VX_Archive& ar) const
{
    VX_FieldWriter("VFILE")
        .Add(static_cast<int>(m_data.m_fileKind))
        .Add(m_data.m_line)
        .Add(m_data.m_column)
        .Add(m_data.m_increment)
        .Add(m_data.m_sheetIndex)
        .Add(m_data.m_autoLoop)
        .Add(m_data.m_wholeFile)
        .Add(m_data.m_autoLineBreak)
        .WriteTo(ar);
    SaveAffixes(ar);
    WriteText(ar, "VFILENAME", m_data.m_fileName);
}
