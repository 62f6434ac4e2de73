/*
 * Turns a DPI and a grid size into pixel rectangles, and a client size back into a grid.
 * MainWindowAt scales the 96-DPI lengths one by one and builds the rectangles by adding the scaled
 * results; the other members work from the fields it stored, Dpi among them.
 */
#include "window_geometry.h"

#include "dpi_scale.h"

#include <algorithm>

namespace {

constexpr int CellSize96 = 56;
constexpr int StripHeight96 = 21;
constexpr int MinColumns = 4;
constexpr int MinRows = 1;
// The client area around the grid: the grid's own frame at the right, the
// title strip and the frame below. These fit the window the launcher has
// always had under a 4-pixel frame, whatever frame the system draws now.
constexpr int ClientExtraWidth96 = 3;
// With the grid at (2, 28), the extra 3 and 30 leave 1 pixel to its right and 2 below it at 96
// DPI.
constexpr int ClientExtraHeight96 = 30;

} // namespace

PartRect MainWindowGeometry::SunkenFrameAround(const PartRect& part) const {
    return {part.Left - 2 * Line, part.Top - 2 * Line, part.Width + 3 * Line,
            part.Height + 3 * Line};
}

PartSize MainWindowGeometry::ClientSize(bool adjust, int adjustX96, int adjustY96) const {
    PartSize size = {GridWidth() + ScaleFrom96(ClientExtraWidth96, Dpi),
                     GridHeight() + ScaleFrom96(ClientExtraHeight96, Dpi)};
    if (adjust) {
        size.Width += ScaleFrom96(adjustX96, Dpi);
        size.Height += ScaleFrom96(adjustY96, Dpi);
    }
    return size;
}

MainWindowGeometry MainWindowAt(int dpi, int columns, int rows) {
    auto s = [dpi](int pixels) { return ScaleFrom96(pixels, dpi); };
    MainWindowGeometry g;
    g.Dpi = dpi;
    g.Columns = columns;
    g.Rows = rows;
    g.Cell = s(CellSize96);
    g.IconSize = s(32);
    g.IconLeft = s(12);
    g.IconTop = s(6);
    g.CaptionCentre = s(28);
    g.CaptionTop = s(40);
    g.Line = LineWidthAt(dpi);
    g.PictureSize = s(16);
    g.ArrowWidth = s(16);
    g.ArrowPictureTop = s(2);
    g.TextTop = s(4);
    g.TitlePressedShift = s(2);

    const int gridWidth = g.GridWidth();
    const int stripTop = s(3);
    const int stripHeight = s(StripHeight96);
    g.Grid = {s(2), s(28), gridWidth, g.GridHeight()};
    g.Background = {0, 0, gridWidth + 2 * g.Grid.Left, g.GridHeight() + 2 * g.Grid.Top};
    g.Title = {g.Grid.Left, stripTop, gridWidth / 2, stripHeight};
    g.Arrows = {gridWidth / 2 + s(6), stripTop, 2 * g.ArrowWidth, stripHeight};
    g.Pin = {g.Grid.Left + gridWidth - s(20), s(4), s(20), s(20)};
    // Laid out leftwards from the pin, so a change to the pin's place or width moves this button
    // too.
    g.Settings = {g.Pin.Left - s(44) - s(6), stripTop, s(44), stripHeight};
    return g;
}

PartSize GridForClient(int dpi, int clientWidth, int clientHeight) {
    const int cell = ScaleFrom96(CellSize96, dpi);
    const int strip = ScaleFrom96(StripHeight96, dpi);
    // Division drops partial cells: at 96 DPI a 4 x 1 grid has a client of 227 x 86, and 227 / 56
    // gives 4, (86 - 21) / 56 gives 1. The minimums also catch a client lower than the strip.
    return {std::max(MinColumns, clientWidth / cell),
            std::max(MinRows, (clientHeight - strip) / cell)};
}
