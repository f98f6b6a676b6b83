#pragma once
// The ways a write can fail, made by the file writer's fault switch, for the tables that check
// every kind of file the system writes: the old file kept, a message, nothing reported as done.

#include <FileWrite.h>

#include <cstddef>

struct WriteFaultCase
{
    const char* name;
    WriteFault fault;
    std::size_t afterBytes;
    bool appended;    ///< also a way an appended file fails (those are neither synced nor renamed)
    const char* says; ///< part of the message
};

inline constexpr WriteFaultCase kWriteFaults[] = {
    {"cannot create", WriteFault::Open, 0, true, "could not be"},
    {"disk full at once", WriteFault::DiskFull, 0, true, "the disk is full"},
    {"disk full after 10 bytes", WriteFault::DiskFull, 10, true, "bytes were not written"},
    {"device error after 10 bytes", WriteFault::Error, 10, true, "could not be written"},
    {"sync fails", WriteFault::Sync, 0, false, "could not be written to the disk"},
    {"rename fails", WriteFault::Rename, 0, false, "could not be replaced"},
};

/// The fault for the life of the object.
class ScopedWriteFault
{
public:
    explicit ScopedWriteFault(const WriteFaultCase& c) { SetWriteFault(c.fault, c.afterBytes); }
    ~ScopedWriteFault() { SetWriteFault(WriteFault::None); }
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
};
