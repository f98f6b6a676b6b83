/*
 * Counts living guard objects, so with nested windows IsOpen holds until the last closes.
 */
#include "MachineWindowGuard.h"

namespace {
int g_openWindows = 0;
} // namespace

CMachineWindowGuard::CMachineWindowGuard()
{
    ++g_openWindows;
}

CMachineWindowGuard::~CMachineWindowGuard()
{
    --g_openWindows;
}

bool CMachineWindowGuard::IsOpen()
{
    return g_openWindows > 0;
}
