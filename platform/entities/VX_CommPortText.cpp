/*
 * Asks the serial port for a text value through the content sources and keeps the port settings in
 * the job file. The value is taken over only when the port has answered; a failure of either step
 * makes the update fail.
 */
#include "VX_CommPortText.h"

#include "VX_ContentSources.h"
#include "VX_ObjectFields.h"

using namespace VX_ObjectFields;

bool VX_CommPortText::UpdateFromHost(VX_ContentSources& sources, QString& error)
{
    QString reply;
    bool changed = false;
    return sources.AskSerialPort(m_data, reply, error) && TakeValue(reply, changed, error);
}

bool VX_CommPortText::ReadField(std::string_view key, VX_FieldReader& fields)
{
    if (ReadAffix(key, fields))
        return true;
    if (key == "VCOM") {
        m_data.m_port = ReadByte(fields);
        m_data.m_dataBits = ReadByte(fields);
        m_data.m_stopBits = ReadByte(fields);
        m_data.m_parity = ReadByte(fields);
        m_data.m_unicode = fields.Int();
        m_data.m_baudRate = fields.Int();
        // Gives jobs without a stored name one made from the index: port 2 becomes COM3. A
        // VPORTNAME line read later replaces it, so SaveFields must keep writing VCOM before
        // VPORTNAME.
        m_data.m_portName = QStringLiteral("COM%1").arg(m_data.m_port + 1);
    } else if (key == "VPORTNAME") {
        m_data.m_portName = ReadText(fields);
    } else if (key == "VCOMMAND") {
        m_data.m_command = ReadText(fields);
    } else {
        return false;
    }
    return true;
}

void VX_CommPortText::SaveFields(VX_Archive& ar) const
{
    VX_FieldWriter("VCOM")
        .Add(static_cast<int>(m_data.m_port))
        .Add(static_cast<int>(m_data.m_dataBits))
        .Add(static_cast<int>(m_data.m_stopBits))
        .Add(static_cast<int>(m_data.m_parity))
        .Add(m_data.m_unicode)
        .Add(m_data.m_baudRate)
        .WriteTo(ar);
    WriteText(ar, "VCOMMAND", m_data.m_command);
    WriteText(ar, "VPORTNAME", m_data.m_portName);
    SaveAffixes(ar);
}
