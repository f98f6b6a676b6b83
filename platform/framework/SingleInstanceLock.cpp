/*
 * Keeps the lock for as long as one descriptor stays open: m_fd is both the handle and the sign
 * that the lock is held, and closing it releases the lock. The constructor only works out the
 * path; the file is opened in Acquire().
 */
#include "SingleInstanceLock.h"

#include <QDir>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

CSingleInstanceLock::CSingleInstanceLock(const QString& name)
{
    // Qt creates the runtime folder with mode 0700 when XDG_RUNTIME_DIR is not set.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    m_path = dir + QLatin1Char('/') + name + QStringLiteral(".lock");
}

CSingleInstanceLock::~CSingleInstanceLock()
{
    Release();
}

int CSingleInstanceLock::Acquire()
{
    if (m_fd >= 0)
        return 0;
    const QByteArray path = QFile::encodeName(m_path);
    // O_CLOEXEC keeps started programs from inheriting the descriptor, which would hold the lock
    // after this process has ended.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return errno;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close() may change errno.
        const int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? EEXIST : err;
    }
    m_fd = fd;
    return 0;
}

void CSingleInstanceLock::Release()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}
