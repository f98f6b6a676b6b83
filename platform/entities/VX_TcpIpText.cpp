/*
 * Fetches a string from a TCP/IP peer through the content sources and stores the request settings
 * as VTCP, affix and VCOMMAND lines.
 */
#include "VX_TcpIpText.h"

#include "VX_ContentSources.h"
#include "VX_ObjectFields.h"

using namespace VX_ObjectFields;

bool VX_TcpIpText::UpdateFromHost(VX_ContentSources& sources, QString& error)
{
    QString reply;
    bool changed = false;
    // TakeValue runs only after a successful request. Its change flag is dropped here, because
    // VX_Text::UpdateFromHost compares the whole content before and after instead.
    return sources.AskTcpIp(m_data, reply, error) && TakeValue(reply, changed, error);
}

bool VX_TcpIpText::ReadField(std::string_view key, VX_FieldReader& fields)
{
    if (ReadAffix(key, fields))
        return true;
    if (key == "VTCP") {
        // Four address bytes, then the unicode setting and the port, in the order SaveFields
        // writes them.
        for (std::uint8_t& b : m_data.m_ip)
            b = ReadByte(fields);
        m_data.m_unicode = fields.Int();
        m_data.m_port = fields.Int();
    } else if (key == "VCOMMAND") {
        m_data.m_command = ReadText(fields);
    } else {
        return false;
    }
    return true;
}

void VX_TcpIpText::SaveFields(VX_Archive& ar) const
{
    VX_FieldWriter line("VTCP");
    for (std::uint8_t b : m_data.m_ip)
        line.Add(static_cast<int>(b));
    line.Add(m_data.m_unicode).Add(m_data.m_port).WriteTo(ar);
    SaveAffixes(ar);
    WriteText(ar, "VCOMMAND", m_data.m_command);
}
