/*
 * Asks the login manager over the system D-Bus to block sleep, and holds the lock as a file
 * descriptor in m_fd, where a negative value means no lock. The destructor gives a held lock back.
 */
#include "SleepInhibitor.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>

#include <unistd.h>

namespace {
constexpr int kCallTimeoutMs = 2000;
}

CSleepInhibitor::~CSleepInhibitor()
{
    Release();
}

bool CSleepInhibitor::Acquire(QString* reason)
{
    // Calls are not counted: after several Acquires a single Release ends the lock.
    if (m_fd >= 0)
        return true;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        if (reason)
            *reason = QStringLiteral("no system bus");
        return false;
    }
    QDBusInterface manager(QStringLiteral("org.freedesktop.login1"),
                           QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.login1.Manager"), bus);
    manager.setTimeout(kCallTimeoutMs); // the user-interface thread waits for the answer
    const QDBusReply<QDBusUnixFileDescriptor> reply =
        manager.call(QStringLiteral("Inhibit"), QStringLiteral("sleep"), QStringLiteral("Lumora"),
                     QStringLiteral("Marking or preview running"), QStringLiteral("block"));
    if (!reply.isValid() || !reply.value().isValid()) {
        if (reason)
            *reason = reply.error().message();
        return false;
    }
    // The reply's descriptor closes with it; the lock lives as long as our own copy.
    m_fd = ::dup(reply.value().fileDescriptor());
    // dup returns -1 on failure, which counts as not held, so Acquire can be tried again.
    return m_fd >= 0;
}

void CSleepInhibitor::Release()
{
    // Closing the descriptor is what ends the lock; no further bus call is needed.
    if (m_fd >= 0) {
        ::close(m_fd);
        // Without the reset a second Release could close a descriptor number that has since been
        // reused.
        m_fd = -1;
    }
}
