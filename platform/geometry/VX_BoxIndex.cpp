#include "VX_BoxIndex.h"

#include "ParallelRanges.h"
#include "RadixSort.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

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

/// Spreads the low 16 bits of v over the even bits.
std::uint32_t Spread(std::uint32_t v)
{
    v &= 0xffffu;
    v = (v | (v << 8)) & 0x00ff00ffu;
    v = (v | (v << 4)) & 0x0f0f0f0fu;
    v = (v | (v << 2)) & 0x33333333u;
    v = (v | (v << 1)) & 0x55555555u;
    return v;
}

/// A cell 0..65535; boxes near the limits of a double overflow the scale, and land at an end.
std::uint32_t Quantise(double v)
{
    return v > 0.0 ? static_cast<std::uint32_t>(std::min(v, 65535.0)) : 0; // NaN too
}

/// Above this many items the passes over them run on several threads.
constexpr std::size_t kPerThread = 65536;
constexpr unsigned kThreads = 8;

bool Live(const VX_BoxIndex::Item& i)
{
    return i.xmin <= i.xmax && i.ymin <= i.ymax; // NaN counts as removed
}

/// What one pass over the items finds: whether all are live, their union and their ranks.
struct Scan
{
    bool live = true;
    bool ascending = true; ///< ranks strictly ascending: each rank once
    std::uint32_t first = 0, last = 0, max = 0;
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

Scan ScanItems(const std::vector<VX_BoxIndex::Item>& items)
{
    const std::size_t n = items.size();
    const std::size_t parts = RangeCount(n, kPerThread, kThreads);
    std::vector<Scan> scans(parts);
    ForEachPart(parts, [&](std::size_t t) {
        const std::size_t from = RangeStart(n, parts, t), to = RangeStart(n, parts, t + 1);
        Scan s;
        if (from < to) {
            const VX_BoxIndex::Item& i = items[from];
            s = {Live(i), true, i.rank, i.rank, i.rank, i.xmin, i.xmax, i.ymin, i.ymax};
        }
        for (std::size_t k = from + 1; k < to; ++k) {
            const VX_BoxIndex::Item& i = items[k];
            s.live = s.live && Live(i);
            s.ascending = s.ascending && i.rank > s.last;
            s.last = i.rank;
            s.max = std::max(s.max, i.rank);
            Grow(s.xmin, s.xmax, s.ymin, s.ymax, i);
        }
        scans[t] = s;
    });
    Scan all = scans.front();
    for (std::size_t t = 1; t < parts; ++t) {
        const Scan& s = scans[t];
        all.live = all.live && s.live;
        all.ascending = all.ascending && s.ascending && s.first > all.last;
        all.last = s.last;
        all.max = std::max(all.max, s.max);
        Grow(all.xmin, all.xmax, all.ymin, all.ymax, s);
    }
    return all;
}

/// Keeps the last item of each rank, in order.
void RemoveRepeatedRanks(std::vector<VX_BoxIndex::Item>& items, std::size_t ranks)
{
    std::vector<bool> seen(ranks);
    std::size_t kept = items.size();
    for (std::size_t k = items.size(); k-- > 0;) {
        if (!seen[items[k].rank]) {
            seen[items[k].rank] = true;
            items[--kept] = items[k];
        }
    }
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(kept));
}

} // namespace

std::vector<VX_BoxIndex::Item> VX_BoxIndex::TakeItems()
{
    std::vector<Item> items = std::move(m_Items);
    Clear();
    items.clear();
    return items;
}

void VX_BoxIndex::Clear()
{
    m_Items.clear();
    m_ByRank.clear();
    m_Levels.clear();
    m_SlotOfRank.clear();
    m_LeafOf.clear();
    m_ParentOf.clear();
    m_Added.clear();
    m_Size = 0;
    m_Updates = 0;
    m_MaxRank = 0;
}

