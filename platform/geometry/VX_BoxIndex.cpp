#include "VX_BoxIndex.h"

#include <algorithm>
#include <cmath>

namespace {

template <class T> void Grow(double& xmin, double& xmax, double& ymin, double& ymax, const T& b)
{
    xmin = std::min(xmin, b.xmin);
    xmax = std::max(xmax, b.xmax);
    ymin = std::min(ymin, b.ymin);
    ymax = std::max(ymax, b.ymax);
}

template <class T> bool Touches(const T& b, const VX_Rect& a)
{
    return b.xmin <= a.xmax && b.xmax >= a.xmin && b.ymin <= a.ymax && b.ymax >= a.ymin;
}

/// Sort-tile-recursive order: slices by x centre, each slice by y centre, so that runs of
/// kFan neighbouring entries become one node.
template <class T> void TileOrder(std::vector<T>& v, std::uint32_t fan)
{
    const std::size_t n = v.size();
    const std::size_t leaves = (n + fan - 1) / fan;
    const std::size_t slices = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(leaves))));
    const std::size_t perSlice = slices * fan;
    std::sort(v.begin(), v.end(), [](const T& a, const T& b) { return a.xmin + a.xmax < b.xmin + b.xmax; });
    for (std::size_t s = 0; s < n; s += perSlice) {
        auto first = v.begin() + static_cast<std::ptrdiff_t>(s);
        auto last = v.begin() + static_cast<std::ptrdiff_t>(std::min(n, s + perSlice));
        std::sort(first, last, [](const T& a, const T& b) { return a.ymin + a.ymax < b.ymin + b.ymax; });
    }
}

/// Spreads the low 32 bits of v over the even bits.
std::uint64_t Spread(std::uint64_t v)
{
    v &= 0xffffffffull;
    v = (v | (v << 16)) & 0x0000ffff0000ffffull;
    v = (v | (v << 8)) & 0x00ff00ff00ff00ffull;
    v = (v | (v << 4)) & 0x0f0f0f0f0f0f0f0full;
    v = (v | (v << 2)) & 0x3333333333333333ull;
    v = (v | (v << 1)) & 0x5555555555555555ull;
    return v;
}

/// A cell 0..65535; boxes near the limits of a double overflow the scale, and land at an end.
std::uint64_t Quantise(double v)
{
    return v > 0.0 ? static_cast<std::uint64_t>(std::min(v, 65535.0)) : 0; // NaN too
}

/// Z order of the box centres: neighbours on the plane become neighbours in the array, with
/// one sort of 16-byte keys instead of sorting the items themselves twice.
void ZOrder(std::vector<VX_BoxIndex::Item>& items)
{
    double x0 = items.front().xmin, x1 = x0, y0 = items.front().ymin, y1 = y0;
    for (const auto& i : items)
        Grow(x0, x1, y0, y1, i);
    const double sx = x1 > x0 ? 65535.0 / (x1 - x0) : 0.0, sy = y1 > y0 ? 65535.0 / (y1 - y0) : 0.0;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> keys(items.size());
    for (std::size_t k = 0; k < items.size(); ++k) {
        const auto& i = items[k];
        const std::uint64_t qx = Quantise((i.xmin * 0.5 + i.xmax * 0.5 - x0) * sx);
        const std::uint64_t qy = Quantise((i.ymin * 0.5 + i.ymax * 0.5 - y0) * sy);
        keys[k] = {Spread(qx) | (Spread(qy) << 1), static_cast<std::uint32_t>(k)};
    }
    std::sort(keys.begin(), keys.end());
    std::vector<VX_BoxIndex::Item> sorted;
    sorted.reserve(items.size());
    for (const auto& key : keys)
        sorted.push_back(items[key.second]);
    items = std::move(sorted);
}

} // namespace

void VX_BoxIndex::Clear()
{
    m_Items.clear();
    m_ByRank.clear();
    m_Levels.clear();
    m_Size = 0;
    m_MaxRank = 0;
}

void VX_BoxIndex::Build(std::vector<Item> items)
{
    Clear();
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const Item& i) {
                                   return !(i.xmin <= i.xmax) || !(i.ymin <= i.ymax); // NaN counts as invalid
                               }),
                items.end());
    m_Items = std::move(items);
    m_Size = m_Items.size();
    if (m_Items.empty())
        return;
    for (const Item& i : m_Items)
        m_MaxRank = std::max(m_MaxRank, i.rank);
    m_ByRank.resize(static_cast<std::size_t>(m_MaxRank) + 1, Box{1.0, -1.0, 1.0, -1.0});
    for (const Item& i : m_Items)
        m_ByRank[i.rank] = {i.xmin, i.xmax, i.ymin, i.ymax};
    ZOrder(m_Items);
    auto pack = [](const auto& below, std::vector<Node>& level) {
        for (std::size_t i = 0; i < below.size(); i += kFan) {
            Node node{below[i].xmin,
                      below[i].xmax,
                      below[i].ymin,
                      below[i].ymax,
                      static_cast<std::uint32_t>(i),
                      static_cast<std::uint32_t>(std::min<std::size_t>(kFan, below.size() - i))};
            for (std::size_t k = i; k < i + node.count; ++k)
                Grow(node.xmin, node.xmax, node.ymin, node.ymax, below[k]);
            level.push_back(node);
        }
    };
    m_Levels.emplace_back();
    pack(m_Items, m_Levels.back());
    while (m_Levels.back().size() > 1) {
        std::vector<Node> below = std::move(m_Levels.back());
        TileOrder(below, kFan);
        m_Levels.back() = std::move(below);
        std::vector<Node> up;
        pack(m_Levels.back(), up);
        m_Levels.push_back(std::move(up));
    }
}

void VX_BoxIndex::Query(const VX_Rect& area, std::vector<std::uint32_t>& ranks) const
{
    ranks.clear();
    if (m_Levels.empty() || !(area.xmin <= area.xmax) || !(area.ymin <= area.ymax))
        return;
    // Depth-first: (level, node index) pairs still to look at.
    std::vector<std::pair<std::size_t, std::uint32_t>> todo;
    todo.emplace_back(m_Levels.size() - 1, 0u);
    while (!todo.empty()) {
        const auto [level, index] = todo.back();
        todo.pop_back();
        const Node& node = m_Levels[level][index];
        if (!Touches(node, area))
            continue;
        if (level == 0) {
            for (std::uint32_t k = node.first; k < node.first + node.count; ++k)
                if (Touches(m_Items[k], area))
                    ranks.push_back(m_Items[k].rank);
        } else {
            for (std::uint32_t k = node.first; k < node.first + node.count; ++k)
                todo.emplace_back(level - 1, k);
        }
    }
    if (ranks.size() > m_Size / 16) {
        // Many hits: a pass over a flag per rank beats sorting them.
        std::vector<unsigned char> hit(static_cast<std::size_t>(m_MaxRank) + 1, 0);
        for (std::uint32_t r : ranks)
            hit[r] = 1;
        ranks.clear();
        for (std::size_t r = 0; r < hit.size(); ++r)
            if (hit[r])
                ranks.push_back(static_cast<std::uint32_t>(r));
    } else {
        std::sort(ranks.begin(), ranks.end());
    }
}

VX_Rect VX_BoxIndex::Bounds() const
{
    VX_Rect b;
    if (m_Levels.empty())
        return b;
    const Node& root = m_Levels.back().front();
    b.xmin = root.xmin;
    b.xmax = root.xmax;
    b.ymin = root.ymin;
    b.ymax = root.ymax;
    b.zmin = b.zmax = 0.0;
    return b;
}
