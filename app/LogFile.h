#pragma once
// The operation log writer (g_LogFile), shared by every thread. This is its interface; the
// daily files, line limits and follow-on files come with the log work, and until then it
// writes nothing.

#include <QString>

class CLogFile
{
public:
    void Init(const QString& folder, unsigned lineLimit);
    void SetEnabled(int enabled) { m_enabled = enabled; }
    void SetTimeStamp(bool on) { m_timeStamp = on; }
    void SetPrefix(bool on) { m_prefix = on; }
    /// One line, printf-style; 1 when written (or suppressed by the switch), 0 otherwise.
    int Write(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    QString m_folder;
    unsigned m_lineLimit = 0;
    int m_enabled = 0;
    bool m_timeStamp = false;
    bool m_prefix = false;
};

extern CLogFile g_LogFile;
