#pragma once
// Reading a large file whole into memory.

#include <cstddef>

/// Reads the first `size` bytes of the open file `fd` into `into`, a large file on several
/// threads at once: the page faults of the fresh memory the text lands in were most of the time
/// of reading a job of tens of megabytes, and they go in parallel. Returns the bytes read, fewer
/// than `size` when the file ended sooner (cut short meanwhile: the text read up to the first
/// gap), or -1 with `error` set when a read failed.
long long ReadFileInto(int fd, char* into, std::size_t size, int& error);
