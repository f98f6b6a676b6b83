#pragma once
// What every data walk of the engine needs: a pen's records by number and the workers' priority.
// Internal to the engine.

#include <MarkParameterProperty.h>
#include <MarkParameters.h>

#include <sys/resource.h>
#include <unistd.h>

#include <vector>

/// Asked for the worker threads only; refused silently without the privilege.
inline void RaiseWorkerPriority()
{
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -10);
}

/// A pen's records; defaults for a number outside the table.
inline const MarkParameters& PenParameters(const std::vector<MarkParameters>& pens, int pen)
{
    static const MarkParameters kDefault;
    return pen >= 0 && pen < static_cast<int>(pens.size()) ? pens[static_cast<std::size_t>(pen)] : kDefault;
}

inline const MarkParameterProperty& PenProperty(const std::vector<MarkParameterProperty>& pens, int pen)
{
    static const MarkParameterProperty kDefault;
    return pen >= 0 && pen < static_cast<int>(pens.size()) ? pens[static_cast<std::size_t>(pen)] : kDefault;
}
