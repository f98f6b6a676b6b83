// The module "lumora-hosts.so": the serial-port and TCP/IP peers of variable text, on Qt
// Network and Qt SerialPort.
#include "HostPeers.h"

#include "HostReply.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHash>
#include <QHostAddress>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

// Keeps sockets and ports open between questions, so later ones to the same peer reuse them.
// AskTcpIp and AskSerialPort find or open the device, then both hand it to Exchange, which writes
// the request and waits in WaitUntil. A device whose exchange fails is dropped from its map, so
// the next question opens it afresh.
class CModulePeers final : public CHostPeers
{
public:
    explicit CModulePeers(const HostWaits& waits) : m_waits(waits) {}
    ~CModulePeers() override { EndRun(); }

    // abort() drops a connection at once, without waiting for unsent data. The maps end empty, so
    // a second call, such as the destructor's after an explicit one, finds nothing to do.
    void EndRun() override
    {
        for (auto& socket : m_sockets)
            socket->abort();
        for (auto& port : m_ports)
            port->close();
        m_sockets.clear();
        m_ports.clear();
    }

    bool AskTcpIp(const QString& address, int port, const QString& command, bool unicode, QString& reply,
                  QString& error) override;
    bool AskSerialPort(const HostSerialSettings& settings, const QString& command, bool unicode,
                       QString& reply, QString& error) override;

private:
    /// Sends the request and waits for the reply line; false with `error`.
    bool Exchange(QIODevice& device, const QString& command, bool unicode, bool endsAtClose, QString& reply,
                  QString& error);
    /// Runs the local loop until `done`, the time-out or a stop; false on time-out or stop.
    bool WaitUntil(const std::function<bool()>& done, int ms, QIODevice* device, QString& error);

    const HostWaits& m_waits;
    QHash<QString, std::shared_ptr<QTcpSocket>> m_sockets; ///< "ip:port"
    QHash<QString, std::shared_ptr<QSerialPort>> m_ports;  ///< port name
};

