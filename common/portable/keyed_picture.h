#pragma once
// The programs' small pictures (arrows, pins, the missing-target picture, the
// menu pictures) are drawn at 96 DPI on a key colour that turns transparent.
// At another scale a picture is remade from its 96-DPI pixels: its edges are
// first refined (each pixel split into four by its neighbours, twice, so that
// diagonals become smooth instead of stairs), then the result is averaged down
// to the size wanted, each pixel the mean of the area it covers. The key
// colour stays crisp: a pixel is either the key, where less than half of its
// area was key, or the mean of the picture's own colours in it, never a blend
// with the key. Portable.

#include <cstddef>
#include <cstdint>
#include <vector>

struct KeyedPicture {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels; // 0x00RRGGBB, rows from the top
    uint32_t Key = 0;             // the transparent colour, 0x00RRGGBB

    uint32_t At(int x, int y) const {
        return Pixels[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)];
    }
};

// The picture at width x height. The same size gives the picture unchanged;
// an empty picture or size gives an empty picture.
KeyedPicture ScaleKeyedPicture(const KeyedPicture& picture, int width, int height);
