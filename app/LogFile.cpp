/*
 * Init stores its settings and switches the log on, so SetEnabled must come after it to count.
 */
#include "LogFile.h"

CLogFile g_LogFile;

void CLogFile::Init(const QString& folder, unsigned lineLimit)
{
    m_folder = folder;
    m_lineLimit = lineLimit;
    m_enabled = 1;
}

int CLogFile::Write(const char*, ...)
{
    return 0;
}
