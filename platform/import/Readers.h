#pragma once
// The readers, one per format, each from the file's bytes to shape records in drawing units.
// Each throws ImportFailure with the reason and where, or ImportCancelled.

#include "ImportShapes.h"

#include <string_view>

namespace Import {

/// DXF (text form); unit from $INSUNITS. A large ENTITIES section is cut at entity starts and
/// read by several readers at once, joined in file order; readers forces that number (0: by
/// the size and the usable cores), for tests.
/// mappedFile: the bytes are a read-only file mapping whose pages may be handed back once read.
ImShapeList ReadDxf(std::string_view bytes, ImportBudget& budget, double& unit, unsigned readers = 0,
                    bool mappedFile = false);
/// The same records through dxflib's own reader (one, slow): the reference of the tests.
ImShapeList ReadDxfWithDxflib(std::string_view bytes, ImportBudget& budget, double& unit);
/// HPGL plotter text; unit 0.025 mm.
ImShapeList ReadHpgl(std::string_view bytes, ImportBudget& budget);
/// Adobe Illustrator: PostScript-based or PDF-based ("%PDF-"); unit 1/72 inch.
ImShapeList ReadAi(std::string_view bytes, ImportBudget& budget);
/// Tajima DST embroidery; unit 0.1 mm.
ImShapeList ReadDst(std::string_view bytes, ImportBudget& budget);
/// STL, binary or ASCII: the outline of the facets seen from above; unit 1 mm.
ImShapeList ReadStlOutline(std::string_view bytes, ImportBudget& budget);

/// The version of a DWG file ("AC1009" ... "AC1032") from its first bytes; empty for none.
std::string DwgVersion(std::string_view bytes);

/// "offset N" / "line N" for messages.
std::string AtOffset(std::size_t offset);
std::string AtLine(std::size_t line);

} // namespace Import
