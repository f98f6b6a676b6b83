/*
 * Two nested loops number the cells, the outer over rows or columns as the order asks.
 */
#include "ArrayCells.h"

std::vector<ArrayCell> ArrayCells(int order, int columns, int rows)
{
    std::vector<ArrayCell> cells;
    if (columns < 1 || rows < 1 || order < 1 || order > 4)
        return cells;
    cells.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    const bool byRows = order == 1 || order == 3;
    const bool serpentine = order == 1 || order == 2;
    const int outer = byRows ? rows : columns, inner = byRows ? columns : rows;
    for (int o = 0; o < outer; ++o)
        for (int i = 0; i < inner; ++i) {
            // Odd lines run backwards: with order 1 and 3 columns, row 1 visits columns 2, 1, 0 as
            // places 3, 4, 5.
            const int along = serpentine && o % 2 != 0 ? inner - 1 - i : i;
            ArrayCell cell;
            cell.row = byRows ? o : along;
            cell.column = byRows ? along : o;
            cell.place = o * inner + i;
            cells.push_back(cell);
        }
    return cells;
}
