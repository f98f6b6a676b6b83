/*
 * Keeps one process-wide chord tolerance in an atomic; relaxed ordering is enough because no other
 * data depends on it.
 */
#include "VX_Tolerance.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<double> g_chord{VX_Tolerance::DefaultChord};
}

double VX_Tolerance::GetChord()
{
    return g_chord.load(std::memory_order_relaxed);
}

void VX_Tolerance::SetChord(double mm)
{
    if (!(mm == mm)) // NaN keeps the tolerance in force
        return;
    g_chord.store(std::clamp(mm, MinChord, MaxChord), std::memory_order_relaxed);
}
