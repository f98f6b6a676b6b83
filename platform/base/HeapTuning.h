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

/// Hands the whole pages inside [begin, end), a stretch of an allocated block that holds no live
/// objects, back to the system; the block stays allocated and its pages come back zeroed when
/// next written. For a large array whose consumed part is no longer needed (a vector's storage
/// past its size), which free would keep in the heap, or not free at all before the whole array.
void ReleasePages(void* begin, void* end);

/// The same for the storage of a vector past its size.
template <class Vector> void ReleaseUnusedCapacity(Vector& v)
{
    ReleasePages(v.data() + v.size(), v.data() + v.capacity());
}
