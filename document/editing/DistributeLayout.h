#pragma once
// The layout of Distribute on one axis, apart from any document: where each object goes.

#include <vector>

namespace DistributeLayout {

/// One object's extent on the axis (min < max).
struct Extent
{
    double lo = 0.0;
    double hi = 0.0;
};

/// Modes: 0 near edges (left; on the Y axis top), 1 centres, 2 equal gaps, 3 far edges
/// (right; on the Y axis bottom). `yAxis` swaps which edges "top" and "bottom" name (Y grows
/// upwards: the top is the larger value). Returns the shift of each object, in input order;
/// all zero for fewer than two objects or a mode outside 0..3.
std::vector<double> Shifts(const std::vector<Extent>& objects, int mode, bool yAxis, double spanLo,
                           double spanHi);

} // namespace DistributeLayout
