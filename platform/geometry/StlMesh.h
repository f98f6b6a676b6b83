#pragma once
// STL meshes: the triangles of a binary or ASCII STL file. Judged by the bytes: a file whose
// size is exactly 84 + 50 x (its facet count) is binary, else one that starts with "solid" is
// read as text. Locale-free; every count is checked against the size before allocating.

#include "VX_Point.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct StlTriangle
{
    std::array<VX_Point, 3> m_v;
};

/// Most facets read from one file, by the importer and by the 3-D work piece alike.
inline constexpr std::uint64_t StlMaxTriangles = 10'000'000;

/// The triangles, or false with the reason (and its line or offset) in error.
bool ReadStl(std::string_view bytes, std::vector<StlTriangle>& out, std::string& error,
             std::uint64_t maxTriangles = StlMaxTriangles);
