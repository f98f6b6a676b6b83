#include "MarkOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace MarkOrder {

namespace {

bool Finite(const VX_Point& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

/// A uniform grid of the heads of the items still to visit, about two to a cell. The nearest
/// head is found ring by ring around the query's cell; a ring is searched as long as its
/// nearest possible point is not farther than the best found, so an equally near earlier item
/// is still seen.
class HeadGrid
{
public:
    HeadGrid(const std::vector<Item>& items, const std::vector<std::size_t>& alive) : m_items(items)
    {
        double x1 = -std::numeric_limits<double>::infinity(), y1 = x1;
        m_x0 = m_y0 = std::numeric_limits<double>::infinity();
        for (std::size_t i : alive) {
            const VX_Point& h = items[i].head;
            m_x0 = std::min(m_x0, h.x);
            m_y0 = std::min(m_y0, h.y);
            x1 = std::max(x1, h.x);
            y1 = std::max(y1, h.y);
        }
        if (alive.empty())
            m_x0 = m_y0 = x1 = y1 = 0.0;
        const double n = std::max<double>(1.0, static_cast<double>(alive.size()) / 2.0);
        const double w = x1 - m_x0, h = y1 - m_y0;
        m_cell = w > 0.0 && h > 0.0 ? std::sqrt(w * h / n) : std::max(w, h) / n;
        if (!(m_cell > 0.0) || !std::isfinite(m_cell))
            m_cell = 1.0;
        // Thin jobs would get one side of many cells: keep the total near the item count.
        while (Span(w) * Span(h) > 4.0 * n + 16.0)
            m_cell *= 1.5;
        m_nx = static_cast<int>(Span(w));
        m_ny = static_cast<int>(Span(h));
        m_cells.assign(static_cast<std::size_t>(m_nx) * static_cast<std::size_t>(m_ny), {});
        for (std::size_t i : alive)
            m_cells[CellOf(items[i].head)].push_back(i);
        m_alive = alive.size();
    }

    std::size_t Alive() const { return m_alive; }

    void Remove(std::size_t item)
    {
        auto& cell = m_cells[CellOf(m_items[item].head)];
        cell.erase(std::find(cell.begin(), cell.end(), item));
        --m_alive;
    }

    /// The remaining item whose head is nearest `q` (the earliest among equals).
    std::size_t Nearest(const VX_Point& q) const
    {
        const int cx = Index(q.x, m_x0, m_nx), cy = Index(q.y, m_y0, m_ny);
        const int rings = std::max({cx, m_nx - 1 - cx, cy, m_ny - 1 - cy});
        double best = std::numeric_limits<double>::infinity();
        std::size_t found = std::numeric_limits<std::size_t>::max();
        const auto visit = [&](int ix, int iy) {
            if (ix < 0 || iy < 0 || ix >= m_nx || iy >= m_ny)
                return;
            for (std::size_t j : m_cells[static_cast<std::size_t>(iy) * m_nx + ix]) {
                const double d = q.DistanceTo(m_items[j].head);
                if (d < best || (d == best && j < found)) {
                    best = d;
                    found = j;
                }
            }
        };
        for (int r = 0; r <= rings; ++r) {
            // A margin against rounding at the cell edges: a ring too many costs little.
            if (r > 0 && found != std::numeric_limits<std::size_t>::max() &&
                Beyond(q, cx, cy, r - 1) > best * (1.0 + 1e-9) + 1e-12)
                break;
            if (r == 0) {
                visit(cx, cy);
                continue;
            }
            for (int ix = cx - r; ix <= cx + r; ++ix) {
                visit(ix, cy - r);
                visit(ix, cy + r);
            }
            for (int iy = cy - r + 1; iy <= cy + r - 1; ++iy) {
                visit(cx - r, iy);
                visit(cx + r, iy);
            }
        }
        return found;
    }

private:
    double Span(double extent) const { return std::floor(extent / m_cell) + 1.0; }

    int Index(double v, double origin, int cells) const
    {
        const double i = std::floor((v - origin) / m_cell);
        if (!(i > 0.0))
            return 0;
        return i >= cells - 1 ? cells - 1 : static_cast<int>(i);
    }

    std::size_t CellOf(const VX_Point& p) const
    {
        return static_cast<std::size_t>(Index(p.y, m_y0, m_ny)) * m_nx + Index(p.x, m_x0, m_nx);
    }

    /// The least distance from q to a cell outside the block of radius s around (cx, cy);
    /// sides at the grid's edge have no cells beyond them.
    double Beyond(const VX_Point& q, int cx, int cy, int s) const
    {
        double bound = std::numeric_limits<double>::infinity();
        if (cx - s > 0)
            bound = std::min(bound, std::max(0.0, q.x - (m_x0 + (cx - s) * m_cell)));
        if (cx + s < m_nx - 1)
            bound = std::min(bound, std::max(0.0, m_x0 + (cx + s + 1) * m_cell - q.x));
        if (cy - s > 0)
            bound = std::min(bound, std::max(0.0, q.y - (m_y0 + (cy - s) * m_cell)));
        if (cy + s < m_ny - 1)
            bound = std::min(bound, std::max(0.0, m_y0 + (cy + s + 1) * m_cell - q.y));
        return bound;
    }

    const std::vector<Item>& m_items;
    double m_x0 = 0.0, m_y0 = 0.0, m_cell = 1.0;
    int m_nx = 1, m_ny = 1;
    std::vector<std::vector<std::size_t>> m_cells;
    std::size_t m_alive = 0;
};

double Key(const Item& item, const VX_Rect& box, bool columns, bool odd)
{
    if (columns)
        return odd ? box.ymax - item.centre.y : item.centre.y - box.ymin;
    return odd ? box.xmax - item.centre.x : item.centre.x - box.xmin;
}

double Across(const Item& item, bool columns)
{
    return columns ? item.centre.x : item.centre.y;
}

} // namespace

Order NearestChainScan(const std::vector<Item>& items)
{
    Order order;
    if (items.empty())
        return order;
    std::vector<std::size_t> rest;
    for (std::size_t i = 1; i < items.size(); ++i)
        rest.push_back(i);
    std::size_t current = 0;
    order.push_back(0);
    while (!rest.empty()) {
        std::size_t best = 0;
        double bestDistance = items[current].tail.DistanceTo(items[rest[0]].head);
        for (std::size_t k = 1; k < rest.size(); ++k) {
            const double d = items[current].tail.DistanceTo(items[rest[k]].head);
            if (d < bestDistance) {
                bestDistance = d;
                best = k;
            }
        }
        current = rest[best];
        order.push_back(current);
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(best));
    }
    return order;
}

