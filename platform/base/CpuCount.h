#pragma once

/// The processors this process may run on (its CPU affinity), at least 1: what worker pools
/// size themselves by. hardware_concurrency() counts the machine's processors, and a process
/// pinned to two of fifteen ran fifteen threads on two.
unsigned UsableCpuCount();
