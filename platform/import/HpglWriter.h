#pragma once
// The HPGL writer of File > Export: per top-level object "LT;" and "SP<pen + 1>;", then its
// outline as pen-up/pen-down moves in 40 plotter units per mm ("%.f", so -0 stays "-0").
// Members of containers inherit the container's pen. Dots are a short stroke. No header.

#include <string>

class VX_Entity;

namespace Import {

void ExportPltDot(std::string& out, const VX_Entity& dot);
void ExportPltPath(std::string& out, const VX_Entity& entity);
void ExportPltContainer(std::string& out, const VX_Entity& container);
/// One top-level object with its "LT;" and "SP" lines.
void ExportPltObject(std::string& out, const VX_Entity& entity);

} // namespace Import
