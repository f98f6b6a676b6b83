#pragma once
// Holds off system sleep while a run or a preview is active: a systemd-logind "sleep"
// inhibitor lock ("block" mode), taken through D-Bus and released by closing its descriptor.
// User-interface thread only.

#include <QString>

class CSleepInhibitor
{
public:
    CSleepInhibitor() = default;
    ~CSleepInhibitor();
    CSleepInhibitor(const CSleepInhibitor&) = delete;
    CSleepInhibitor& operator=(const CSleepInhibitor&) = delete;

    /// Takes the lock; false (with the reason) when the system does not give it.
    bool Acquire(QString* reason);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