void VX_BoxIndex::Build(std::vector<Item> items)
{
    Clear();
    m_Items = std::move(items);
    if (m_Items.empty())
        return;
    Scan scan = ScanItems(m_Items);
    if (!scan.live) {
        m_Items.erase(std::remove_if(m_Items.begin(), m_Items.end(), [](const Item& i) { return !Live(i); }),
                      m_Items.end());
        if (m_Items.empty())
            return;
        scan = ScanItems(m_Items);
    }
    m_MaxRank = scan.max;
    const std::size_t ranks = static_cast<std::size_t>(m_MaxRank) + 1;
    // Each rank once (what the document's walk gives): the boxes go to their ranks on the
    // threads that make the keys. Otherwise one thread, keeping the last box of a rank given
    // twice, as a query finds.
    m_ByRank.resize(ranks); // not filled: set below
    if (!scan.ascending || m_Items.size() != ranks)
        ForEachRange(ranks, kPerThread, kThreads, [this](std::size_t from, std::size_t to) {
            std::fill(m_ByRank.begin() + static_cast<std::ptrdiff_t>(from),
                      m_ByRank.begin() + static_cast<std::ptrdiff_t>(to), Box{1.0, -1.0, 1.0, -1.0});
        });
    if (!scan.ascending) {
        bool unique = true;
        for (const Item& i : m_Items) {
            Box& b = m_ByRank[i.rank];
            unique = unique && !(b.xmin <= b.xmax);
            b = {i.xmin, i.xmax, i.ymin, i.ymax};
        }
        if (!unique) // one rank given twice: the last of its boxes, as a query finds
            RemoveRepeatedRanks(m_Items, ranks);
    }
    m_Size = m_Items.size();
    const std::size_t n = m_Size;
    m_SlotOfRank.assign(ranks, kNoSlot);

    // Z order of the box centres: neighbours on the plane become neighbours in the array. The
    // keys are sorted by radix, so that the build stays linear in the number of boxes. Each key
    // carries its item's rank, and the items are then written in place from the boxes by rank:
    // a million items are gathered without a second array of them.
    const double x0 = scan.xmin, y0 = scan.ymin;
    const double sx = scan.xmax > x0 ? 65535.0 / (scan.xmax - x0) : 0.0;
    const double sy = scan.ymax > y0 ? 65535.0 / (scan.ymax - y0) : 0.0;
    // Key in the high half, rank in the low half.
    auto keys = std::make_unique_for_overwrite<std::uint64_t[]>(n);
    auto spare = std::make_unique_for_overwrite<std::uint64_t[]>(n);
    const bool fill = scan.ascending;
    ForEachRange(n, kPerThread, kThreads, [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
            const Item& i = m_Items[k];
            const std::uint32_t qx = Quantise((i.xmin * 0.5 + i.xmax * 0.5 - x0) * sx);
            const std::uint32_t qy = Quantise((i.ymin * 0.5 + i.ymax * 0.5 - y0) * sy);
            keys[k] = (std::uint64_t{Spread(qx) | (Spread(qy) << 1)} << 32) | i.rank;
            if (fill)
                m_ByRank[i.rank] = {i.xmin, i.xmax, i.ymin, i.ymax};
        }
    });
    std::uint64_t* sorted = keys.get();
    std::uint64_t* room = spare.get();
    RadixSortBits(sorted, room, n, 32, 64, kPerThread, kThreads);

    // Runs of kFan neighbours in Z order become a node, level by level: the parents of a level
    // are known as it is packed. The items, their slots and the leaf level are written together,
    // a run of whole nodes a thread.
    const std::size_t leaves = (n + kFan - 1) / kFan;
    m_Levels.emplace_back(leaves);
    m_LeafOf.resize(n);
    std::vector<Node>& leafLevel = m_Levels.back();
    ForEachRange(leaves, kPerThread / kFan, kThreads, [&](std::size_t fromNode, std::size_t toNode) {
        // The boxes lie all over a large array: each one asked for well before it is read.
        constexpr std::size_t ahead = 16;
        const std::size_t to = std::min(n, toNode * kFan);
        for (std::size_t node = fromNode; node < toNode; ++node) {
            const std::size_t first = node * kFan, last = std::min(n, first + kFan);
            Node leaf{
                0, 0, 0, 0, static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last - first)};
            for (std::size_t k = first; k < last; ++k) {
                if (k + ahead < to)
                    __builtin_prefetch(&m_ByRank[static_cast<std::uint32_t>(sorted[k + ahead])]);
                const auto rank = static_cast<std::uint32_t>(sorted[k]);
                const Box& b = m_ByRank[rank];
                m_Items[k] = Item{b.xmin, b.xmax, b.ymin, b.ymax, rank};
                m_SlotOfRank[rank] = static_cast<std::uint32_t>(k); // each rank once
                m_LeafOf[k] = static_cast<std::uint32_t>(node);
                if (k == first)
                    leaf.xmin = b.xmin, leaf.xmax = b.xmax, leaf.ymin = b.ymin, leaf.ymax = b.ymax;
                else
                    Grow(leaf.xmin, leaf.xmax, leaf.ymin, leaf.ymax, b);
            }
            leafLevel[node] = leaf;
        }
    });
    auto pack = [](const auto& below, std::vector<Node>& level, std::vector<std::uint32_t>& parentOf) {
        parentOf.resize(below.size());
        for (std::size_t i = 0; i < below.size(); i += kFan) {
            Node node{below[i].xmin,
                      below[i].xmax,
                      below[i].ymin,
                      below[i].ymax,
                      static_cast<std::uint32_t>(i),
                      static_cast<std::uint32_t>(std::min<std::size_t>(kFan, below.size() - i))};
            for (std::size_t k = i; k < i + node.count; ++k) {
                Grow(node.xmin, node.xmax, node.ymin, node.ymax, below[k]);
                parentOf[k] = static_cast<std::uint32_t>(level.size());
            }
            level.push_back(node);
        }
    };
    while (m_Levels.back().size() > 1) {
        std::vector<Node> up;
        m_ParentOf.emplace_back();
        pack(m_Levels.back(), up, m_ParentOf.back());
        m_Levels.push_back(std::move(up));
    }
}

