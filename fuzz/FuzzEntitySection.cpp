// Feeds arbitrary bytes to the object-section reader as the body after "ENTITIES". A reader
// may refuse input only with VX_FormatError; what it accepts must store and read back to the
// same text.

#include "VX_Archive.h"
#include "VX_EntityIO.h"
#include "VX_ObjectFactory.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void FreeList(VX_EntityList& list)
{
    for (VX_Entity* e : list) {
        VX_FreeContainerItems(e);
        delete e;
    }
    list.clear();
}

std::string Store(VX_EntityList& list)
{
    VX_Archive ar;
    SerializeEntityList(ar, list);
    return ar.Buffer();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    VX_EntityList list;
    try {
        VX_Archive ar(std::string(reinterpret_cast<const char*>(data), size));
        SerializeEntityList(ar, list);
    } catch (const VX_FormatError&) {
        if (!list.empty())
            std::abort(); // a refused section must leave the list as it was
        return 0;
    }

    const std::string first = Store(list);
    VX_EntityList again;
    VX_Archive in(first);
    std::string_view line;
    in.ReadString(line);
    SerializeEntityList(in, again); // what was written must read back
    if (Store(again) != first)
        std::abort();
    FreeList(again);
    FreeList(list);
    return 0;
}
