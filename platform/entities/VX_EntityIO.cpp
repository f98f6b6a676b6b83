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
#include <exception>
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

// Runs work(i) for i in [0, n) on n threads and meanwhile during() on this one; the first
// exception (of during(), then of the workers) is rethrown after all ended.
template <typename Work, typename During> void RunParallel(unsigned n, Work work, During during)
{
    std::vector<std::exception_ptr> errors(n);
    std::vector<std::thread> threads;
    threads.reserve(n);
    for (unsigned i = 0; i < n; ++i)
        threads.emplace_back([&, i] {
            try {
                work(i);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        });
    std::exception_ptr own;
    try {
        during();
    } catch (...) {
        own = std::current_exception();
    }
    for (std::thread& t : threads)
        t.join();
    if (own)
        std::rethrow_exception(own);
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
}

// The text goes out in runs of whole objects, formatted into buffers kept from run to run, so
// the text in memory stays a few megabytes whatever the size of the job.
bool StreamObjects(const VX_EntityList& list, const EntityTextSink& write)
{
    std::vector<const VX_Entity*> objects;
    objects.reserve(list.size());
    for (const VX_Entity* e : list)
        if (e)
            objects.push_back(e);
    if (objects.size() < kParallelMinObjects) {
        VX_Archive part;
        for (const VX_Entity* e : objects)
            WriteEntityBlock(part, *e);
        return write(part.Buffer());
    }
    // Workers format runs of whole objects as they come free; this thread writes them in order.
    return FormatInOrder<VX_Archive>(
        objects.size(), 2048, WorkerCount(objects.size()),
        [&objects](VX_Archive& part, std::size_t from, std::size_t to) {
            part.Clear();
            for (std::size_t k = from; k < to; ++k)
                WriteEntityBlock(part, *objects[k]);
        },
        [&write](const VX_Archive& part) { return write(part.Buffer()); });
}

bool IsObjLine(std::string_view line)
{
    return line.substr(0, 4) == "OBJ " || line == "OBJ";
}

// One top-level object block: where its "OBJ" line starts, the line number before it, and
// where the text after its "END" line starts.
struct Block
{
    std::size_t begin, linesBefore, end;
};

enum class Scan
{
    Ended, ///< "ENDENTITIES" read; the archive is after it
    More,  ///< the window is full; the archive is at the next block
    Bad,   ///< not well formed; the archive is wherever it stopped
};

// Finds the top-level blocks up to "ENDENTITIES", or until the blocks found reach `window` bytes.
// On Bad the caller reads the section line by line for the exact error.
Scan ScanBlocks(VX_Archive& ar, std::vector<Block>& blocks, std::size_t window)
{
    std::string_view line;
    const std::size_t from = ar.Position();
    for (;;) {
        const std::size_t begin = ar.Position(), linesBefore = ar.LineNumber();
        if (begin - from >= window)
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
        blocks.push_back({begin, linesBefore, ar.Position()});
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

// Reads the blocks on several threads when the section is large and well formed; false when
// it did not (nothing loaded, archive back at `start`), so the caller reads it line by line.
// The text goes in windows of a few megabytes, each given back once its objects are made, so
// that a mapped file is never in memory whole beside the objects made from it.
bool LoadParallel(VX_Archive& ar, std::vector<std::unique_ptr<VX_Entity>>& loaded)
{
    constexpr std::size_t kWindowBytes = std::size_t{8} << 20;
    const std::size_t start = ar.Position(), startLine = ar.LineNumber();
    const std::size_t loadedBefore = loaded.size();
    const auto giveUp = [&] {
        std::vector<std::unique_ptr<VX_Entity>> made;
        for (std::size_t i = loadedBefore; i < loaded.size(); ++i)
            made.push_back(std::move(loaded[i]));
        loaded.resize(loadedBefore);
        DiscardLoaded(made);
        ar.Seek(start, startLine);
        return false;
    };
    // The next window is scanned while the workers read the one before.
    std::vector<Block> blocks, next;
    Scan scan = ScanBlocks(ar, blocks, kWindowBytes);
    if (scan == Scan::Bad || (scan == Scan::Ended && blocks.size() < kParallelMinObjects))
        return giveUp();
    for (;;) {
        Scan nextScan = Scan::Ended;
        next.clear();
        const auto scanNext = [&] {
            if (scan == Scan::More)
                nextScan = ScanBlocks(ar, next, kWindowBytes);
        };
        if (blocks.empty()) {
            scanNext();
        } else {
            const unsigned n = WorkerCount(blocks.size());
            std::vector<std::vector<std::unique_ptr<VX_Entity>>> parts(n);
            try {
                RunParallel(
                    n,
                    [&](unsigned i) {
                        const std::size_t from = blocks.size() * i / n, to = blocks.size() * (i + 1) / n;
                        if (from == to)
                            return;
                        const std::string_view text =
                            ar.Text().substr(blocks[from].begin, blocks[to - 1].end - blocks[from].begin);
                        // The objects take about as much memory as their text.
                        ReserveThreadHeap(text.size() * 2);
                        VX_Archive piece(text, blocks[from].linesBefore);
                        parts[i].reserve(to - from);
                        std::string_view line;
                        while (piece.ReadString(line))
                            parts[i].push_back(ReadEntityBlock(piece, line));
                        if (parts[i].size() != to - from)
                            throw VX_FormatError("an object block is not whole");
                    },
                    scanNext);
            } catch (...) {
                for (auto& part : parts)
                    DiscardLoaded(part);
                return giveUp();
            }
            for (auto& part : parts)
                for (auto& e : part)
                    loaded.push_back(std::move(e));
            ar.ReleaseBefore(blocks.back().end);
        }
        if (scan == Scan::Ended)
            return true;
        if (nextScan == Scan::Bad)
            return giveUp();
        scan = nextScan;
        blocks.swap(next);
    }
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