// Blocks the caller but keeps Qt events flowing through a local loop, which sockets and ports need
// to make progress. `done` is tested first in each round, so an answer that is already there wins
// over a stop or a time-out.
bool CModulePeers::WaitUntil(const std::function<bool()>& done, int ms, QIODevice* device, QString& error)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (m_waits.m_stopped && m_waits.m_stopped()) {
            // AskTcpIp compares against this exact word to tell a stop from a time-out; change
            // both together.
            error = QStringLiteral("stopped");
            return false;
        }
        const qint64 left = ms - clock.elapsed();
        if (left <= 0) {
            error = QStringLiteral("no answer within %1 s").arg(ms / 1000.0);
            return false;
        }
        // Wakes at new data, a state change or every 20 ms to look at the stop.
        QEventLoop loop;
        QTimer tick;
        tick.setSingleShot(true);
        QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
        if (device) {
            QObject::connect(device, &QIODevice::readyRead, &loop, &QEventLoop::quit);
            QObject::connect(device, &QIODevice::aboutToClose, &loop, &QEventLoop::quit);
            if (auto* socket = qobject_cast<QAbstractSocket*>(device)) {
                QObject::connect(socket, &QAbstractSocket::stateChanged, &loop, &QEventLoop::quit);
                QObject::connect(socket, &QAbstractSocket::errorOccurred, &loop, &QEventLoop::quit);
            }
        }
        // The remaining time shortens the last tick: with 7 ms left the timer is set to 7 ms, not
        // 20.
        tick.start(static_cast<int>(std::min<qint64>(left, 20)));
        // While a modal window (the mark dialog) shows, Qt keeps input from the other windows
        // and its Stop must get through; without one, input waits, so nothing edits the job
        // under the refresh.
        const bool modal =
            qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::modalWindow();
        loop.exec(modal ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

bool CModulePeers::Exchange(QIODevice& device, const QString& command, bool unicode, bool endsAtClose,
                            QString& reply, QString& error)
{
    device.readAll(); // what an earlier reply left is no answer to this request
    const QByteArray request = HostReply::EncodeRequest(command, unicode);
    if (device.write(request) != request.size()) {
        error = QStringLiteral("the request cannot be sent");
        return false;
    }
    auto* socket = qobject_cast<QAbstractSocket*>(&device);
    QByteArray received;
    qsizetype skip = 0, length = 0;
    HostReply::Scan scan = HostReply::Scan::Incomplete;
    bool closed = false;
    const auto arrived = [&] {
        // At most 8194 bytes (4096 * 2 + 2) are gathered for one reply; each wake-up asks only for
        // what is left of that.
        received += device.read(HostReply::kMaxReplyBytes * 2 + 2 - received.size());
        scan = HostReply::FindReply(received, unicode, skip, length);
        // A closed socket may still hold unread bytes, so the peer counts as closed only once they
        // are read. For a serial port `socket` is null and this stays false.
        closed =
            socket && socket->state() != QAbstractSocket::ConnectedState && socket->bytesAvailable() == 0;
        return scan != HostReply::Scan::Incomplete || closed;
    };
    if (!WaitUntil(arrived, m_waits.m_replyMs, &device, error))
        return false;
    if (scan == HostReply::Scan::TooLong) {
        error = QStringLiteral("the reply is longer than %1 bytes").arg(HostReply::kMaxReplyBytes);
        return false;
    }
    // An incomplete scan gets here only when the peer closed. Over TCP a UTF-8 "OK" followed by a
    // close is then a full reply of 2 bytes; a close after nothing but line ends has length 0 and
    // is refused.
    if (scan == HostReply::Scan::Incomplete && (!closed || !endsAtClose || length == 0)) {
        error = QStringLiteral("the peer closed without a reply");
        return false;
    }
    const QByteArray line = received.mid(skip, length);
    return HostReply::Decode(line, unicode, reply, error);
}

bool CModulePeers::AskTcpIp(const QString& address, int port, const QString& command, bool unicode,
                            QString& reply, QString& error)
{
    const QString where = QStringLiteral("%1:%2").arg(address).arg(port);
    // Removing the entry also clears an older socket that was found closed; the local shared
    // pointer keeps the current one alive until the return.
    const auto fail = [&](const QString& why) {
        error = why;
        m_sockets.remove(where);
        return false;
    };
    std::shared_ptr<QTcpSocket> socket = m_sockets.value(where);
    if (!socket || socket->state() != QAbstractSocket::ConnectedState) {
        socket = std::make_shared<QTcpSocket>();
        socket->connectToHost(QHostAddress(address), static_cast<quint16>(port));
        QString why;
        const int connectMs = m_waits.m_connectMs;
        // Ends on either outcome: back at unconnected means the attempt failed, and the socket's
        // own error text then says why, without sitting out the time-out.
        const bool connected = WaitUntil(
            [&] {
                return socket->state() == QAbstractSocket::ConnectedState ||
                       socket->state() == QAbstractSocket::UnconnectedState;
            },
            connectMs, socket.get(), why);
        if (!connected)
            return fail(why == QStringLiteral("stopped")
                            ? why
                            : QStringLiteral("no connection within %1 s").arg(connectMs / 1000.0));
        if (socket->state() != QAbstractSocket::ConnectedState)
            return fail(socket->errorString());
        m_sockets.insert(where, socket);
    }
    if (!Exchange(*socket, command, unicode, true, reply, error))
        return fail(error);
    if (socket->state() != QAbstractSocket::ConnectedState)
        m_sockets.remove(where); // a peer that answers and closes is asked anew next time
    return true;
}

bool CModulePeers::AskSerialPort(const HostSerialSettings& settings, const QString& command, bool unicode,
                                 QString& reply, QString& error)
{
    const QString& name = settings.m_name;
    const auto fail = [&](const QString& why) {
        error = why;
        m_ports.remove(name);
        return false;
    };
    // Settings are checked and applied only when the port is opened; while it stays in the map,
    // later questions use it as it was set.
    std::shared_ptr<QSerialPort> port = m_ports.value(name);
    if (!port) {
        if (settings.m_stopBits == 1)
            return fail(QStringLiteral("1.5 stop bits are not supported"));
        if (settings.m_dataBits != 7 && settings.m_dataBits != 8)
            return fail(QStringLiteral("%1 data bits are not supported").arg(settings.m_dataBits));
        // Guards the index into `parities`, whose order follows the parity index of
        // HostSerialSettings: 2 gives even.
        if (settings.m_parity < 0 || settings.m_parity > 4)
            return fail(QStringLiteral("unknown parity %1").arg(settings.m_parity));
        static const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                       QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                       QSerialPort::SpaceParity};
        port = std::make_shared<QSerialPort>(name);
        if (!port->open(QIODevice::ReadWrite))
            return fail(port->errorString());
        // Stops at the first setting the port refuses. The port is not in the map yet, so
        // releasing the last pointer on return closes it.
        if (!port->setBaudRate(settings.m_baudRate) ||
            !port->setDataBits(settings.m_dataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8) ||
            !port->setStopBits(settings.m_stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) ||
            !port->setParity(parities[settings.m_parity]) ||
            !port->setFlowControl(QSerialPort::NoFlowControl))
            return fail(QStringLiteral("%1 baud %2: %3")
                            .arg(settings.m_baudRate)
                            .arg(QStringLiteral("cannot be set"), port->errorString()));
        m_ports.insert(name, port);
    }
    // A serial line has no close that could end a reply, so a line end is required here.
    if (!Exchange(*port, command, unicode, false, reply, error))
        return fail(error);
    return true;
}

// The caller owns the object and deletes it through the virtual destructor, which closes what is
// still open.
CHostPeers* MakePeers(const HostWaits* waits)
{
    return new CModulePeers(*waits);
}

QStringList SerialPorts()
{
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append(info.systemLocation());
    return ports;
}

// Only literal addresses parse; a host name is not looked up and yields false, with `address` set
// to 0.
bool ParseIPv4(const QString& text, quint32& address)
{
    bool ok = false;
    address = QHostAddress(text).toIPv4Address(&ok);
    return ok;
}

// Positional: the order must match the members of HostModule.
const HostModule kModule{MakePeers, SerialPorts, ParseIPv4};

} // namespace

// C linkage keeps the name unmangled, so it matches kHostModuleSymbol, and default visibility
// exports it even when the module is built with hidden symbols.
extern "C" __attribute__((visibility("default"))) const HostModule* LumoraHostModule()
{
    return &kModule;
}
