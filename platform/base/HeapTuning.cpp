#include "HeapTuning.h"

#include <cstddef> // defines __GLIBC__ where it applies
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepFreedHeapForRepeatedWork()
{
#if defined(__GLIBC__)
    // Setting one of these turns glibc's own adaptation off, so both are set: blocks up to
    // 32 MiB come from the heap, not from a mapping of their own that is unmapped when freed.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

void ReserveThreadHeap(std::size_t bytes)
{
#if defined(__GLIBC__)
    // Blocks below the mapping threshold come from the thread's heap; freed together they
    // leave its top grown (the trim threshold keeps it).
    constexpr std::size_t kBlock = std::size_t{4} << 20;
    void* blocks[16] = {};
    std::size_t n = 0;
    for (; n < 16 && n * kBlock < bytes; ++n)
        if (!(blocks[n] = std::malloc(kBlock)))
            break;
    for (std::size_t i = 0; i < n; ++i)
        std::free(blocks[i]);
#else
    (void)bytes;
#endif
}