Order NearestChain(const std::vector<Item>& items)
{
    for (const Item& item : items)
        if (!Finite(item.head) || !Finite(item.tail))
            return NearestChainScan(items); // no grid holds such a point
    Order order;
    if (items.empty())
        return order;
    std::vector<std::size_t> alive;
    for (std::size_t i = 1; i < items.size(); ++i)
        alive.push_back(i);
    auto grid = std::make_unique<HeadGrid>(items, alive);
    std::size_t built = alive.size();
    std::size_t current = 0;
    order.push_back(0);
    std::vector<bool> done(items.size(), false);
    done[0] = true;
    while (grid->Alive() != 0) {
        // Stragglers spread over a fine grid make long ring searches: a coarser grid of what
        // is left keeps each search short.
        if (grid->Alive() >= 64 && grid->Alive() * 4 < built) {
            alive.clear();
            for (std::size_t i = 0; i < items.size(); ++i)
                if (!done[i])
                    alive.push_back(i);
            grid = std::make_unique<HeadGrid>(items, alive);
            built = alive.size();
        }
        current = grid->Nearest(items[current].tail);
        grid->Remove(current);
        done[current] = true;
        order.push_back(current);
    }
    return order;
}

Order BandsScan(const std::vector<Item>& items, const VX_Rect& box, int count, bool columns)
{
    Order order;
    std::vector<std::size_t> rest;
    for (std::size_t i = 0; i < items.size(); ++i)
        rest.push_back(i);
    const double step = (columns ? box.xmax - box.xmin : box.ymax - box.ymin) / count;
    double lo = (columns ? box.xmin : box.ymin) - 0.00001;
    double hi = lo + step + 0.00002;
    for (int k = 0; k < count && !rest.empty(); ++k) {
        if (rest.size() == 1) {
            order.push_back(rest[0]);
            rest.clear();
            break;
        }
        std::vector<std::size_t> band, left;
        for (std::size_t i : rest) {
            const double c = Across(items[i], columns);
            (lo < c && c < hi ? band : left).push_back(i);
        }
        rest = std::move(left);
        while (!band.empty()) {
            std::size_t best = 0;
            for (std::size_t j = 1; j < band.size(); ++j)
                if (Key(items[band[j]], box, columns, k % 2) < Key(items[band[best]], box, columns, k % 2))
                    best = j;
            order.push_back(band[best]);
            band.erase(band.begin() + static_cast<std::ptrdiff_t>(best));
        }
        lo += step;
        hi += step;
    }
    order.insert(order.end(), rest.begin(), rest.end());
    return order;
}

