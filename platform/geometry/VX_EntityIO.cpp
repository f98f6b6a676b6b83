/*
 * Writes and reads entities as lines of text, each block running from an OBJ line to END and the
 * whole list from ENTITIES to ENDENTITIES. The caller has already read a block's opening line:
 * SerializeEntityList starts reading at VERSION, and ReadEntityBlock is handed the OBJ line. The
 * entity's own ReadText must consume its END, since the list loop accepts only OBJ or ENDENTITIES
 * next. Loaded entities stay out of the caller's list until the whole section has been read.
 */
#include "VX_EntityIO.h"

#include "VX_Archive.h"
#include "VX_ContainerEntity.h"
#include "VX_EntityFactory.h"
#include "VX_FieldReader.h"
#include "VX_FieldWriter.h"

#include <string>
#include <vector>

namespace {
// Nesting deeper than this is damage (and would exhaust the stack).
constexpr int kMaxDepth = 64;
thread_local int t_depth = 0;

struct DepthGuard
{
    DepthGuard()
    {
        // A constructor that throws never gets its destructor run, so the count is taken back
        // here; otherwise the thread would stay one level too deep for good.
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
    // Starts at 1 for the OBJ line the caller has read. The lines OBJ, END, END take the count to
    // 2, 1, 0 and stop there. Counting instead of recursing needs no depth guard.
    int depth = 1;
    while (depth > 0) {
        std::string_view line = ar.ReadRequired();
        if (line == "END")
            --depth;
        else if (line.substr(0, 4) == "OBJ " || line == "OBJ")
            ++depth;
    }
}

void SerializeEntityList(VX_Archive& ar, VX_EntityList& list)
{
    if (ar.IsStoring()) {
        ar.WriteString("ENTITIES");
        VX_FieldWriter("VERSION").Add(VX_EntityFormatVersion).WriteTo(ar);
        for (const VX_Entity* e : list)
            if (e)
                WriteEntityBlock(ar, *e);
        ar.WriteString("ENDENTITIES");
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
        for (;;) {
            line = ar.ReadRequired();
            if (line == "ENDENTITIES")
                break;
            loaded.push_back(ReadEntityBlock(ar, line));
        }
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
    // Ownership is given up only after every pointer has its node; if a push_back above throws,
    // the unique_ptrs still hold the entities.
    for (std::unique_ptr<VX_Entity>& e : loaded)
        e.release();
    list.splice(list.end(), added);
}
