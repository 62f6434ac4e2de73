#pragma once
// Where the parts of the main window lie at a DPI: the title strip of four
// controls over a grid of cells, all inside the background, every size the
// one designed at 96 DPI scaled once (dpi_scale.h). At 96 DPI:
//
//   background  (0, 0)         G + 4 x H + 56
//   title       (2, 3)         G / 2 x 21
//   arrows      (G / 2 + 6, 3) 32 x 21, two halves of 16
//   settings    (G - 68, 3)    44 x 21
//   pin         (G - 18, 4)    20 x 20
//   grid        (2, 28)        G x H, cells of 56 with the icon (32) at
//                              (12, 6) and the caption centred on 28, top 40
//
// where G and H are the grid's width and height, whole cells. Portable.

struct PartRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    bool operator==(const PartRect&) const = default;
};

struct PartSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const PartSize&) const = default;
};

struct MainWindowGeometry {
    int Dpi = 96;
    int Columns = 0;
    int Rows = 0;

    int Cell = 0;     // a cell's width and height
    int IconSize = 0; // the icon in a cell, and a cell of the icon cache's strip
    int IconLeft = 0; // the icon's place in its cell
    int IconTop = 0;
    int CaptionCentre = 0; // the caption's centre and top in its cell
    int CaptionTop = 0;
    int Line = 1; // the width of the lines of 3D frames

    int PictureSize = 0; // the arrows' and the pin's pictures
    int ArrowWidth = 0;  // each half of the arrows
    int ArrowPictureTop = 0;
    int TextTop = 0;           // the title's and the settings button's text
    int TitlePressedShift = 0; // how far a pressed title's text moves right

    PartRect Background;
    PartRect Title;
    PartRect Arrows;
    PartRect Settings;
    PartRect Pin;
    PartRect Grid;

    int GridWidth() const { return Columns * Cell; }
    int GridHeight() const { return Rows * Cell; }
    // The top-left corner of a cell in the grid.
    int CellLeft(int column) const { return column * Cell; }
    int CellTop(int row) const { return row * Cell; }
    // The sunken frame drawn around a part on the background: two lines above
    // and left of it, one below and right.
    PartRect SunkenFrameAround(const PartRect& part) const;
    // The client area the window gives the grid, with the frame adjustment
    // (96-DPI pixels) when it is on.
    PartSize ClientSize(bool adjust, int adjustX96, int adjustY96) const;
};

MainWindowGeometry MainWindowAt(int dpi, int columns, int rows);

// The grid that a client area holds, the inverse of ClientSize: whole cells
// across, whole cells below the title strip, at least 4 columns and 1 row.
PartSize GridForClient(int dpi, int clientWidth, int clientHeight);
