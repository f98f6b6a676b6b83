#pragma once
// The small pictures beside the Align and Distribute choices, drawn in code: a few boxes
// lined up or spread the way the choice places them.

#include <QPixmap>

namespace ArrangePictures {

/// Align: horizontal (0 left, 1 centre, 2 right) or vertical (0 top, 1 centre, 2 bottom).
QPixmap Align(bool vertical, int mode);
/// Distribute: modes 0 near edges, 1 centres, 2 equal gaps, 3 far edges.
QPixmap Distribute(bool vertical, int mode);

} // namespace ArrangePictures
