#include "VarTextSources.h"

#include "HostReply.h"
#include "VarTextFiles.h"

#include <VX_CommPortText.h>
#include <VX_FileText.h>
#include <VX_KeyboardText.h>
#include <VX_TcpIpText.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHostAddress>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTimer>

CVarTextSources::CVarTextSources() = default;

CVarTextSources::~CVarTextSources()
{
    EndRun();
}

void CVarTextSources::EndRun()
{
    for (auto& socket : m_sockets)
        socket->abort();
    for (auto& port : m_ports)
        port->close();
    m_sockets.clear();
    m_ports.clear();
    m_textFiles.clear();
    m_wholeFiles.clear();
    m_books.clear();
}

QString CVarTextSources::TakeFailure()
{
    QString failure;
    failure.swap(m_failure);
    return failure;
}

void CVarTextSources::ReportFailure(const QString& message)
{
    if (m_failure.isEmpty())
        m_failure = message;
}

QDateTime CVarTextSources::Now()
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

QString CVarTextSources::Resolve(const QString& name) const
{
    if (name.isEmpty() || QDir::isAbsolutePath(name) || m_jobFolder.isEmpty())
        return name;
    return QDir(m_jobFolder).filePath(name);
}

VX_ContentSources::FileRead CVarTextSources::ReadFileItem(const tagFileTextData& data, QString& text,
                                                          QString& error)
{
    const QString path = Resolve(data.m_fileName);
    if (data.m_fileKind == 1) {
        auto book = m_books.value(path);
        if (!book) {
            std::unique_ptr<VarTextFiles::XlsBook> opened = VarTextFiles::XlsBook::Open(path, &error);
            if (!opened)
                return FileRead::Failed;
            book = std::move(opened);
            m_books.insert(path, book);
        }
        QString why;
        switch (book->Read(data.m_sheetIndex, data.m_line, data.m_column, text, &why)) {
        case VarTextFiles::XlsBook::Cell::Ok:
            return FileRead::Ok;
        case VarTextFiles::XlsBook::Cell::PastEnd:
            return FileRead::PastEnd;
        default:
            error = QStringLiteral("\"%1\": %2").arg(path, why);
            return FileRead::Failed;
        }
    }
    if (!m_textFiles.contains(path)) {
        const std::optional<QByteArray> bytes = VarTextFiles::ReadDataFile(path, &error);
        if (!bytes)
            return FileRead::Failed;
        QString why;
        const std::optional<QString> decoded = VarTextFiles::DecodeText(*bytes, &why);
        if (!decoded) {
            error = QStringLiteral("\"%1\": %2").arg(path, why);
            return FileRead::Failed;
        }
        QString whole = *decoded;
        if (whole.startsWith(QChar(0xFEFF)))
            whole.remove(0, 1);
        m_textFiles.insert(path, VarTextFiles::SplitLines(whole));
        whole.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m_wholeFiles.insert(path, whole);
    }
    if (data.m_wholeFile) {
        text = m_wholeFiles.value(path);
        return FileRead::Ok;
    }
    const QStringList& lines = m_textFiles[path];
    if (data.m_line < 1 || data.m_line > lines.size())
        return FileRead::PastEnd;
    text = lines[data.m_line - 1];
    return FileRead::Ok;
}

bool CVarTextSources::WaitUntil(const std::function<bool()>& done, int ms, QIODevice* device, QString& error)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (m_stopped && m_stopped()) {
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

bool CVarTextSources::Exchange(QIODevice& device, const QString& command, bool unicode, bool endsAtClose,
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
        received += device.read(HostReply::kMaxReplyBytes * 2 + 2 - received.size());
        scan = HostReply::FindReply(received, unicode, skip, length);
        closed =
            socket && socket->state() != QAbstractSocket::ConnectedState && socket->bytesAvailable() == 0;
        return scan != HostReply::Scan::Incomplete || closed;
    };
    if (!WaitUntil(arrived, m_replyMs, &device, error))
        return false;
    if (scan == HostReply::Scan::TooLong) {
        error = QStringLiteral("the reply is longer than %1 bytes").arg(HostReply::kMaxReplyBytes);
        return false;
    }
    if (scan == HostReply::Scan::Incomplete && (!closed || !endsAtClose || length == 0)) {
        error = QStringLiteral("the peer closed without a reply");
        return false;
    }
    const QByteArray line = received.mid(skip, length);
    return HostReply::Decode(line, unicode, reply, error);
}

