/*
 * One process-wide atomic int, shared by setter and getter.
 */
#include "VX_MarkCtrl.h"

#include <atomic>

namespace {
std::atomic<int> g_markCtrlFlag{0};
}

void SetMarkCtrlFlag(int flag)
{
    g_markCtrlFlag.store(flag);
}

int GetMarkCtrlFlag()
{
    return g_markCtrlFlag.load();
}
