#include <TestApplication.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Qt must go down while main() still runs: destroyed among the static objects at exit, it
// meets parts of itself that are gone already.
class ApplicationEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { m_app.reset(); }
    std::unique_ptr<QApplication> m_app;
};

} // namespace

void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "lumora_tests";
    static char* argv[] = {name, nullptr};
    auto* environment = new ApplicationEnvironment; // gtest owns it
    environment->m_app = std::make_unique<QApplication>(argc, argv);
    ::testing::AddGlobalTestEnvironment(environment);
}

TestFolders::TestFolders()
{
    QDir().mkpath(Path(QStringLiteral("profile")));
    QDir().mkpath(Path(QStringLiteral("home")));
    QDir().mkpath(Path(QStringLiteral("runtime")));
    QFile::setPermissions(Path(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The program's profile lives in the user config folder.
    qputenv("XDG_CONFIG_HOME", Path(QStringLiteral("profile")).toLocal8Bit());
    qputenv("LUMORA_HOME", Path(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", Path(QStringLiteral("runtime")).toLocal8Bit());
    // The drawn icon images too: no test reads another's, nor the user's own.
    qputenv("XDG_CACHE_HOME", Path(QStringLiteral("cache")).toLocal8Bit());
}

TestFolders::~TestFolders()
{
    qunsetenv("LUMORA_HOME");
    qunsetenv("XDG_RUNTIME_DIR");
}

QString TestFolders::Path(const QString& name) const
{
    return name.isEmpty() ? m_dir.path() : m_dir.path() + QLatin1Char('/') + name;
}
