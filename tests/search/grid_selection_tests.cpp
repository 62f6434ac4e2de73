// Where the keyboard selection of the grid goes.

#include "grid_selection.h"

#include <gtest/gtest.h>

TEST(MoveSelection, StepsAndStopsAtTheEdges) {
    using K = SelectionKey;
    constexpr std::nullopt_t none = std::nullopt;
    struct Case {
        std::optional<int> from;
        SelectionKey key;
        int columns, cells;
        std::optional<int> to;
    } cases[] = {
        {none, K::Right, 5, 15, 0},
        {none, K::Down, 5, 15, 0},
        {none, K::Left, 5, 15, 0},
        {none, K::End, 5, 15, 14},
        {none, K::Home, 5, 7, 0},
        {none, K::End, 5, 7, 6},
        {4, K::Right, 5, 15, 5}, // from a row's end to the next row's start
        {5, K::Left, 5, 15, 4},
        {0, K::Left, 5, 15, 0},
        {14, K::Right, 5, 15, 14},
        {2, K::Up, 5, 15, 2},
        {7, K::Up, 5, 15, 2},
        {7, K::Down, 5, 15, 12},
        {12, K::Down, 5, 15, 12}, // the last row
        {3, K::Down, 5, 7, 6},    // a short last row: its last cell
        {6, K::Down, 5, 7, 6},
        {1, K::Down, 5, 7, 6},
        {1, K::Down, 5, 5, 1},
        {9, K::Home, 5, 15, 0},
        {2, K::End, 5, 15, 14},
        {20, K::Left, 5, 15, 13}, // a selection past the cells there are now
        {none, K::Right, 5, 0, none},
        {3, K::Down, 5, 0, none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoveSelection(c.from, c.key, c.columns, c.cells), c.to)
            << (c.from ? *c.from : -1) << " key " << static_cast<int>(c.key) << " in " << c.cells;
}
