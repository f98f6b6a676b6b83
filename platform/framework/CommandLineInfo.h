#pragma once
// What the command line asks for at start-up: a new document, or the job file it names.

#include <QString>
#include <QStringList>

class CCommandLineInfo
{
public:
    enum ShellCommand
    {
        FileNew,
        FileOpen,
        FileNothing
    };

    /// args as QCoreApplication::arguments() gives them (program first, Qt's options removed).
    void ParseCommandLine(const QStringList& args);

    ShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;
};
