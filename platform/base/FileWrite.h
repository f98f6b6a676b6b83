#pragma once
// The one way the system writes a file. A whole file (settings, pens, jobs, pictures) goes to a
// temporary file beside its target, every byte is checked as it is written, the data is synced
// and only then is the target replaced by a rename: a write that fails leaves the old file as
// it was and says why. The first write of a run into a folder removes the temporary files that
// writes of ended processes (a save killed mid-write) left there. Appended files (logs, the board's record)
// check every byte of each append and cut a failed append off again, so the file only ever holds whole
// appends. Tests make the writes fail on purpose through SetWriteFault. Each object on one thread; different
// objects on different threads.

#include <cstddef>
#include <string>
#include <string_view>

/// The ways a write can fail, for SetWriteFault.
enum class WriteFault
{
    None,
    Open,     ///< the file cannot be created
    DiskFull, ///< the disk fills up after `afterBytes` bytes
    Error,    ///< the device reports an error after `afterBytes` bytes
    Sync,     ///< the data cannot be synced to the disk
    Rename,   ///< the target cannot be replaced
};

/// Makes every following write through this file fail in the given way until it is set back to
/// WriteFault::None. For tests; any thread.
void SetWriteFault(WriteFault fault, std::size_t afterBytes = 0);

/// A file written whole and put in place of its target at Commit().
class CFileWriter
{
public:
    /// Creates the temporary file; a failure shows in Ok() and Error().
    explicit CFileWriter(std::string path);
    /// Without a successful Commit() the temporary file goes and the target stays as it was.
    ~CFileWriter();
    CFileWriter(const CFileWriter&) = delete;
    CFileWriter& operator=(const CFileWriter&) = delete;

    /// Writes all of the bytes; false (and nothing more is written) once a write failed.
    bool Write(std::string_view bytes);
    /// Syncs the data and renames the file over its target; false when any step failed.
    bool Commit();

    bool Ok() const { return m_error.empty(); }
    /// Why the write failed, as a short text for the user ("the disk is full: 4096 bytes were
    /// not written"); empty while all is well.
    const std::string& Error() const { return m_error; }
    /// Bytes written so far.
    std::size_t Written() const { return m_written; }

private:
    void Fail(int error, std::size_t notWritten);

    std::string m_path; ///< the file replaced, a link followed
    std::string m_temp; ///< the temporary file, empty when none was created
    int m_fd = -1;
    std::size_t m_written = 0;
    std::size_t m_kicked = 0; ///< bytes already handed to the disk's write-back
    std::string m_error;
};

/// Writes the whole file atomically; false with the reason in `error` (when given).
bool WriteFileAtomic(const std::string& path, std::string_view data, std::string* error = nullptr);

/// A file only ever appended to. Opened (created when missing) at construction.
class CAppendFile
{
public:
    CAppendFile() = default;
    explicit CAppendFile(const std::string& path) { Open(path); }
    ~CAppendFile();
    CAppendFile(const CAppendFile&) = delete;
    CAppendFile& operator=(const CAppendFile&) = delete;

    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    /// Appends all of the bytes, or none: a failed append is cut off again. False on failure.
    bool Append(std::string_view bytes);
    const std::string& Error() const { return m_error; }

private:
    int m_fd = -1;
    std::string m_error;
};

/// The short text for a failed write of which `notWritten` bytes did not arrive.
std::string WriteErrorText(int error, std::size_t notWritten);
