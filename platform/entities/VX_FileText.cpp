/*
 * Fetches the record's current item through VX_ContentSources and hands it to TakeValue as the new
 * value, then moves the record's line on after the mark. m_data.m_line carries the position
 * between the two steps, and ReadField and SaveFields keep it in the job with the other settings.
 */
#include "VX_FileText.h"

#include "VX_ContentSources.h"
#include "VX_ObjectFields.h"

#include <algorithm>

using namespace VX_ObjectFields;

bool VX_FileText::UpdateBeforeMark(VX_ContentSources& sources, bool& changed, QString& error)
{
    QString text;
    VX_ContentSources::FileRead read = sources.ReadFileItem(m_data, text, error);
    if (read == VX_ContentSources::FileRead::PastEnd && m_data.m_autoLoop && m_data.m_line != 1) {
        m_data.m_line = 1;
        changed = true;
        read = sources.ReadFileItem(m_data, text, error);
    }
    if (read == VX_ContentSources::FileRead::PastEnd) {
        error =
            QStringLiteral("line %1 lies past the end of \"%2\"").arg(m_data.m_line).arg(m_data.m_fileName);
        return false;
    }
    if (read == VX_ContentSources::FileRead::Failed)
        return false;
    if (m_data.m_autoLineBreak)
        text += QLatin1Char('\n');
    return TakeValue(text, changed, error);
}

bool VX_FileText::UpdateAfterMark()
{
    const bool whole = m_data.m_fileKind == 0 && m_data.m_wholeFile;
    if (whole || m_data.m_increment == 0)
        return false;
    const long long next = static_cast<long long>(m_data.m_line) + m_data.m_increment;
    m_data.m_line = static_cast<int>(std::clamp<long long>(next, 1, 1000000000));
    return true;
}

bool VX_FileText::ReadField(std::string_view key, VX_FieldReader& fields)
{
    if (ReadAffix(key, fields))
        return true;
    if (key == "VFILE") {
        // The values carry no names: this order must stay that of SaveFields.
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
