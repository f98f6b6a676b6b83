#pragma once
// VX_TcpIpText: a string received over TCP/IP in the variable content of a text, asked for
// through VX_ContentSources before every mark.

#include "VX_RecordText.h"

#include <array>
#include <cstdint>

struct tagTcpIpTextData
{
    std::array<std::uint8_t, 4> m_ip{127, 0, 0, 1}; ///< first field first
    int m_unicode = 0;
    int m_port = 1000;
    QString m_prefix;
    QString m_suffix;
    QString m_command = QStringLiteral("TCP:Give me string!");

    bool operator==(const tagTcpIpTextData&) const = default;
};

class VX_TcpIpText final : public VX_RecordText<VX_TcpIpText, tagTcpIpTextData, VariableTextType::TcpIp>
{
public:
    bool IsFromHost() const override { return true; }
    bool UpdateFromHost(VX_ContentSources& sources, QString& error) override;
    bool VariesPerMark() const override { return true; }
    bool ReadField(std::string_view key, VX_FieldReader& fields) override;

protected:
    void SaveFields(VX_Archive& ar) const override;
};
