#pragma once
// CoarseMesh: a mesh thinned to at most a number of triangles by vertex clustering, for the 3-D
// view's frames while a mouse button is held: it stays a whole surface, unlike every k-th
// triangle. Pure geometry, tested without OpenGL.

#include <TriChip.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

/// Vertices snapped to a grid of cells (each cell keeps the first vertex met in it), triangles
/// that collapse dropped, the ones several fine triangles become kept once; coarser grids until
/// at most `most` triangles are left. `vertices` gets x, y, z per coarse vertex, `index` three of
/// them per triangle. False (both empty) when no grid fits or the mesh has no extent.
bool CoarseMesh(std::span<const CTriChip> triangles, std::size_t most, std::vector<float>& vertices,
                std::vector<std::uint32_t>& index);
