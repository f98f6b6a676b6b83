#pragma once

#include <cstddef>

/// Lets the process keep freed heap memory (blocks up to 32 MiB from the heap, up to 64 MiB kept
/// at its top) instead of handing it back at every free: a serial run rebuilds the same outlines and dot
/// lists once per mark, and returning their memory made each rebuild fault fresh pages in again. Call once,
/// at start-up, before threads start.
void KeepFreedHeapForRepeatedWork();

/// Grows the calling thread's heap by about `bytes` at once, for a thread about to make many
/// small objects: glibc grows a thread's heap page by page otherwise, each step a call that
/// stalls the page faults of every other thread of the process. Nothing is touched, so the
/// memory stays unused until the objects take it.
void ReserveThreadHeap(std::size_t bytes);
