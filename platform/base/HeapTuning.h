#pragma once

/// Lets the process keep freed heap memory (blocks up to 32 MiB from the heap, up to 64 MiB kept
/// at its top) instead of handing it back at every free: a serial run rebuilds the same outlines and dot
/// lists once per mark, and returning their memory made each rebuild fault fresh pages in again. Call once,
/// at start-up, before threads start.
void KeepFreedHeapForRepeatedWork();
