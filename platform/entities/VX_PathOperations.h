#pragma once
// Contour offsets and Booleans of objects' areas, through the hatch engine. The results are
// new Bezier paths of straight pieces, one closed subpath per contour, on the source's (or the
// target's) pen; the caller owns them. User-interface thread (the objects are read only).

#include "VX_Entity.h"

#include <memory>

class VX_Bezier;

/// Contours at distance, 2 x distance ... count x distance outside (side 0) or inside
/// (side 1) of the source's outline. Closed outlines are offset as an even-odd area with round
/// joins and an inward contour that vanishes gives none; open paths give, outward, the closed
/// outline around them, inward nothing. `out` is null when there is no contour (or a bad
/// argument).
void DoOffset(const VX_Entity* source, std::unique_ptr<VX_Bezier>& out, int count, int side, double distance);

/// The Boolean of the target's area with the sources' areas (each even-odd, the sources
/// united first; the target is dropped from the sources): kind 0 union, 1 intersection, 2 the
/// target minus the sources, 3 exclusion. `out` is null when the result is empty, the kind
/// unknown or the target null.
void BoolennOperation(const VX_Entity* target, const VX_EntityList& sources, std::unique_ptr<VX_Bezier>& out,
                      int kind);
