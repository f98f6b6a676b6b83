#pragma once
// The operation log writer (g_LogFile), shared by every thread: one file per day named
// "%Y%m%d.log" in the log folder, and numbered follow-on files ("%Y%m%d-1.log", ...) once the
// line limit is reached. Each line may carry the program name and a time stamp
// ("%m/%d/%Y %H:%M:%S"). Every member may be called from any thread; one lock serialises the
// writes so that lines of two threads never mix and a follow-on file is opened once.

#include "FileWrite.h"

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

class CLogFile
{
public:
    CLogFile() = default;
    ~CLogFile();
    CLogFile(const CLogFile&) = delete;
    CLogFile& operator=(const CLogFile&) = delete;

    /// Enables the log, sets the folder and the line limit (0: none) and opens the day's file.
    void Init(const std::string& folder, unsigned lineLimit);
    void SetEnabled(int enabled);
    void SetTimeStamp(bool on);
    void SetPrefix(bool on);
    /// One line; the message is data and is written as it stands. 1 when written (or
    /// suppressed by the switch), 0 before Init, without an open file or when the line could
    /// not be written whole (then none of it is in the file).
    int WriteLine(std::string_view message);
    /// One line formatted from a literal format (checked by the compiler); longer than 3000
    /// characters is cut. Outside text goes in through "%s" or WriteLine, never as the format.
    int Write(const char* format, ...) __attribute__((format(printf, 2, 3)));

    /// The file written now, empty before Init or when none could be opened.
    std::string CurrentFile() const;

    /// Told (file, reason) of the first line of the program's run that could not be written,
    /// on the writing thread and outside the log's lock; later failures are not told again until
    /// a handler is set anew.
    using FailureHandler = std::function<void(const std::string& file, const std::string& reason)>;
    void SetFailureHandler(FailureHandler handler);

    /// The file title of a path: after the last '\' (else '/'), cut before the last '.'
    /// unless that dot is the first character.
    static std::string GetModuleTitle(const std::string& path);
    /// The part before the last '\' (else '/'); empty without either.
    static std::string GetModuleDirectory(const std::string& path);

private:
    void OpenFile(); // lock held
    int writeLocked(std::string_view message);
    /// Calls the handler for a failure writeLocked noted; lock not held.
    void tellFailure();

    mutable std::mutex m_lock;
    std::string m_prefix;
    std::string m_stem; ///< current file without ".log"; empty until Init
    std::string m_folder;
    int m_enabled = 0;
    bool m_timeStamp = false;
    bool m_prefixOn = false;
    unsigned m_lineLimit = 0;
    unsigned m_lineCount = 0;
    CAppendFile m_file;
    FailureHandler m_failureHandler;
    bool m_failureTold = false;
    std::string m_failedFile, m_failure; ///< noted under the lock, told outside it
};

extern CLogFile g_LogFile;
