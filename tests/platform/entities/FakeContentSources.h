#pragma once
// A VX_ContentSources for tests: a settable clock, file lines from a list, canned host replies
// and operator answers, and the failures reported.

#include "VX_CommPortText.h"
#include "VX_ContentSources.h"
#include "VX_FileText.h"
#include "VX_KeyboardText.h"
#include "VX_TcpIpText.h"

#include <QStringList>

class FakeContentSources : public VX_ContentSources
{
public:
    QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(12, 0, 0));
    QStringList fileLines;
    QStringList replies; ///< taken one per host question; empty: the host fails
    QStringList answers; ///< taken one per prompt; empty: the operator cancels
    QStringList failures;
    int hostQuestions = 0;
    int prompts = 0;

    QDateTime Now() override { return now; }
    FileRead ReadFileItem(const tagFileTextData& data, QString& text, QString&) override
    {
        if (data.m_line < 1 || data.m_line > fileLines.size())
            return FileRead::PastEnd;
        text = fileLines[data.m_line - 1];
        return FileRead::Ok;
    }
    bool AskSerialPort(const tagComPortTextData&, QString& reply, QString& error) override
    {
        return Reply(reply, error);
    }
    bool AskTcpIp(const tagTcpIpTextData&, QString& reply, QString& error) override
    {
        return Reply(reply, error);
    }
    bool AskOperator(const tagKeyboardTextData&, QString& answer) override
    {
        ++prompts;
        if (answers.isEmpty())
            return false;
        answer = answers.takeFirst();
        return true;
    }
    void ReportFailure(const QString& message) override { failures.append(message); }

private:
    bool Reply(QString& reply, QString& error)
    {
        ++hostQuestions;
        if (replies.isEmpty()) {
            error = QStringLiteral("no reply");
            return false;
        }
        reply = replies.takeFirst();
        return true;
    }
};
