#include "LogFile.h"

#include <AppDirectory.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdarg>

CLogFile g_LogFile;

namespace {

constexpr std::size_t kLineBufferSize = 3000;

/// Lines a file holds now (a last line without its line end counts too).
unsigned CountLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    unsigned lines = 0;
    char last = '\n';
    char buffer[65536];
    for (qint64 n; (n = f.read(buffer, sizeof buffer)) > 0;) {
        for (qint64 i = 0; i < n; ++i)
            lines += buffer[i] == '\n';
        last = buffer[n - 1];
    }
    return lines + (last != '\n');
}

} // namespace

CLogFile::~CLogFile()
{
    if (m_file)
        std::fclose(m_file);
}

void CLogFile::Init(const QString& folder, unsigned lineLimit)
{
    std::lock_guard lock(m_lock);
    m_enabled = 1;
    m_lineLimit = lineLimit;
    m_prefix = GetModuleTitle(GetModuleFileName());
    m_folder = folder;
    OpenFile();
}

void CLogFile::SetEnabled(int enabled)
{
    std::lock_guard lock(m_lock);
    m_enabled = enabled;
}

void CLogFile::SetTimeStamp(bool on)
{
    std::lock_guard lock(m_lock);
    m_timeStamp = on;
}

void CLogFile::SetPrefix(bool on)
{
    std::lock_guard lock(m_lock);
    m_prefixOn = on;
}

QString CLogFile::CurrentFile() const
{
    std::lock_guard lock(m_lock);
    return m_file ? m_stem + QStringLiteral(".log") : QString();
}

void CLogFile::OpenFile()
{
    // The folder may come with or without its trailing separator.
    QString folder = QDir::fromNativeSeparators(m_folder);
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    QString stem = folder + QLatin1Char('/') + date;
    unsigned existing = 0;
    // The limit counts lines, so a day file appended to goes on counting from what it holds.
    for (int n = 1; m_lineLimit != 0 && QFile::exists(stem + QStringLiteral(".log")); ++n) {
        existing = CountLines(stem + QStringLiteral(".log"));
        if (existing < m_lineLimit)
            break;
        existing = 0;
        stem = folder + QLatin1Char('/') + date + QStringLiteral("-%1").arg(n);
    }
    if (m_file)
        std::fclose(m_file);
    m_stem = stem;
    m_file = std::fopen(QFile::encodeName(stem + QStringLiteral(".log")).constData(), "a+");
    m_lineCount = m_lineLimit != 0 ? existing : 0;
}

int CLogFile::WriteLine(std::string_view message)
{
    std::lock_guard lock(m_lock);
    return writeLocked(message);
}

int CLogFile::Write(const char* format, ...)
{
    if (!format)
        return 0;
    char line[kLineBufferSize];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0)
        return 0;
    const std::size_t length = std::min(static_cast<std::size_t>(n), sizeof line - 1);
    std::lock_guard lock(m_lock);
    return writeLocked(std::string_view(line, length));
}

int CLogFile::writeLocked(std::string_view message)
{
    if (m_stem.isEmpty())
        return 0;
    if (!m_enabled)
        return 1;
    if (m_lineLimit != 0 && m_lineCount >= m_lineLimit)
        OpenFile();
    if (!m_file)
        return 0;
    if (message.size() > kLineBufferSize - 1)
        message = message.substr(0, kLineBufferSize - 1);
    if (m_prefixOn) {
        std::fputs(m_prefix.toLocal8Bit().constData(), m_file);
        std::fputs(" : ", m_file);
    }
    if (m_timeStamp) {
        const QByteArray stamp =
            QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")).toLatin1();
        std::fwrite(stamp.constData(), 1, static_cast<std::size_t>(stamp.size()), m_file);
        std::fputs(" : ", m_file);
    }
    std::fwrite(message.data(), 1, message.size(), m_file);
    std::fputc('\n', m_file);
    ++m_lineCount;
    std::fflush(m_file);
    return 1;
}

QString CLogFile::GetModuleTitle(const QString& path)
{
    qsizetype slash = path.lastIndexOf(QLatin1Char('\\'));
    if (slash < 0)
        slash = path.lastIndexOf(QLatin1Char('/'));
    QString title = path.mid(slash + 1);
    const qsizetype dot = title.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        title.truncate(dot);
    return title;
}

QString CLogFile::GetModuleDirectory(const QString& path)
{
    qsizetype slash = path.lastIndexOf(QLatin1Char('\\'));
    if (slash < 0)
        slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}
