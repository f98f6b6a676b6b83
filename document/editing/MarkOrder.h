#pragma once
// The rules that reorder a group of objects for marking, as pure functions of their head and
// tail points and box centres: the nearest-head chain and the serpentine row or column bands.
// Each returns the visiting order as indices into the items. The plain scans are kept beside
// the fast forms: they define the order (tests and the benchmark compare against them).

#include <VX_Point.h>
#include <VX_Rect.h>

#include <cstddef>
#include <vector>

namespace MarkOrder {

struct Item
{
    VX_Point head;   ///< where its marking starts
    VX_Point tail;   ///< where it ends
    VX_Point centre; ///< of its box
};

using Order = std::vector<std::size_t>;

/// From the first item, always on to the remaining item whose head lies nearest the current
/// tail; among equal distances the earliest item. Items are never reversed.
Order NearestChain(const std::vector<Item>& items);
/// The same by scanning every remaining item at each step (quadratic).
Order NearestChainScan(const std::vector<Item>& items);

/// `count` bands over the box (rows from the smallest y, or columns from the smallest x),
/// each reaching 1e-5 past its edges so neighbours overlap (the lower band wins); a band's
/// items run along it, alternating direction from band to band, stably by their key. Items in
/// no band follow in their own order.
Order Bands(const std::vector<Item>& items, const VX_Rect& box, int count, bool columns);
/// The same by testing every remaining item against every band in turn.
Order BandsScan(const std::vector<Item>& items, const VX_Rect& box, int count, bool columns);

} // namespace MarkOrder
