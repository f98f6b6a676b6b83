#pragma once
// CTriChip: one triangle of an STL model, three vertices in millimetres; the STL reader's own
// triangle, so a loaded mesh moves into a model without a copy.

#include <StlMesh.h>

using CTriChip = StlTriangle;
