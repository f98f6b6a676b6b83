#pragma once
// The shared libraries in the process at the moment (linked ones and the plug-ins loaded since),
// told by the start-up benchmarks on stderr so that their pair compares what each loads.

#include <link.h>

#include <cstdio>

inline int LoadedSharedLibraries()
{
    int count = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            // The program itself and the kernel's vdso have no file name of their own.
            if (info->dlpi_name && info->dlpi_name[0] == '/')
                ++*static_cast<int*>(data);
            return 0;
        },
        &count);
    return count;
}

inline void TellLoadedSharedLibraries()
{
    std::fprintf(stderr, "shared libraries loaded: %d\n", LoadedSharedLibraries());
}
