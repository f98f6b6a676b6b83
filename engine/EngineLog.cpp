/*
 * Keeps the table of log switches, which one thread may replace while others read it: the mutex
 * guards just the pointer, and the vector behind it never changes.
 */
#include "EngineLog.h"

#include <memory>
#include <mutex>

namespace {
std::mutex g_switchesMutex;
/// Replaced whole, never changed in place: a reader keeps the copy it took.
std::shared_ptr<const std::vector<int>> g_switches;

std::shared_ptr<const std::vector<int>> Switches()
{
    std::lock_guard lock(g_switchesMutex);
    return g_switches;
}
} // namespace

void SetEngineLogSwitches(std::vector<int> switches)
{
    // Built before the lock is taken, so readers wait only for the pointer to change.
    auto copy = std::make_shared<const std::vector<int>>(std::move(switches));
    std::lock_guard lock(g_switchesMutex);
    g_switches = std::move(copy);
}

bool EngineLogKindOn(int kind)
{
    const std::shared_ptr<const std::vector<int>> switches = Switches();
    // Kinds count from 1, so kind 1 reads element 0. Before a table is set, or for a kind outside
    // it, the answer is off.
    return switches && kind >= 1 && kind <= static_cast<int>(switches->size()) &&
           (*switches)[static_cast<std::size_t>(kind - 1)];
}
