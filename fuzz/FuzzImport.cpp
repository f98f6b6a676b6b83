// One importer reader with arbitrary bytes, through to the objects: it must refuse or read,
// never crash or hang. The extension (and, for the two AI kinds, the first bytes) is fixed per
// target by FUZZ_EXTENSION and FUZZ_PREFIX.
#include "Import.h"
#include "VX_Group.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string prefix = FUZZ_PREFIX;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.compare(0, prefix.size(), prefix) != 0)
        bytes.insert(0, prefix);
    try {
        Import::EllipseToDot dots;
        const Import::VectorResult r = Import::ReadVectorBytes(bytes, QStringLiteral(FUZZ_EXTENSION), dots);
        VX_Group group;
        Import::ImportShapeList(r.m_shapes, group);
        group.FreeItems(); // no pool owns the members
    } catch (const Import::ImportFailure&) {
    } catch (const Import::ImportCancelled&) {
    }
    return 0;
}
