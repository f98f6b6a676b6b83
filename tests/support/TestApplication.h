#pragma once
// Test support: the one QApplication of a test process and a private folder per test for the
// profile, the program folder and the runtime folder, so tests run in parallel.

#include <QString>
#include <QTemporaryDir>

/// Creates the process's QApplication on first use (offscreen when no platform is set).
void EnsureApplication();

/// A temporary folder that becomes LUMORA_HOME and XDG_RUNTIME_DIR while it lives, and the
/// profile's and cache's folders (XDG_CONFIG_HOME, XDG_CACHE_HOME, left set afterwards so no
/// test reaches the user's own).
class TestFolders
{
public:
    TestFolders();
    ~TestFolders();
    QString Path(const QString& name = QString()) const;

private:
    QTemporaryDir m_dir;
};
