#pragma once
// The HPGL writer of File > Export: per top-level object "LT;" and "SP<pen + 1>;", then its
// outline as pen-up/pen-down moves in 40 plotter units per mm ("%.f", so -0 stays "-0").
// Members of containers inherit the container's pen. Dots are a short stroke. No header.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class VX_Entity;

namespace Import {

/// v rounded as printf's "%.f" writes it.
void AppendRounded(std::string& out, double v);

void ExportPltDot(std::string& out, const VX_Entity& dot);
void ExportPltPath(std::string& out, const VX_Entity& entity);
void ExportPltContainer(std::string& out, const VX_Entity& container);
/// One top-level object with its "LT;" and "SP" lines.
void ExportPltObject(std::string& out, const VX_Entity& entity);
/// The text of the objects, in order (null entries skipped), handed to `write` piece by piece;
/// false when `write` refused a piece (nothing more is formatted).
bool StreamPlt(const std::vector<const VX_Entity*>& objects,
               const std::function<bool(std::string_view)>& write);
/// The whole text at once.
std::string ExportPlt(const std::vector<const VX_Entity*>& objects);

} // namespace Import
