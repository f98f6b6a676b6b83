/*
 * Simplifies a triangle mesh by merging all vertices that fall in one cubic grid cell, then
 * dropping triangles that collapse or repeat. If the result exceeds the limit, it starts again on
 * a coarser grid, up to eight times. On failure both outputs are empty.
 */
#include "GlCoarseMesh.h"

#include <Box3D.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

bool CoarseMesh(std::span<const CTriChip> triangles, std::size_t most, std::vector<float>& vertices,
                std::vector<std::uint32_t>& index)
{
    vertices.clear();
    index.clear();
    CBox3D box;
    for (const CTriChip& t : triangles)
        for (const CPoint3D& p : t.m_v)
            if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
                box.Add(p);
    const double size = box.IsEmpty() ? 0.0 : std::max({box.Width(), box.Length(), box.Height()});
    // Fails when there is no finite point or when all of them coincide; the negation also catches
    // NaN.
    if (!(size > 0) || !std::isfinite(size))
        return false;
    constexpr std::uint64_t Axis = (1u << 21) - 1; // cells per axis a key holds
    // For most = 20000 this gives 100 cells along the longest side; a flat square sheet of 100 x
    // 100 cells with two triangles each just reaches the limit. Retries use 75, then 56.25.
    double cells = std::sqrt(static_cast<double>(most) / 2.0);
    for (int attempt = 0; attempt < 8; ++attempt, cells *= 0.75) {
        const double cell = size / cells;
        std::unordered_map<std::uint64_t, std::uint32_t> vertexOf;
        std::unordered_set<std::uint64_t> kept;
        vertices.clear();
        index.clear();
        bool fits = true;
        for (const CTriChip& t : triangles) {
            std::uint32_t k[3];
            for (int j = 0; j < 3; ++j) {
                const CPoint3D& p = t.m_v[static_cast<std::size_t>(j)];
                // A cell number must fit in 21 bits so that three share one 64-bit key; non-finite
                // coordinates go to cell 0.
                auto q = [&](double c, double lo) {
                    const double i = std::floor((c - lo) / cell);
                    return static_cast<std::uint64_t>(
                        std::clamp(std::isfinite(i) ? i : 0.0, 0.0, double(Axis)));
                };
                const std::uint64_t key =
                    q(p.x, box.m_min.x) | q(p.y, box.m_min.y) << 21 | q(p.z, box.m_min.z) << 42;
                // The first vertex met in a cell stands for the whole cell; nothing is averaged.
                auto [it, added] = vertexOf.try_emplace(key, static_cast<std::uint32_t>(vertices.size() / 3));
                if (added) {
                    vertices.push_back(static_cast<float>(p.x));
                    vertices.push_back(static_cast<float>(p.y));
                    vertices.push_back(static_cast<float>(p.z));
                }
                k[j] = it->second;
            }
            if (k[0] == k[1] || k[1] == k[2] || k[0] == k[2])
                continue;
            // Sorting a copy makes the key independent of corner order, while k keeps the winding
            // that is output.
            std::uint32_t s[3] = {k[0], k[1], k[2]};
            std::sort(s, s + 3);
            // Vertex numbers are packed in 21 bits each below, so more of them would make keys
            // collide.
            if (vertexOf.size() > Axis) {
                fits = false;
                break;
            }
            if (!kept.insert(std::uint64_t(s[0]) | std::uint64_t(s[1]) << 21 | std::uint64_t(s[2]) << 42)
                     .second)
                continue;
            index.insert(index.end(), k, k + 3);
            if (index.size() / 3 > most) {
                fits = false;
                break;
            }
        }
        if (fits)
            return true;
    }
    vertices.clear();
    index.clear();
    return false;
}
