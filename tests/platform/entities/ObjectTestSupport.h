#pragma once
// Helpers of the object tests: storing a list through the object section and reading it back.

#include "VX_Archive.h"
#include "VX_EntityIO.h"
#include "VX_ObjectFactory.h"

#include <memory>
#include <string>
#include <vector>

namespace ObjectTest {

/// The object section of `list` as text.
inline std::string Store(const VX_EntityList& list)
{
    VX_Archive ar;
    VX_EntityList copy = list;
    SerializeEntityList(ar, copy);
    return ar.Buffer();
}

/// Owns the objects (and containers' members) of a loaded or built list.
struct OwnedList
{
    VX_EntityList list;
    OwnedList() = default;
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;
    ~OwnedList()
    {
        for (VX_Entity* e : list) {
            VX_FreeContainerItems(e);
            delete e;
        }
    }
};

/// Loads an object section (text starting with "ENTITIES") into `out.list`.
inline void Load(const std::string& text, OwnedList& out)
{
    VX_Archive ar(text);
    std::string_view line;
    if (!ar.ReadString(line) || line != "ENTITIES")
        throw VX_FormatError("no object section");
    SerializeEntityList(ar, out.list);
}

} // namespace ObjectTest
