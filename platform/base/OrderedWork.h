#pragma once
// Formats runs of items on several threads and hands the results on in item order, for a
// large job written as one text: workers take the next run as they come free, so a worker held
// up elsewhere delays only its own run (a barrier after every round waited for the slowest
// thread); a ring of buffers bounds what is held in memory and keeps each buffer's memory from
// run to run. The result is the same as formatting every run in turn on one thread.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

/// format(buffer, from, to) fills an emptied buffer with items [from, to) (any worker thread,
/// different buffers at once); write(buffer) hands it on (the calling thread, in order) and
/// false stops the work. An exception of format is rethrown here after the workers ended.
/// Returns false when write refused.
template <typename Buffer, typename Format, typename Write>
bool FormatInOrder(std::size_t items, std::size_t perRun, unsigned workers, Format format, Write write)
{
    perRun = std::max<std::size_t>(1, perRun);
    const std::size_t runs = (items + perRun - 1) / perRun;
    struct Slot
    {
        Buffer buffer;
        std::size_t run = 0;
        bool ready = false;
    };
    std::vector<Slot> ring(std::size_t{std::max(1u, workers)} * 4);
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0, handed = 0;
    bool stop = false;
    std::exception_ptr error;
    const auto work = [&] {
        for (;;) {
            std::unique_lock lock(mutex);
            if (stop || next == runs)
                return;
            const std::size_t run = next++;
            Slot& slot = ring[run % ring.size()];
            // The slot is free once the run a ring before was handed on.
            changed.wait(lock, [&] { return stop || handed + ring.size() > run; });
            if (stop)
                return;
            lock.unlock();
            Buffer buffer = std::move(slot.buffer);
            try {
                format(buffer, run * perRun, std::min(items, (run + 1) * perRun));
            } catch (...) {
                lock.lock();
                if (!error)
                    error = std::current_exception();
                stop = true;
                changed.notify_all();
                return;
            }
            lock.lock();
            slot.buffer = std::move(buffer);
            slot.run = run;
            slot.ready = true;
            changed.notify_all();
        }
    };
    bool ok = true;
    {
        std::vector<std::jthread> threads;
        for (unsigned i = 0; i < std::max(1u, workers); ++i)
            threads.emplace_back(work);
        for (std::size_t run = 0; run < runs && ok; ++run) {
            Slot& slot = ring[run % ring.size()];
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return stop || (slot.ready && slot.run == run); });
            if (stop && !(slot.ready && slot.run == run))
                break;
            lock.unlock();
            ok = write(static_cast<const Buffer&>(slot.buffer));
            lock.lock();
            slot.ready = false;
            handed = run + 1;
            stop = stop || !ok;
            changed.notify_all();
        }
        std::lock_guard lock(mutex);
        stop = true;
        changed.notify_all();
    }
    if (error)
        std::rethrow_exception(error);
    return ok;
}