void VX_BoxIndex::Update(std::uint32_t rank, double xmin, double xmax, double ymin, double ymax)
{
    const Item item{xmin, xmax, ymin, ymax, rank};
    const bool live = Live(item);
    const std::uint32_t slot = rank < m_SlotOfRank.size() ? m_SlotOfRank[rank] : kNoSlot;
    if (slot == kNoSlot) {
        if (!live || rank < m_SlotOfRank.size())
            return; // nothing to take out, or a rank below those held (refused)
        m_SlotOfRank.resize(static_cast<std::size_t>(rank) + 1, kNoSlot);
        m_SlotOfRank[rank] = kAddedSlot | static_cast<std::uint32_t>(m_Added.size());
        m_Added.push_back(item);
        m_ByRank.resize(static_cast<std::size_t>(rank) + 1, Box{1.0, -1.0, 1.0, -1.0});
        m_ByRank[rank] = {xmin, xmax, ymin, ymax};
        m_MaxRank = rank;
        ++m_Size;
        ++m_Updates;
        return;
    }
    Item& held = (slot & kAddedSlot) ? m_Added[slot & ~kAddedSlot] : m_Items[slot];
    const bool wasLive = Live(held);
    if (wasLive && live && held.xmin == xmin && held.xmax == xmax && held.ymin == ymin && held.ymax == ymax)
        return;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    held = live ? item : Item{nan, nan, nan, nan, rank};
    m_ByRank[rank] = live ? Box{xmin, xmax, ymin, ymax} : Box{1.0, -1.0, 1.0, -1.0};
    m_Size = m_Size + (live ? 1 : 0) - (wasLive ? 1 : 0);
    ++m_Updates;
    if (!live || (slot & kAddedSlot))
        return;
    // The bounds of the nodes above it only grow, so every query still reaches it.
    std::uint32_t node = m_LeafOf[slot];
    for (std::size_t level = 0; level < m_Levels.size(); ++level) {
        Node& n = m_Levels[level][node];
        if (n.xmin <= xmin && n.xmax >= xmax && n.ymin <= ymin && n.ymax >= ymax)
            break;
        Grow(n.xmin, n.xmax, n.ymin, n.ymax, item);
        if (level < m_ParentOf.size())
            node = m_ParentOf[level][node];
    }
}

void VX_BoxIndex::Remove(std::uint32_t rank)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Update(rank, nan, nan, nan, nan);
}

void VX_BoxIndex::Query(const VX_Rect& area, std::vector<std::uint32_t>& ranks) const
{
    ranks.clear();
    if (!(area.xmin <= area.xmax) || !(area.ymin <= area.ymax))
        return;
    if (!m_Levels.empty()) {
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
    // Added items rank above the built ones, in order.
    for (const Item& i : m_Added)
        if (Touches(i, area))
            ranks.push_back(i.rank);
}

VX_Rect VX_BoxIndex::Bounds() const
{
    VX_Rect b;
    double xmin = 1.0, xmax = -1.0, ymin = 1.0, ymax = -1.0;
    bool any = false;
    auto add = [&](const auto& box) {
        if (!any) {
            xmin = box.xmin, xmax = box.xmax, ymin = box.ymin, ymax = box.ymax;
            any = true;
        } else {
            Grow(xmin, xmax, ymin, ymax, box);
        }
    };
    if (!m_Levels.empty())
        add(m_Levels.back().front());
    for (const Item& i : m_Added)
        if (Live(i))
            add(i);
    if (!any)
        return b;
    b.xmin = xmin;
    b.xmax = xmax;
    b.ymin = ymin;
    b.ymax = ymax;
    b.zmin = b.zmax = 0.0;
    return b;
}
