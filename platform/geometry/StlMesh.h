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

/// The kind of a failure and its values, for a message in the interface's language.
struct StlFailure
{
    enum Kind
    {
        None,
        TooShort,
        Unknown,
        TooManyFacets,  ///< m_number: the limit
        FacetNotNumber, ///< m_number: the facet
        EndsInside,
        NoFacets,
        Expected, ///< m_word: what should stand there
        VertexNotNumber
    };
    Kind m_kind = None;
    std::size_t m_line = 0; ///< 0: none (a binary file)
    std::uint64_t m_number = 0;
    std::string m_word;
};

/// The triangles, or false with the reason (and its line or offset) in error and, when asked,
/// its kind in failure.
bool ReadStl(std::string_view bytes, std::vector<StlTriangle>& out, std::string& error,
             std::uint64_t maxTriangles = StlMaxTriangles, StlFailure* failure = nullptr);
