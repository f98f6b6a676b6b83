#pragma once
// CTileLayout: the tiles of one cut, laid once and used by everything that needs them (the cut,
// the preview's frame and the run), so a piece is always marked at the tile it was cut for.
// Edges are shared doubles: a tile owns [x0, x1) x [y0, y1), the grid's last column and row
// their far edges too. A value type; any thread.

#include <VX_Rect.h>

#include <vector>

class CTileLayout
{
public:
    struct Tile
    {
        VX_Rect box;
        int column = 0;
        int row = 0;
    };

    /// Edges start inside a range only this far before its end.
    static constexpr double kEdgeTolerance = 0.00001;

    CTileLayout() = default;
    /// The marking range in tiles of w x h: edges from the near end every w while below the far
    /// end less the tolerance, then the far end, so only the last tile of a row or column is
    /// narrow. byColumns false: row by row from y min, the first left to right, the next back;
    /// true: column by column from x min, the first upward, the next down.
    static CTileLayout Range(const VX_Rect& range, double w, double h, bool byColumns);
    /// An object's own grid from its box's near corner, whole tiles (not clipped, the last
    /// reaching at least the box's far side), column by column upward. At least one tile each
    /// way, so a line along one axis is kept.
    static CTileLayout Own(const VX_Rect& box, double w, double h);

    bool IsEmpty() const { return m_tiles.empty(); }
    const std::vector<double>& XEdges() const { return m_x; }
    const std::vector<double>& YEdges() const { return m_y; }
    int Columns() const { return static_cast<int>(m_x.size()) - 1; }
    int Rows() const { return static_cast<int>(m_y.size()) - 1; }
    /// In visiting order.
    const std::vector<Tile>& Tiles() const { return m_tiles; }
    /// The cell of a grid cut (row * Columns() + column) of tile i.
    int CellOf(int i) const;

    /// No axis gets more edges: a tiny tile over a large range must not exhaust memory.
    static constexpr int kMaxEdges = 100001;

private:
    static std::vector<double> Edges(double from, double to, double step, bool clip);
    void Order(bool byColumns, bool serpentine);

    std::vector<double> m_x, m_y;
    std::vector<Tile> m_tiles;
};
