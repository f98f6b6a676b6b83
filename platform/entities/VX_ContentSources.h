#pragma once
// VX_ContentSources: what variable-text items read at marking time from outside the job: the
// clock, lines and cells of data files, replies of serial-port and TCP/IP peers and the
// operator's answers. The application provides one (platform/vartext); tests give their own.
// User-interface thread.

#include <QDateTime>
#include <QString>

struct tagFileTextData;
struct tagComPortTextData;
struct tagTcpIpTextData;
struct tagKeyboardTextData;

class VX_ContentSources
{
public:
    virtual ~VX_ContentSources() = default;

    /// Local time.
    virtual QDateTime Now() = 0;

    enum class FileRead
    {
        Ok,
        PastEnd, ///< the line (row) lies after the file's last one
        Failed,  ///< `error` says why
    };
    /// The item's line, whole file or cell, as its record says.
    virtual FileRead ReadFileItem(const tagFileTextData& data, QString& text, QString& error) = 0;
    /// Sends the item's command and returns the peer's reply; false with `error`.
    virtual bool AskSerialPort(const tagComPortTextData& data, QString& reply, QString& error) = 0;
    virtual bool AskTcpIp(const tagTcpIpTextData& data, QString& reply, QString& error) = 0;
    /// The operator's entry; false when the operator cancelled.
    virtual bool AskOperator(const tagKeyboardTextData& data, QString& answer) = 0;

    /// Why a refresh stopped the run, naming object and item; shown when the run has ended.
    virtual void ReportFailure(const QString& message) = 0;
};