bool CVarTextSources::AskTcpIp(const tagTcpIpTextData& data, QString& reply, QString& error)
{
    const QString address =
        QStringLiteral("%1.%2.%3.%4").arg(data.m_ip[0]).arg(data.m_ip[1]).arg(data.m_ip[2]).arg(data.m_ip[3]);
    const QString where = QStringLiteral("%1:%2").arg(address).arg(data.m_port);
    const auto fail = [&](const QString& why) {
        error = QStringLiteral("%1: %2").arg(where, why);
        m_sockets.remove(where);
        return false;
    };
    if (data.m_port < 1 || data.m_port > 65535)
        return fail(QStringLiteral("the port must lie in 1-65535"));
    std::shared_ptr<QTcpSocket> socket = m_sockets.value(where);
    if (!socket || socket->state() != QAbstractSocket::ConnectedState) {
        socket = std::make_shared<QTcpSocket>();
        socket->connectToHost(QHostAddress(address), static_cast<quint16>(data.m_port));
        QString why;
        const bool connected = WaitUntil(
            [&] {
                return socket->state() == QAbstractSocket::ConnectedState ||
                       socket->state() == QAbstractSocket::UnconnectedState;
            },
            m_connectMs, socket.get(), why);
        if (!connected)
            return fail(why == QStringLiteral("stopped")
                            ? why
                            : QStringLiteral("no connection within %1 s").arg(m_connectMs / 1000.0));
        if (socket->state() != QAbstractSocket::ConnectedState)
            return fail(socket->errorString());
        m_sockets.insert(where, socket);
    }
    QString why;
    if (!Exchange(*socket, data.m_command, data.m_unicode != 0, true, reply, why))
        return fail(why);
    if (socket->state() != QAbstractSocket::ConnectedState)
        m_sockets.remove(where); // a peer that answers and closes is asked anew next time
    return true;
}

bool CVarTextSources::AskSerialPort(const tagComPortTextData& data, QString& reply, QString& error)
{
    const QString name = data.m_portName;
    const auto fail = [&](const QString& why) {
        error = QStringLiteral("%1: %2").arg(name, why);
        m_ports.remove(name);
        return false;
    };
    std::shared_ptr<QSerialPort> port = m_ports.value(name);
    if (!port) {
        if (data.m_stopBits == 1)
            return fail(QStringLiteral("1.5 stop bits are not supported"));
        if (data.m_dataBits != 7 && data.m_dataBits != 8)
            return fail(QStringLiteral("%1 data bits are not supported").arg(data.m_dataBits));
        static const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                       QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                       QSerialPort::SpaceParity};
        if (data.m_parity > 4)
            return fail(QStringLiteral("unknown parity %1").arg(data.m_parity));
        port = std::make_shared<QSerialPort>(name);
        if (!port->open(QIODevice::ReadWrite))
            return fail(port->errorString());
        if (!port->setBaudRate(data.m_baudRate) ||
            !port->setDataBits(data.m_dataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8) ||
            !port->setStopBits(data.m_stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) ||
            !port->setParity(parities[data.m_parity]) || !port->setFlowControl(QSerialPort::NoFlowControl))
            return fail(QStringLiteral("%1 baud %2: %3")
                            .arg(data.m_baudRate)
                            .arg(QStringLiteral("cannot be set"), port->errorString()));
        m_ports.insert(name, port);
    }
    QString why;
    if (!Exchange(*port, data.m_command, data.m_unicode != 0, false, reply, why))
        return fail(why);
    return true;
}

bool CVarTextSources::AskOperator(const tagKeyboardTextData& data, QString& answer)
{
    if (!m_prompt)
        return false;
    return m_prompt->Ask(data.m_prompt, data.m_countOn ? data.m_validCount : 0, answer);
}
