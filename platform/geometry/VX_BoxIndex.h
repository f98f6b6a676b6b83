#pragma once
// VX_BoxIndex: a static spatial index of rectangles on a plane, each with its rank (its place
// in drawing order). Built in one pass (sort-tile-recursive packing into nodes of 16) and
// queried by a rectangle: the ranks of every rectangle that touches it, in ascending order.
// Rebuilding is cheap enough that the owner rebuilds after changes instead of updating it.
// A value: no pointers into anything else. Not thread-safe for writes.

#include "VX_Rect.h"

#include <cstdint>
#include <vector>

class VX_BoxIndex
{
public:
    struct Item
    {
        double xmin, xmax, ymin, ymax; ///< a valid box (min <= max)
        std::uint32_t rank;
    };

    /// Replaces the contents; items with an invalid box are left out.
    void Build(std::vector<Item> items);
    void Clear();
    std::size_t Size() const { return m_Size; }
    /// The ranks of the items whose box touches `area` (borders included), ascending, into
    /// `ranks` (emptied first).
    void Query(const VX_Rect& area, std::vector<std::uint32_t>& ranks) const;
    /// The box of the item of this rank (a rank Query gave).
    VX_Rect BoxOf(std::uint32_t rank) const
    {
        const Box& b = m_ByRank[rank];
        return VX_Rect(b.xmin, b.xmax, b.ymin, b.ymax);
    }
    /// The union of every item's box; invalid when empty.
    VX_Rect Bounds() const;

private:
    struct Node
    {
        double xmin, xmax, ymin, ymax;
        std::uint32_t first; ///< first child: a node index, or an item index on the leaf level
        std::uint32_t count;
    };
    static constexpr std::uint32_t kFan = 16;

    struct Box
    {
        double xmin, xmax, ymin, ymax;
    };
    std::vector<Item> m_Items;               ///< leaf order
    std::vector<Box> m_ByRank;               ///< the boxes by rank, for the drawing that follows a query
    std::vector<std::vector<Node>> m_Levels; ///< level 0 groups items; the last has the root
    std::size_t m_Size = 0;
    std::uint32_t m_MaxRank = 0;
};
