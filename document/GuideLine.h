#pragma once
// A guide line of the editor: two points; horizontal or vertical in practice. Stored in the
// DOCINFO section of the job file (z is not stored).

#include <VX_Point.h>

struct GuideLine
{
    VX_Point p1;
    VX_Point p2;
};
