/*
 * Takes the first argument after the program name that has no leading "-" as the file to open,
 * ignoring later names.
 */
#include "CommandLineInfo.h"

void CCommandLineInfo::ParseCommandLine(const QStringList& args)
{
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a.startsWith(QLatin1Char('-')))
            continue; // options of their own are not ours
        if (m_strFileName.isEmpty()) {
            m_strFileName = a;
            m_nShellCommand = FileOpen;
        }
    }
}
