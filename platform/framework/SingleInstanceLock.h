#pragma once
// Allows one running copy of the program: an exclusive advisory lock (flock) on a file in the
// user's runtime folder. The system drops the lock when the process ends in any way, so a run
// that crashed or was killed never blocks the next start. The file itself is never removed:
// removing it would let two processes lock two different files of the same name.

#include <QString>

class CSingleInstanceLock
{
public:
    /// name: the lock's name; the file is "<name>.lock" in the runtime folder.
    explicit CSingleInstanceLock(const QString& name);
    ~CSingleInstanceLock();
    CSingleInstanceLock(const CSingleInstanceLock&) = delete;
    CSingleInstanceLock& operator=(const CSingleInstanceLock&) = delete;

    /// 0 when this object now holds the lock; EEXIST when another holder has it; another errno
    /// value when the lock file cannot be opened.
    int Acquire();
    void Release();
    bool IsHeld() const { return m_fd >= 0; }
    const QString& Path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};
