// Loads "lumora-hosts.so" once; tests can point it elsewhere.
#include "HostPeers.h"

#include <ProgramModule.h>

#include <mutex>
#include <optional>
#include <string>

namespace {

struct LoadedModule
{
    const HostModule* m_table = nullptr;
    QString m_why;
};

// A run's sources ask from the marking thread while a dialog may ask from the interface's.
std::mutex g_mutex;
std::optional<QString> g_testPath;
// Empty until the first load is tried. A failed try is kept too, with its reason, so later calls
// repeat the answer without trying again.
std::optional<LoadedModule> g_loaded;

} // namespace

void SetHostModulePathForTest(const QString& path)
{
    const std::lock_guard lock(g_mutex);
    g_testPath = path;
    g_loaded.reset();
}

const HostModule* LoadHostModule(QString& why)
{
    // Held through the load itself, so two threads asking at once cannot both run it.
    const std::lock_guard lock(g_mutex);
    if (!g_loaded) {
        std::string words;
        const std::string built =
            g_testPath ? g_testPath->toStdString() : std::string(LUMORA_HOSTS_MODULE_BUILT);
        // A test path goes with a null name, so that path is the one place given; otherwise the
        // plain name goes along with the built-in path.
        void* entry = LoadProgramModule(g_testPath ? nullptr : "lumora-hosts.so", built.c_str(),
                                        kHostModuleSymbol, words);
        LoadedModule loaded;
        if (entry)
            loaded.m_table = reinterpret_cast<HostModuleFn>(entry)();
        else
            loaded.m_why = QStringLiteral("the TCP/IP and serial-port module cannot be loaded: %1")
                               .arg(QString::fromLocal8Bit(words.c_str()));
        g_loaded = loaded;
    }
    // Written on success too, as an empty string, so a caller's old text does not linger.
    why = g_loaded->m_why;
    return g_loaded->m_table;
}
