#pragma once
// CPoint3D: a point of the work piece in millimetres. The geometry layer's point, so surfaces,
// regions and the wrapping share one value type with no conversions.

#include <VX_Point.h>

using CPoint3D = VX_Point;