Order Bands(const std::vector<Item>& items, const VX_Rect& box, int count, bool columns)
{
    if (items.empty())
        return {};
    for (const Item& item : items)
        if (!Finite(item.centre))
            return BandsScan(items, box, count, columns); // no order of keys holds a NaN
    const double step = (columns ? box.xmax - box.xmin : box.ymax - box.ymin) / count;
    if (!(step >= 0.0) || !std::isfinite(step))
        return BandsScan(items, box, count, columns);
    double top = -std::numeric_limits<double>::infinity();
    for (const Item& item : items)
        if (std::isfinite(Across(item, columns)))
            top = std::max(top, Across(item, columns));
    // The band edges as the scan accumulates them; no centre reaches a band whose lower edge
    // is at or above the highest centre, so the list stops there.
    std::vector<double> lo, hi;
    double l = (columns ? box.xmin : box.ymin) - 0.00001;
    double h = l + step + 0.00002;
    for (int k = 0; k < count; ++k) {
        lo.push_back(l);
        hi.push_back(h);
        if (l >= top || step == 0.0)
            break;
        l += step;
        h += step;
    }
    const std::size_t bands = lo.size();
    // Band of each item: the first k with lo[k] < c < hi[k]; both edges only grow with k.
    std::vector<std::size_t> bandOf(items.size(), bands);
    std::vector<std::size_t> sizes(bands + 1, 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const double c = Across(items[i], columns);
        if (!std::isnan(c)) {
            const auto k1 = static_cast<std::size_t>(std::lower_bound(lo.begin(), lo.end(), c) - lo.begin());
            const auto k2 = static_cast<std::size_t>(std::upper_bound(hi.begin(), hi.end(), c) - hi.begin());
            if (k2 < k1)
                bandOf[i] = k2;
        }
        ++sizes[bandOf[i]];
    }
    std::vector<std::size_t> start(bands + 2, 0);
    for (std::size_t k = 0; k <= bands; ++k)
        start[k + 1] = start[k] + sizes[k];
    Order order(items.size());
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < items.size(); ++i)
        order[fill[bandOf[i]]++] = i;
    for (std::size_t k = 0; k < bands; ++k) {
        const bool odd = k % 2 != 0;
        std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(start[k]),
                         order.begin() + static_cast<std::ptrdiff_t>(start[k + 1]),
                         [&](std::size_t a, std::size_t b) {
                             return Key(items[a], box, columns, odd) < Key(items[b], box, columns, odd);
                         });
    }
    return order;
}

} // namespace MarkOrder
