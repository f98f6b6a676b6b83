/*
 * Supplies a run with text from outside: file lines, workbook cells, TCP/IP and serial replies,
 * operator input. ReadFileItem resolves the name and then answers from caches keyed by the
 * resolved path, filling them on a miss. AskTcpIp and AskSerialPort both go through Peers, which
 * creates the peers object on first need. EndRun empties the caches, and the destructor calls it
 * too. ReportFailure and TakeFailure work beside this as a one-message mailbox.
 */
#include "VarTextSources.h"

#include "HostPeers.h"
#include "VarTextFiles.h"

#include <VX_CommPortText.h>
#include <VX_FileText.h>
#include <VX_KeyboardText.h>
#include <VX_TcpIpText.h>

#include <QDir>

CVarTextSources::CVarTextSources() = default;

CVarTextSources::~CVarTextSources()
{
    EndRun();
}

void CVarTextSources::EndRun()
{
    // Only the peers' run ends here. The object itself stays, so Peers can hand it out in the next
    // run without loading the module again.
    if (m_peers)
        m_peers->EndRun();
    m_textFiles.clear();
    m_wholeFiles.clear();
    m_books.clear();
}

QString CVarTextSources::TakeFailure()
{
    QString failure;
    // The swap leaves m_failure empty, which lets ReportFailure accept a message again.
    failure.swap(m_failure);
    return failure;
}

void CVarTextSources::ReportFailure(const QString& message)
{
    // EndRun does not touch the message, so it can be fetched after the run. Until TakeFailure
    // empties it, later messages are dropped.
    if (m_failure.isEmpty())
        m_failure = message;
}

QDateTime CVarTextSources::Now()
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

QString CVarTextSources::Resolve(const QString& name) const
{
    // An empty name stays empty; joined to the job folder it would become the path of the folder
    // itself.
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
            // A failed open stores nothing, so the next request for the same path tries again.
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
    // Both maps are filled together below, so testing one is enough for either kind of request.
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
        // A leading byte order mark would otherwise become part of the first line.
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

CHostPeers* CVarTextSources::Peers(QString& error)
{
    if (!m_peers) {
        const HostModule* module = LoadHostModule(error);
        if (!module)
            return nullptr;
        m_peers.reset(module->m_makePeers(&m_waits));
    }
    return m_peers.get();
}

bool CVarTextSources::AskTcpIp(const tagTcpIpTextData& data, QString& reply, QString& error)
{
    const QString address =
        QStringLiteral("%1.%2.%3.%4").arg(data.m_ip[0]).arg(data.m_ip[1]).arg(data.m_ip[2]).arg(data.m_ip[3]);
    const QString where = QStringLiteral("%1:%2").arg(address).arg(data.m_port);
    QString why;
    CHostPeers* peers = nullptr;
    // The port is checked before Peers is called, so a bad port is reported without loading the
    // module.
    if (data.m_port < 1 || data.m_port > 65535)
        why = QStringLiteral("the port must lie in 1-65535");
    else if ((peers = Peers(why)) &&
             peers->AskTcpIp(address, data.m_port, data.m_command, data.m_unicode != 0, reply, why))
        return true;
    error = QStringLiteral("%1: %2").arg(where, why);
    return false;
}

bool CVarTextSources::AskSerialPort(const tagComPortTextData& data, QString& reply, QString& error)
{
    const HostSerialSettings settings{data.m_portName, data.m_baudRate, data.m_dataBits, data.m_stopBits,
                                      data.m_parity};
    QString why;
    CHostPeers* peers = Peers(why);
    if (peers && peers->AskSerialPort(settings, data.m_command, data.m_unicode != 0, reply, why))
        return true;
    error = QStringLiteral("%1: %2").arg(data.m_portName, why);
    return false;
}

bool CVarTextSources::AskOperator(const tagKeyboardTextData& data, QString& answer)
{
    if (!m_prompt)
        return false;
    return m_prompt->Ask(data.m_prompt, data.m_countOn ? data.m_validCount : 0, answer);
}
