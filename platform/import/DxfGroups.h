#pragma once
// Our own reader of DXF text: the group-code pairs straight from the bytes, numbers through
// from_chars, handed to a dxflib creation interface as dxflib's reader would hand them for the
// entities we import (blocks, points, lines, circles, arcs, ellipses, polylines and their
// vertices, LWPOLYLINEs, splines, texts, MTEXTs, inserts) and $INSUNITS. dxflib parses every
// value through a string stream, four times slower than the whole import may take.

#include "ImportShapes.h"

#include <memory>
#include <string_view>

class DL_CreationInterface;

namespace Import {

class DxfGroupReader
{
public:
    explicit DxfGroupReader(DL_CreationInterface& out, ImportBudget& budget);
    ~DxfGroupReader();
    DxfGroupReader(const DxfGroupReader&) = delete;
    DxfGroupReader& operator=(const DxfGroupReader&) = delete;

    /// Reads the pairs of text, whose first line is line firstLine of the file; several calls
    /// continue one another. A number that is not finite ("nan", "inf", 1e999) refuses the
    /// file with its line.
    void Feed(std::string_view text, std::size_t firstLine);
    /// Hands over the entity still open.
    void Finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace Import
