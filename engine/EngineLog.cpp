#include "EngineLog.h"

#include <atomic>

namespace {
std::atomic<const std::vector<int>*> g_switches{nullptr};
} // namespace

void SetEngineLogSwitches(const std::vector<int>* switches)
{
    g_switches = switches;
}

bool EngineLogKindOn(int kind)
{
    const std::vector<int>* switches = g_switches;
    return switches && kind >= 1 && kind <= static_cast<int>(switches->size()) &&
           (*switches)[static_cast<std::size_t>(kind - 1)];
}
