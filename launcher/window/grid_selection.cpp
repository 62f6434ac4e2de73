/*
 * Works out the next selected cell by arithmetic on row-order indexes alone, keeping no state.
 */
#include "grid_selection.h"

#include <algorithm>

std::optional<int> MoveSelection(std::optional<int> selected, SelectionKey key, int columns,
                                 int cells) {
    if (cells <= 0 || columns <= 0)
        return std::nullopt;
    const int last = cells - 1;
    if (!selected)
        return key == SelectionKey::End ? last : 0;
    // The list may have become shorter since the cell was selected.
    const int cell = std::clamp(*selected, 0, last);
    switch (key) {
    case SelectionKey::Left:
        return std::max(cell - 1, 0);
    case SelectionKey::Right:
        return std::min(cell + 1, last);
    case SelectionKey::Up:
        return cell >= columns ? cell - columns : cell;
    case SelectionKey::Down:
        if (cell + columns <= last)
            return cell + columns;
        // With 4 columns and 10 cells, Down from 7 goes to 9, while 8, already in the last row,
        // stays.
        return cell / columns < last / columns ? last : cell;
    case SelectionKey::Home:
        return 0;
    case SelectionKey::End:
        return last;
    }
    return cell;
}
