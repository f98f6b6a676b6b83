#include "FileWrite.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kWritebackStep = std::size_t{4} << 20;

std::atomic<WriteFault> g_fault{WriteFault::None};
std::atomic<std::size_t> g_faultAfter{0};

WriteFault Fault()
{
    return g_fault.load(std::memory_order_relaxed);
}

std::string SystemText(int error)
{
    return std::system_category().message(error);
}

// How many of `wanted` bytes may still be written when `done` were written before, under the
// fault set; -1 when no fault limits it.
long long FaultLimit(std::size_t done, std::size_t wanted, int& error)
{
    const WriteFault f = Fault();
    if (f != WriteFault::DiskFull && f != WriteFault::Error)
        return -1;
    error = f == WriteFault::DiskFull ? ENOSPC : EIO;
    const std::size_t after = g_faultAfter.load(std::memory_order_relaxed);
    const std::size_t room = after > done ? after - done : 0;
    return static_cast<long long>(room < wanted ? room : wanted);
}

// Writes all bytes; gives how many were written and sets `error` when not all were.
std::size_t WriteAll(int fd, std::string_view bytes, std::size_t doneBefore, int& error)
{
    error = 0;
    std::size_t done = 0;
    const long long limit = FaultLimit(doneBefore, bytes.size(), error);
    const std::size_t allowed = limit < 0 ? bytes.size() : static_cast<std::size_t>(limit);
    while (done < allowed) {
        const ssize_t n = ::write(fd, bytes.data() + done, allowed - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return done;
        }
        if (n == 0) {
            error = EIO;
            return done;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// The pid of a temporary file this writer names "<target>.tmp<pid>-<n>", or 0 for any other name.
long TemporaryFilePid(const std::string& name)
{
    const std::size_t mark = name.rfind(".tmp");
    if (mark == std::string::npos || mark == 0)
        return 0;
    const std::size_t dash = name.find('-', mark + 4);
    const auto digits = [&name](std::size_t from, std::size_t to) {
        if (from >= to)
            return false;
        for (std::size_t i = from; i < to; ++i)
            if (name[i] < '0' || name[i] > '9')
                return false;
        return true;
    };
    if (dash == std::string::npos || dash - (mark + 4) > 9 || !digits(mark + 4, dash) ||
        !digits(dash + 1, name.size()))
        return 0;
    return std::stol(name.substr(mark + 4, dash - (mark + 4)));
}

// A save killed while it wrote leaves its temporary file behind. The first save of a run into
// a folder removes those of processes that are gone; files of a living process (this one's
// other writers among them) and every other name stay.
void RemoveLeftTemporaries(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    static std::mutex lock;
    static std::set<std::string> swept;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!swept.insert(folder.string()).second)
            return;
    }
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long pid = TemporaryFilePid(name);
        if (pid <= 0 || pid == ::getpid() || !it->is_regular_file(ec))
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        fs::remove(it->path(), ec);
        ec.clear();
    }
}

} // namespace

void SetWriteFault(WriteFault fault, std::size_t afterBytes)
{
    g_faultAfter.store(afterBytes, std::memory_order_relaxed);
    g_fault.store(fault, std::memory_order_relaxed);
}

std::string WriteErrorText(int error, std::size_t notWritten)
{
    if (error == ENOSPC || error == EDQUOT) {
        std::string text = error == ENOSPC ? "the disk is full" : "the disk quota is used up";
        if (notWritten > 0)
            text += ": " + std::to_string(notWritten) + " bytes were not written";
        return text;
    }
    return "the file could not be written (" + SystemText(error) + ")";
}

CFileWriter::CFileWriter(std::string path) : m_path(std::move(path))
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // A link is followed, so that the file it names is replaced and the link stays.
    if (fs::is_symlink(m_path, ec)) {
        const fs::path target = fs::weakly_canonical(m_path, ec);
        if (ec) {
            m_error = "the link could not be followed (" + ec.message() + ")";
            return;
        }
        m_path = target.string();
    }
    if (Fault() == WriteFault::Open) {
        m_error = "the file could not be created (" + SystemText(EACCES) + ")";
        return;
    }
    RemoveLeftTemporaries(fs::path(m_path).parent_path());
    // Beside the target, so the rename never crosses file systems; named after this process
    // and this write, so two writers never share one.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temp = m_path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        m_fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        m_error = "the file could not be created (" + SystemText(errno) + ")";
        m_temp.clear();
    }
}

CFileWriter::~CFileWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
}

void CFileWriter::Fail(int error, std::size_t notWritten)
{
    if (m_error.empty())
        m_error = WriteErrorText(error, notWritten);
}

bool CFileWriter::Write(std::string_view bytes)
{
    if (!Ok())
        return false;
    int error = 0;
    const std::size_t done = WriteAll(m_fd, bytes, m_written, error);
    m_written += done;
    if (done != bytes.size()) {
        Fail(error, bytes.size() - done);
        return false;
    }
    // A file written in pieces goes to the disk while the next pieces are made, so that the one
    // sync at the end has little left to wait for.
    if (m_written - m_kicked >= kWritebackStep) {
        ::sync_file_range(m_fd, static_cast<off_t>(m_kicked), static_cast<off_t>(m_written - m_kicked),
                          SYNC_FILE_RANGE_WRITE);
        m_kicked = m_written;
    }
    return true;
}

bool CFileWriter::Commit()
{
    if (!Ok())
        return false;
    if (::fdatasync(m_fd) != 0 || Fault() == WriteFault::Sync) {
        const int error = Fault() == WriteFault::Sync ? EIO : errno;
        m_error = error == ENOSPC ? WriteErrorText(error, 0)
                                  : "the data could not be written to the disk (" + SystemText(error) + ")";
        return false;
    }
    // The replacement keeps the permissions of the file it replaces.
    struct stat old
    {
    };
    if (::stat(m_path.c_str(), &old) == 0)
        ::fchmod(m_fd, old.st_mode & 07777);
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0) {
        m_error = WriteErrorText(errno, 0);
        return false;
    }
    if (Fault() == WriteFault::Rename || std::rename(m_temp.c_str(), m_path.c_str()) != 0) {
        const int error = Fault() == WriteFault::Rename ? EACCES : errno;
        m_error = "the file could not be replaced (" + SystemText(error) + ")";
        return false;
    }
    m_temp.clear();
    return true;
}

bool WriteFileAtomic(const std::string& path, std::string_view data, std::string* error)
{
    CFileWriter file(path);
    const bool ok = file.Write(data) && file.Commit();
    if (!ok && error)
        *error = file.Error();
    return ok;
}

CAppendFile::~CAppendFile()
{
    Close();
}

bool CAppendFile::Open(const std::string& path)
{
    Close();
    m_error.clear();
    if (Fault() == WriteFault::Open) {
        m_error = "the file could not be opened (" + SystemText(EACCES) + ")";
        return false;
    }
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (m_fd < 0)
        m_error = "the file could not be opened (" + SystemText(errno) + ")";
    return m_fd >= 0;
}

void CAppendFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool CAppendFile::Append(std::string_view bytes)
{
    if (m_fd < 0)
        return false;
    const off_t before = ::lseek(m_fd, 0, SEEK_END);
    int error = 0;
    const std::size_t done = WriteAll(m_fd, bytes, 0, error);
    if (done == bytes.size())
        return true;
    // Half a line is worse than none: what did arrive goes again.
    if (before >= 0 && done > 0 && ::ftruncate(m_fd, before) != 0)
        error = errno;
    m_error = WriteErrorText(error, bytes.size() - done);
    return false;
}
