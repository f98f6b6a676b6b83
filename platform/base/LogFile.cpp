/*
 * Appends log lines to a file picked by day and line limit, with all state in one object behind
 * m_lock. Init picks and opens the file; each write then goes through writeLocked, which opens the
 * next file when the limit is reached and only notes a failure. The public writers release the
 * lock before tellFailure passes that note on, at most once for each handler set.
 */
#include "LogFile.h"

#include <AppDirectory.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

CLogFile g_LogFile;

namespace {

constexpr std::size_t kLineBufferSize = 3000;

/// Lines a file holds now (a last line without its line end counts too).
unsigned CountLines(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return 0;
    unsigned lines = 0;
    // Starting with '\n' makes an empty file count 0 lines, while "a\nb" gives one line end plus
    // an open last line, so 2.
    char last = '\n';
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
        for (std::size_t i = 0; i < n; ++i)
            lines += buffer[i] == '\n';
        last = buffer[n - 1];
    }
    std::fclose(f);
    return lines + (last != '\n');
}

/// The local time now in strftime's format.
std::string LocalTime(const char* format)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    if (!localtime_r(&now, &local))
        return {};
    char text[64];
    const std::size_t n = std::strftime(text, sizeof text, format, &local);
    return std::string(text, n);
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

} // namespace

CLogFile::~CLogFile() = default;

void CLogFile::Init(const std::string& folder, unsigned lineLimit)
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

std::string CLogFile::CurrentFile() const
{
    std::lock_guard lock(m_lock);
    return m_file.IsOpen() ? m_stem + ".log" : std::string();
}

void CLogFile::OpenFile()
{
    // The folder may come with or without its trailing separator.
    std::string folder = m_folder;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::string date = LocalTime("%Y%m%d");
    std::string stem = folder + '/' + date;
    unsigned existing = 0;
    // The limit counts lines, so a day file appended to goes on counting from what it holds.
    for (int n = 1; m_lineLimit != 0 && FileExists(stem + ".log"); ++n) {
        // With a limit of 1000, a full day file and a "-1" file of 400 lines, the first pass moves
        // on to "-1" and the second stops there, so counting resumes at 400. existing goes back to
        // 0 because the next name may not exist yet.
        existing = CountLines(stem + ".log");
        if (existing < m_lineLimit)
            break;
        existing = 0;
        stem = folder + '/' + date + '-' + std::to_string(n);
    }
    // The stem is kept even when opening fails, so writeLocked can tell a failed file from a
    // missing Init and name it.
    m_stem = stem;
    m_file.Open(stem + ".log");
    m_lineCount = m_lineLimit != 0 ? existing : 0;
}

int CLogFile::WriteLine(std::string_view message)
{
    int written = 0;
    {
        // The lock ends with this block because tellFailure takes it again, and one thread must
        // not lock a std::mutex twice.
        std::lock_guard lock(m_lock);
        written = writeLocked(message);
    }
    if (!written)
        tellFailure();
    return written;
}

void CLogFile::SetFailureHandler(FailureHandler handler)
{
    std::lock_guard lock(m_lock);
    m_failureHandler = std::move(handler);
    // A new handler is a new run of the program: its first failure is told again.
    m_failureTold = false;
    m_failure.clear();
}

void CLogFile::tellFailure()
{
    FailureHandler handler;
    std::string file, reason;
    {
        std::lock_guard lock(m_lock);
        if (m_failure.empty() || m_failureTold || !m_failureHandler)
            return;
        m_failureTold = true;
        handler = m_failureHandler;
        file.swap(m_failedFile);
        reason.swap(m_failure);
    }
    // Called on a copy and without the lock, so the handler may write to the log or set a new
    // handler without a deadlock.
    handler(file, reason);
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
    // vsnprintf returns the length the full text would have, so 5000 for a buffer of 3000 is
    // brought down to the 2999 characters really there.
    const std::size_t length = std::min(static_cast<std::size_t>(n), sizeof line - 1);
    int written = 0;
    {
        std::lock_guard lock(m_lock);
        written = writeLocked(std::string_view(line, length));
    }
    if (!written)
        tellFailure();
    return written;
}

int CLogFile::writeLocked(std::string_view message)
{
    // No failure is noted here, so writing before Init does not reach the handler.
    if (m_stem.empty())
        return 0;
    if (!m_enabled)
        return 1;
    if (m_lineLimit != 0 && m_lineCount >= m_lineLimit)
        OpenFile();
    if (!m_file.IsOpen()) {
        // The first failure is kept until it is told, so a later one does not hide the cause.
        if (m_failure.empty()) {
            m_failedFile = m_stem + ".log";
            m_failure = m_file.Error().empty() ? std::string("it cannot be opened") : m_file.Error();
        }
        return 0;
    }
    if (message.size() > kLineBufferSize - 1)
        message = message.substr(0, kLineBufferSize - 1);
    // One append per line, so that a full disk leaves no half line behind.
    std::string line;
    if (m_prefixOn)
        line.append(m_prefix).append(" : ");
    if (m_timeStamp)
        line.append(LocalTime("%m/%d/%Y %H:%M:%S")).append(" : ");
    line.append(message).push_back('\n');
    if (!m_file.Append(line)) {
        if (m_failure.empty()) {
            m_failedFile = m_stem + ".log";
            m_failure = m_file.Error();
        }
        return 0;
    }
    ++m_lineCount;
    return 1;
}

std::string CLogFile::GetModuleTitle(const std::string& path)
{
    // A backslash anywhere takes precedence over '/'. "/opt/app/tool.bin" gives "tool", and
    // ".profile" stays whole because its dot comes first.
    std::size_t slash = path.rfind('\\');
    if (slash == std::string::npos)
        slash = path.rfind('/');
    std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = title.rfind('.');
    if (dot != std::string::npos && dot > 0)
        title.resize(dot);
    return title;
}

std::string CLogFile::GetModuleDirectory(const std::string& path)
{
    std::size_t slash = path.rfind('\\');
    if (slash == std::string::npos)
        slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
