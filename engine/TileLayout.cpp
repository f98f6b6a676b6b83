/*
 * Cuts a rectangle into a grid of tiles. Edges computes the cut positions along one axis; Range
 * and Own call it for x and y and differ in whether the last tile is clipped. Order then builds
 * the tile list in visiting order, so it has to run after both edge lists are filled, and it
 * empties both when either axis has no tile.
 */
#include "TileLayout.h"

#include <algorithm>
#include <cmath>

std::vector<double> CTileLayout::Edges(double from, double to, double step, bool clip)
{
    std::vector<double> e;
    if (!std::isfinite(from) || !std::isfinite(to) || !(step > 0.0) || !std::isfinite(step) || to < from)
        return e;
    // Each edge is from + i * step, not a running sum, so every cut agrees on it.
    for (int i = 0; i < kMaxEdges - 1; ++i) {
        const double x = from + i * step;
        // The i > 0 test admits the first edge even when from equals to, so a flat box still gets
        // one tile. From 0 to 10 with step 4 the starts are 0, 4 and 8; the closing edge is then
        // 10 when clipped, 12 otherwise.
        if (i > 0 && !(x < to - kEdgeTolerance))
            break;
        e.push_back(x);
    }
    // Whole tiles reach at least the far end: the tolerance must not cut off a sliver.
    e.push_back(clip ? to : std::max(to, from + static_cast<double>(e.size()) * step));
    return e;
}

CTileLayout CTileLayout::Range(const VX_Rect& range, double w, double h, bool byColumns)
{
    CTileLayout layout;
    layout.m_x = Edges(range.xmin, range.xmax, w, true);
    layout.m_y = Edges(range.ymin, range.ymax, h, true);
    layout.Order(byColumns, true);
    return layout;
}

CTileLayout CTileLayout::Own(const VX_Rect& box, double w, double h)
{
    CTileLayout layout;
    layout.m_x = Edges(box.xmin, box.xmax, w, false);
    layout.m_y = Edges(box.ymin, box.ymax, h, false);
    layout.Order(true, false);
    return layout;
}

void CTileLayout::Order(bool byColumns, bool serpentine)
{
    m_tiles.clear();
    if (m_x.size() < 2 || m_y.size() < 2) {
        m_x.clear();
        m_y.clear();
        return;
    }
    const int columns = Columns(), rows = Rows();
    const int outer = byColumns ? columns : rows;
    const int inner = byColumns ? rows : columns;
    m_tiles.reserve(std::size_t(columns) * std::size_t(rows));
    for (int o = 0; o < outer; ++o)
        for (int k = 0; k < inner; ++k) {
            // Odd outer lines run backwards: with three inner cells, k = 0, 1, 2 gives i = 2, 1,
            // 0, so a line starts beside the end of the one before.
            const int i = serpentine && (o % 2) ? inner - 1 - k : k;
            const int c = byColumns ? o : i, r = byColumns ? i : o;
            const auto cs = std::size_t(c), rs = std::size_t(r);
            m_tiles.push_back({VX_Rect(m_x[cs], m_x[cs + 1], m_y[rs], m_y[rs + 1]), c, r});
        }
}

// Turns a visiting index into a row-major cell number: column 1 of row 2 in a three-column grid is
// cell 7. The index is not checked, so it must be below the tile count.
int CTileLayout::CellOf(int i) const
{
    const Tile& t = m_tiles[std::size_t(i)];
    return t.row * Columns() + t.column;
}
