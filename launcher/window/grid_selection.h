#pragma once
// The keyboard selection of the grid: which cell a key moves it to. Cells are
// numbered in row order, `columns` to a row; `cells` of them can be chosen
// (the slots of the page, or the results of a search). Portable.

#include <optional>

enum class SelectionKey { Left, Right, Up, Down, Home, End };

// The cell selected after `key`. Without a selection, End selects the last
// cell and every other key the first. Left and Right step along the row order
// (from the end of one row to the start of the next) and stop at the ends;
// Up and Down keep the column and stop at the first and last row, except that
// Down from above a last row that stops short goes to its last cell. Nothing
// when there is no cell to choose.
std::optional<int> MoveSelection(std::optional<int> selected, SelectionKey key, int columns,
                                 int cells);
