#include "HeapTuning.h"

#include <cstddef> // defines __GLIBC__ where it applies
#include <cstdlib>

#include <cstdint>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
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

void ReleasePages(void* begin, void* end)
{
#if defined(__linux__)
    static const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    if (page == 0)
        return;
    // Inward to whole pages: the heap's own words around the stretch stay untouched.
    const std::uintptr_t a = (reinterpret_cast<std::uintptr_t>(begin) + page - 1) / page * page;
    const std::uintptr_t b = reinterpret_cast<std::uintptr_t>(end) / page * page;
    if (b > a)
        ::madvise(reinterpret_cast<void*>(a), b - a, MADV_DONTNEED);
#else
    (void)begin, (void)end;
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
