#pragma once
// Pictures of small surfaces as rows of letters, one letter per pixel, so that
// a test can state a whole expected image and a failure shows where it differs.

#include <windows.h>

#include <map>
#include <string>
#include <vector>

using Legend = std::map<char, COLORREF>;
using Rows = std::vector<std::string>;

// Paints rows of letters from (0, 0) of the surface.
void PaintRows(HDC dc, const Rows& rows, const Legend& legend);

// Reads the w x h rectangle at (x, y); colours missing from the legend read '?'.
Rows ReadRows(HDC dc, int x, int y, int w, int h, const Legend& legend);
