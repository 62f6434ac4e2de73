/*
 * Converts between letters and pixels through a legend, painting by letter and reading back by
 * colour.
 */
#include "surface_text.h"

// A letter missing from the legend makes at() throw std::out_of_range.
void PaintRows(HDC dc, const Rows& rows, const Legend& legend) {
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x)
            SetPixel(dc, static_cast<int>(x), static_cast<int>(y), legend.at(rows[y][x]));
    }
}

Rows ReadRows(HDC dc, int x, int y, int w, int h, const Legend& legend) {
    Rows rows;
    for (int row = y; row < y + h; ++row) {
        std::string line;
        for (int column = x; column < x + w; ++column) {
            const COLORREF colour = GetPixel(dc, column, row);
            char letter = '?';
            // The map runs in key order, so if 'a' and 'b' share a colour, it reads as 'a'.
            for (const auto& [key, value] : legend) {
                if (value == colour) {
                    letter = key;
                    break;
                }
            }
            line += letter;
        }
        rows.push_back(line);
    }
    return rows;
}
