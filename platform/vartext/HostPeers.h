#pragma once
// Between the variable-text sources and their serial-port and TCP/IP peers, a module of its own
// ("lumora-hosts.so", built beside the program) loaded at the first use of a peer, of the serial
// port list or of an address check: Qt Network (with krb5, gssapi, ...) and Qt SerialPort (with
// udev) then cost a start of the program nothing. Both sides are built with the same compiler
// and Qt, so Qt's types cross; no exception does. User-interface thread.

#include <QString>
#include <QStringList>

#include <functional>

/// The waits of a run, owned by the caller and read at each wait.
struct HostWaits
{
    int m_connectMs = 2000;
    int m_replyMs = 5000;
    std::function<bool()> m_stopped; ///< true while a stop is pending
};

struct HostSerialSettings
{
    QString m_name;
    int m_baudRate = 115200;
    int m_dataBits = 8; ///< 7 or 8 (others are refused)
    int m_stopBits = 0; ///< index: 0 "1", 1 "1.5" (refused), 2 "2"
    int m_parity = 0;   ///< index: none, odd, even, mark, space
};

/// The open connections and ports of a run. Each call sends the request (the command and
/// CR LF), waits for the reply line and is false with `error` (the reason, without the peer)
/// on failure; a failed peer is closed, a peer that answers and closes is asked anew next time.
class CHostPeers
{
public:
    virtual ~CHostPeers() = default;
    virtual bool AskTcpIp(const QString& address, int port, const QString& command, bool unicode,
                          QString& reply, QString& error) = 0;
    virtual bool AskSerialPort(const HostSerialSettings& settings, const QString& command, bool unicode,
                               QString& reply, QString& error) = 0;
    /// Closes every connection and port.
    virtual void EndRun() = 0;
};

/// The module's table, returned by its one entry kHostModuleSymbol.
struct HostModule
{
    /// A new set of peers waiting as `waits` says at each wait (`waits` outlives it).
    CHostPeers* (*m_makePeers)(const HostWaits* waits);
    /// The system's serial ports (device paths).
    QStringList (*m_serialPorts)();
    /// The IPv4 address in `text` (an IPv4-mapped IPv6 address too); false when it is none.
    bool (*m_parseIPv4)(const QString& text, quint32& address);
};
using HostModuleFn = const HostModule* (*)();
inline constexpr const char kHostModuleSymbol[] = "LumoraHostModule";

/// The module's table, loaded at the first call; null with `why` (for the operator: what
/// cannot be used and the loader's words) when it cannot be loaded.
const HostModule* LoadHostModule(QString& why);
/// Tests: the module is looked for at `path` only, from the next call on (a path that does not
/// exist: a missing module).
void SetHostModulePathForTest(const QString& path);
