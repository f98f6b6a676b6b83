#pragma once
// VX_CommPortText: a string received over a serial port in the variable content of a text.
// The port is kept by name; jobs that stored only an index 0-3 read it as COM1-COM4. The reply
// is asked for through VX_ContentSources before every mark.

#include "VX_RecordText.h"

#include <cstdint>

struct tagComPortTextData
{
    std::uint8_t m_port = 0;     ///< 0 = COM1; kept for older readers, m_portName rules
    std::uint8_t m_dataBits = 8; ///< 7 or 8
    std::uint8_t m_stopBits = 0; ///< index: 0 "1", 1 "1.5", 2 "2"
    std::uint8_t m_parity = 0;   ///< index: NO, ODD, EVEN, MARK, SPACE
    int m_unicode = 0;
    int m_baudRate = 115200;
    QString m_command = QStringLiteral("COM:Give me string!");
    QString m_prefix;
    QString m_suffix;
    QString m_portName = QStringLiteral("COM1");

    bool operator==(const tagComPortTextData&) const = default;
};

class VX_CommPortText final
    : public VX_RecordText<VX_CommPortText, tagComPortTextData, VariableTextType::CommPort>
{
public:
    bool IsFromHost() const override { return true; }
    bool UpdateFromHost(VX_ContentSources& sources, QString& error) override;
    bool VariesPerMark() const override { return true; }
    bool ReadField(std::string_view key, VX_FieldReader& fields) override;

protected:
    void SaveFields(VX_Archive& ar) const override;
};
