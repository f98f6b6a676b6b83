#pragma once
// The cells of a rectangular array in visiting order: 1 rows back and forth (odd rows from the
// last column), 2 columns back and forth, 3 rows, 4 columns; place = the cell's number in
// that order from 0.

#include <vector>

struct ArrayCell
{
    int row = 0;
    int column = 0;
    int place = 0;
};

/// Empty for an order outside 1-4 or a count below 1.
std::vector<ArrayCell> ArrayCells(int order, int columns, int rows);
