#include "VX_EntityIO.h"

#include "VX_Archive.h"
#include "VX_ContainerEntity.h"
#include "VX_EntityFactory.h"
#include "VX_FieldReader.h"
#include "VX_FieldWriter.h"

#include <CpuCount.h>
#include <HeapTuning.h>
#include <OrderedWork.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {
// Nesting deeper than this is damage (and would exhaust the stack).
constexpr int kMaxDepth = 64;
thread_local int t_depth = 0;

struct DepthGuard
{
    DepthGuard()
    {
        if (++t_depth > kMaxDepth) {
            --t_depth;
            throw VX_FormatError("objects are nested too deeply");
        }
    }
    ~DepthGuard() { --t_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

// Deleting a container leaves its members (they may belong to a pool); objects read here
// belong to no one yet, so their members go with them.
void DiscardLoaded(std::vector<std::unique_ptr<VX_Entity>>& loaded)
{
    for (std::unique_ptr<VX_Entity>& e : loaded)
        if (auto* c = dynamic_cast<VX_ContainerEntity*>(e.get()))
            c->FreeItems();
    loaded.clear();
}

// Large jobs are written and read by several threads, one run of whole objects each; the text
// is the same as one thread's. Objects are only read while storing, and each thread reads
// objects of its own while loading.
constexpr std::size_t kParallelMinObjects = 4096;

unsigned WorkerCount(std::size_t objects)
{
    const unsigned hw = UsableCpuCount();
    return static_cast<unsigned>(std::min<std::size_t>({hw, 8, objects / 2048 + 1}));
}

// The text goes out in runs of whole objects, formatted into buffers kept from run to run, so
// the text in memory stays a few megabytes whatever the size of the job.
bool StreamObjects(const VX_EntityList& list, const EntityTextSink& write)
{
    if (list.size() < kParallelMinObjects) {
        VX_Archive part;
        for (const VX_Entity* e : list)
            if (e)
                WriteEntityBlock(part, *e);
        return write(part.Buffer());
    }
    // The list is walked on a thread of its own while the first runs are formatted: the walk of a
    // large job's list misses the caches at every node and took a tenth of the save before any
    // formatting began.
    std::vector<const VX_Entity*> objects(list.size());
    std::atomic<std::size_t> walked{0};
    const std::jthread walker([&] {
        std::size_t i = 0;
        for (const VX_Entity* e : list) {
            objects[i++] = e;
            if (i % 1024 == 0) {
                walked.store(i, std::memory_order_release);
                walked.notify_all();
            }
        }
        walked.store(i, std::memory_order_release);
        walked.notify_all();
    });
    // Workers format runs of whole objects as they come free; this thread writes them in order.
    return FormatInOrder<VX_Archive>(
        objects.size(), 2048, WorkerCount(objects.size()),
        [&objects, &walked](VX_Archive& part, std::size_t from, std::size_t to) {
            for (std::size_t w; (w = walked.load(std::memory_order_acquire)) < to;)
                walked.wait(w, std::memory_order_acquire);
            part.Clear();
            for (std::size_t k = from; k < to; ++k)
                if (objects[k])
                    WriteEntityBlock(part, *objects[k]);
        },
        [&write](const VX_Archive& part) { return write(part.Buffer()); });
}

bool IsObjLine(std::string_view line)
{
    return line.substr(0, 4) == "OBJ " || line == "OBJ";
}

// A run of whole top-level object blocks: where its first "OBJ" line starts, the line number
// before it, where the text after its last "END" line starts, how many blocks it holds, and
// the objects read from it.
struct Run
{
    std::size_t begin = 0, linesBefore = 0, end = 0, count = 0;
    std::vector<std::unique_ptr<VX_Entity>> made;
    bool read = false;
};

enum class Scan
{
    Ended, ///< "ENDENTITIES" read; the archive is after it
    More,  ///< the run is full; the archive is at the next block
    Bad,   ///< not well formed; the archive is wherever it stopped
};

// Finds the next top-level blocks up to "ENDENTITIES", or until they reach `bytes`.
// On Bad the caller reads the section line by line for the exact error.
Scan ScanRun(VX_Archive& ar, Run& run, std::size_t bytes)
{
    std::string_view line;
    run.begin = run.end = ar.Position();
    run.linesBefore = ar.LineNumber();
    for (;;) {
        if (ar.Position() - run.begin >= bytes)
            return Scan::More;
        if (!ar.ReadString(line))
            return Scan::Bad;
        if (line == "ENDENTITIES")
            return Scan::Ended;
        if (!IsObjLine(line))
            return Scan::Bad;
        int depth = 1;
        while (depth > 0) {
            if (!ar.ReadString(line))
                return Scan::Bad;
            if (line == "END")
                --depth;
            else if (IsObjLine(line))
                ++depth;
        }
        run.end = ar.Position();
        ++run.count;
    }
}

void LoadSequential(VX_Archive& ar, std::vector<std::unique_ptr<VX_Entity>>& loaded)
{
    for (;;) {
        std::string_view line = ar.ReadRequired();
        if (line == "ENDENTITIES")
            break;
        loaded.push_back(ReadEntityBlock(ar, line));
    }
}

void ReadRun(std::string_view text, Run& run)
{
    const std::string_view piece = text.substr(run.begin, run.end - run.begin);
    // The objects take about as much memory as their text.
    ReserveThreadHeap(piece.size() * 2);
    VX_Archive ar(piece, run.linesBefore);
    run.made.reserve(run.count);
    std::string_view line;
    while (ar.ReadString(line))
        run.made.push_back(ReadEntityBlock(ar, line));
    if (run.made.size() != run.count)
        throw VX_FormatError("an object block is not whole");
}

// Reads the blocks on several threads when the section is large and well formed; false when
// it did not (nothing loaded, archive back at `start`), so the caller reads it line by line.
// This thread finds the blocks and hands them out in runs of a fraction of a megabyte, then reads
// runs itself once the section is scanned; the workers take the next run as they come free, so a
// worker held up elsewhere delays only its own run. The scan stays at most a few megabytes ahead
// of the runs read, and the text before the first run not yet read is given back, so that a
// mapped file is never in memory whole beside the objects made from it.
bool LoadParallel(VX_Archive& ar, std::vector<std::unique_ptr<VX_Entity>>& loaded)
{
    constexpr std::size_t kRunBytes = std::size_t{256} << 10, kAheadBytes = std::size_t{16} << 20,
                          kReleaseBytes = std::size_t{4} << 20;
    const std::size_t start = ar.Position(), startLine = ar.LineNumber();
    const std::string_view text = ar.Text();
    std::deque<Run> runs; // stays put as it grows
    const auto giveUp = [&] {
        for (Run& run : runs)
            DiscardLoaded(run.made);
        ar.Seek(start, startLine);
        return false;
    };
    // A small section is read on this thread.
    Scan scan = Scan::More;
    std::size_t blocks = 0;
    while (scan == Scan::More && blocks < kParallelMinObjects) {
        Run& run = runs.emplace_back();
        scan = ScanRun(ar, run, kRunBytes);
        blocks += run.count;
    }
    if (scan == Scan::Bad || (scan == Scan::Ended && blocks < kParallelMinObjects))
        return giveUp();

    std::mutex mutex;
    std::condition_variable more, progress;
    std::size_t next = 0;     // the next run to read
    std::size_t readUpTo = 0; // the runs before it are read
    std::size_t released = start;
    bool scanned = scan == Scan::Ended, failed = false;
    std::exception_ptr error;
    // Takes the next run, waiting for the scan when it may bring more; null when there are none.
    const auto take = [&](std::unique_lock<std::mutex>& lock, bool wait) -> Run* {
        if (wait)
            more.wait(lock, [&] { return failed || next < runs.size() || scanned; });
        if (failed || next == runs.size())
            return nullptr;
        return &runs[next++];
    };
    const auto read = [&](std::unique_lock<std::mutex>& lock, Run& run) {
        lock.unlock();
        bool ok = true;
        try {
            ReadRun(text, run);
        } catch (...) {
            ok = false;
            lock.lock();
            if (!error)
                error = std::current_exception();
            failed = true;
        }
        if (ok) {
            lock.lock();
            run.read = true;
            while (readUpTo < next && runs[readUpTo].read)
                ++readUpTo;
            if (readUpTo > 0 && runs[readUpTo - 1].end - released >= kReleaseBytes) {
                released = runs[readUpTo - 1].end;
                ar.ReleaseBefore(released);
            }
        }
        more.notify_all();
        progress.notify_all();
    };
    const auto work = [&] {
        std::unique_lock lock(mutex);
        while (Run* run = take(lock, true))
            read(lock, *run);
    };
    std::size_t estimate = blocks * (text.size() - start) / std::max<std::size_t>(1, ar.Position() - start);
    const unsigned n = WorkerCount(estimate);
    {
        std::vector<std::jthread> threads;
        try {
            threads.reserve(n);
            for (unsigned i = 0; i < n; ++i)
                threads.emplace_back(work);
            // Scan; when far enough ahead, read a run instead (or wait for one to be read).
            std::unique_lock lock(mutex);
            while (!scanned && !failed) {
                const std::size_t readEnd = readUpTo > 0 ? runs[readUpTo - 1].end : start;
                if (ar.Position() - readEnd >= kAheadBytes) {
                    if (Run* run = take(lock, false))
                        read(lock, *run);
                    else
                        progress.wait(lock);
                    continue;
                }
                lock.unlock();
                Run run;
                scan = ScanRun(ar, run, kRunBytes);
                lock.lock();
                if (run.count > 0)
                    runs.push_back(std::move(run));
                if (scan == Scan::Bad)
                    failed = true;
                scanned = scan != Scan::More;
                more.notify_all();
            }
        } catch (...) {
            // No thread, or no memory for the runs: the workers stop and the section is read
            // line by line.
            const std::lock_guard lock(mutex);
            failed = true;
            more.notify_all();
        }
        work();
    }
    if (failed)
        return giveUp();
    for (Run& run : runs)
        for (std::unique_ptr<VX_Entity>& e : run.made)
            loaded.push_back(std::move(e));
    return true;
}
} // namespace

void WriteEntityBlock(VX_Archive& ar, const VX_Entity& entity)
{
    VX_FieldWriter("OBJ").Add(entity.GetType()).WriteTo(ar);
    entity.SaveText(ar);
    ar.WriteString("END");
}

std::unique_ptr<VX_Entity> ReadEntityBlock(VX_Archive& ar, std::string_view objLine)
{
    DepthGuard guard;
    std::string_view values;
    if (VX_FieldReader::SplitKey(objLine, values) != "OBJ")
        throw VX_FormatError("an object is expected");
    VX_FieldReader f(values);
    int type = f.Int();
    std::unique_ptr<VX_Entity> e = VX_CreateEntity(type);
    if (!e)
        throw VX_FormatError("unknown object kind " + std::to_string(type));
    e->ReadText(ar);
    return e;
}

void SkipEntityBlock(VX_Archive& ar)
{
    int depth = 1;
    while (depth > 0) {
        std::string_view line = ar.ReadRequired();
        if (line == "END")
            --depth;
        else if (line.substr(0, 4) == "OBJ " || line == "OBJ")
            ++depth;
    }
}

bool StreamEntityList(const VX_EntityList& list, const EntityTextSink& write)
{
    VX_Archive head;
    head.WriteString("ENTITIES");
    VX_FieldWriter("VERSION").Add(VX_EntityFormatVersion).WriteTo(head);
    if (!write(head.Buffer()) || !StreamObjects(list, write))
        return false;
    return write("ENDENTITIES\n");
}

void SerializeEntityList(VX_Archive& ar, VX_EntityList& list)
{
    if (ar.IsStoring()) {
        StreamEntityList(list, [&ar](std::string_view text) {
            ar.Append(text);
            return true;
        });
        return;
    }

    std::vector<std::unique_ptr<VX_Entity>> loaded;
    try {
        std::string_view line = ar.ReadRequired();
        std::string_view values;
        if (VX_FieldReader::SplitKey(line, values) != "VERSION")
            throw VX_FormatError("the object section has no version");
        VX_FieldReader vf(values);
        int version = vf.Int();
        if (version < 1 || version > VX_EntityFormatVersion)
            throw VX_FormatError("the object section is of a newer version");
        if (!LoadParallel(ar, loaded))
            LoadSequential(ar, loaded);
    } catch (const VX_FormatError& err) {
        DiscardLoaded(loaded);
        throw VX_FormatError(std::string(err.what()) + " (line " + std::to_string(ar.LineNumber()) + ")");
    } catch (...) {
        DiscardLoaded(loaded);
        throw;
    }
    // Build the new nodes first so that the list only ever receives all of them.
    VX_EntityList added;
    for (const std::unique_ptr<VX_Entity>& e : loaded)
        added.push_back(e.get());
    for (std::unique_ptr<VX_Entity>& e : loaded)
        e.release();
    list.splice(list.end(), added);
}
