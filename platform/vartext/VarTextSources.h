#pragma once
// CVarTextSources: the application's VX_ContentSources. Files are read once per run (paths
// relative to the job's folder); serial ports and TCP/IP peers are opened at a run's first
// request and closed at its end (EndRun), in the module HostPeers.h loads at the first such
// request (a module that cannot be loaded stops the run with its reason). While it waits for a
// peer the user-interface thread runs a local event loop that lets input through to a modal
// window only, so the mark dialog's Stop gets through and cancels at once. The first failure
// of a run is kept and shown by the caller once the run has ended.
// User-interface thread.

#include "HostPeers.h"

#include <VX_ContentSources.h>

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace VarTextFiles {
class XlsBook;
}

/// Asks the operator for a keyboard item's text; the user interface implements it.
class COperatorPrompt
{
public:
    virtual ~COperatorPrompt() = default;
    /// `count` > 0: exactly that many characters. False when the operator cancelled.
    virtual bool Ask(const QString& prompt, int count, QString& answer) = 0;
};

class CVarTextSources : public VX_ContentSources
{
public:
    CVarTextSources();
    ~CVarTextSources() override;
    CVarTextSources(const CVarTextSources&) = delete;
    CVarTextSources& operator=(const CVarTextSources&) = delete;

    /// Relative file names are taken from here (the job's folder; empty: the working folder).
    void SetJobFolder(const QString& folder) { m_jobFolder = folder; }
    void SetPrompt(COperatorPrompt* prompt) { m_prompt = prompt; }
    /// Tests run on a virtual clock.
    void SetClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    /// True while a stop is pending: a wait for a peer ends at once.
    void SetStopCheck(std::function<bool()> stopped) { m_waits.m_stopped = std::move(stopped); }
    /// Connection and reply time-outs in ms (2 s and 5 s).
    void SetTimeouts(int connectMs, int replyMs)
    {
        m_waits.m_connectMs = connectMs;
        m_waits.m_replyMs = replyMs;
    }

    /// The run has ended: ports and connections close, file contents are read again next run.
    void EndRun();
    /// The failure that stopped the last run (empty when none); cleared by the call.
    QString TakeFailure();

    QDateTime Now() override;
    FileRead ReadFileItem(const tagFileTextData& data, QString& text, QString& error) override;
    bool AskSerialPort(const tagComPortTextData& data, QString& reply, QString& error) override;
    bool AskTcpIp(const tagTcpIpTextData& data, QString& reply, QString& error) override;
    bool AskOperator(const tagKeyboardTextData& data, QString& answer) override;
    void ReportFailure(const QString& message) override;

private:
    QString Resolve(const QString& name) const;
    /// The peers of this run, from the module loaded at the first call; null with `error`.
    CHostPeers* Peers(QString& error);

    QString m_jobFolder;
    COperatorPrompt* m_prompt = nullptr;
    std::function<QDateTime()> m_clock;
    HostWaits m_waits;
    QHash<QString, QStringList> m_textFiles; ///< resolved path -> lines, this run
    QHash<QString, QString> m_wholeFiles;
    QHash<QString, std::shared_ptr<VarTextFiles::XlsBook>> m_books;
    std::unique_ptr<CHostPeers> m_peers; ///< after m_waits: it reads them until its end
    QString m_failure;
};
