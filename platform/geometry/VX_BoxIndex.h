#pragma once
// VX_BoxIndex: a spatial index of rectangles on a plane, each with its rank (its place in
// drawing order). Built in one pass (Z-order packing into nodes of 16) and queried by a
// rectangle: the ranks of every rectangle that touches it, in ascending order. An edit updates
// an item in place (its nodes' bounds only grow) or appends one with a rank above all others;
// updates wear the packing down, so the owner rebuilds after many of them (Updates()).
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
    /// Clears the index and hands its emptied item array to a caller about to build one anew:
    /// the pages of a fresh array of a million items cost more to fault in than the build.
    std::vector<Item> TakeItems();
    /// The live items.
    std::size_t Size() const { return m_Size; }
    /// Gives the item of this rank a new box; an invalid box takes it out. A rank the index does
    /// not hold is added, and must then be above every rank it holds.
    void Update(std::uint32_t rank, double xmin, double xmax, double ymin, double ymax);
    void Remove(std::uint32_t rank);
    /// Updates that moved a box since the last Build.
    std::size_t Updates() const { return m_Updates; }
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
        Box() {} // left unset: a build of a million boxes sets each once
        Box(double x0, double x1, double y0, double y1) : xmin(x0), xmax(x1), ymin(y0), ymax(y1) {}
        double xmin, xmax, ymin, ymax;
    };
    static constexpr std::uint32_t kNoSlot = 0xffffffffu;
    static constexpr std::uint32_t kAddedSlot = 0x80000000u; ///< the rest is the place in m_Added

    std::vector<Item> m_Items;               ///< leaf order; a removed item has NaN bounds
    std::vector<Box> m_ByRank;               ///< the boxes by rank, for the drawing that follows a query
    std::vector<std::vector<Node>> m_Levels; ///< level 0 groups items; the last has the root
    std::vector<std::uint32_t> m_SlotOfRank; ///< place in m_Items, kAddedSlot | place in m_Added, or kNoSlot
    std::vector<std::uint32_t> m_LeafOf;     ///< by place in m_Items: its node of level 0
    std::vector<std::vector<std::uint32_t>> m_ParentOf; ///< by level below the root: each node's parent
    std::vector<Item> m_Added;                          ///< items added since the build, ranks ascending
    std::size_t m_Size = 0;
    std::size_t m_Updates = 0;
    std::uint32_t m_MaxRank = 0;
};
