#include "HeapTuning.h"

#include <cstddef> // defines __GLIBC__ where it applies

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
