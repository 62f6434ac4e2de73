#include "keyed_picture.h"

#include <algorithm>

namespace {

// Splits every pixel into four (the EPX rule): a corner takes the colour of
// the two neighbours that meet there when they agree and the other two do
// not, so that a diagonal edge advances by half a pixel instead of a whole
// one. No new colours appear.
KeyedPicture RefineEdges(const KeyedPicture& source) {
    KeyedPicture refined;
    refined.Width = source.Width * 2;
    refined.Height = source.Height * 2;
    refined.Key = source.Key;
    refined.Pixels.resize(static_cast<size_t>(refined.Width) * static_cast<size_t>(refined.Height));
    auto at = [&](int x, int y) {
        return source.At(std::clamp(x, 0, source.Width - 1), std::clamp(y, 0, source.Height - 1));
    };
    auto put = [&](int x, int y, uint32_t colour) {
        refined.Pixels[static_cast<size_t>(y) * static_cast<size_t>(refined.Width) +
                       static_cast<size_t>(x)] = colour;
    };
    for (int y = 0; y < source.Height; ++y) {
        for (int x = 0; x < source.Width; ++x) {
            const uint32_t p = source.At(x, y);
            const uint32_t above = at(x, y - 1);
            const uint32_t right = at(x + 1, y);
            const uint32_t left = at(x - 1, y);
            const uint32_t below = at(x, y + 1);
            put(2 * x, 2 * y, left == above && left != below && above != right ? above : p);
            put(2 * x + 1, 2 * y, above == right && above != left && right != below ? right : p);
            put(2 * x, 2 * y + 1, below == left && below != right && left != above ? left : p);
            put(2 * x + 1, 2 * y + 1,
                right == below && right != above && below != left ? below : p);
        }
    }
    return refined;
}

// How much of the source cells [index, index + 1) the output cell spanning
// [start, end) of the source axis covers.
double Overlap(double start, double end, int index) {
    return std::max(0.0, std::min(end, index + 1.0) - std::max(start, static_cast<double>(index)));
}

struct Sum {
    double weight = 0; // area of the picture's own colours
    double area = 0;   // all area, key included
    double red = 0;
    double green = 0;
    double blue = 0;
};

uint32_t Average(const Sum& sum, uint32_t key) {
    if (sum.weight * 2 < sum.area || sum.weight <= 0)
        return key;
    auto channel = [&](double total) {
        return static_cast<uint32_t>(std::clamp(total / sum.weight + 0.5, 0.0, 255.0));
    };
    uint32_t colour = channel(sum.red) << 16 | channel(sum.green) << 8 | channel(sum.blue);
    // A mean that happens to equal the key would turn transparent: it moves
    // by the least step of blue instead.
    if (colour == key)
        colour ^= 1;
    return colour;
}

// Each output pixel the mean of the source area it covers.
KeyedPicture AverageDown(const KeyedPicture& source, int width, int height) {
    KeyedPicture result;
    result.Width = width;
    result.Height = height;
    result.Key = source.Key;
    result.Pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    const double stepX = static_cast<double>(source.Width) / width;
    const double stepY = static_cast<double>(source.Height) / height;
    for (int y = 0; y < height; ++y) {
        const double top = y * stepY;
        const double bottom = top + stepY;
        for (int x = 0; x < width; ++x) {
            const double left = x * stepX;
            const double right = left + stepX;
            Sum sum;
            for (int sy = static_cast<int>(top); sy < source.Height && sy < bottom; ++sy) {
                const double coverY = Overlap(top, bottom, sy);
                for (int sx = static_cast<int>(left); sx < source.Width && sx < right; ++sx) {
                    const double cover = Overlap(left, right, sx) * coverY;
                    const uint32_t colour = source.At(sx, sy);
                    sum.area += cover;
                    if (colour == source.Key)
                        continue;
                    sum.weight += cover;
                    sum.red += cover * ((colour >> 16) & 0xFF);
                    sum.green += cover * ((colour >> 8) & 0xFF);
                    sum.blue += cover * (colour & 0xFF);
                }
            }
            result.Pixels[static_cast<size_t>(y) * static_cast<size_t>(width) +
                          static_cast<size_t>(x)] = Average(sum, source.Key);
        }
    }
    return result;
}

} // namespace

KeyedPicture ScaleKeyedPicture(const KeyedPicture& picture, int width, int height) {
    if (picture.Width <= 0 || picture.Height <= 0 || width <= 0 || height <= 0 ||
        picture.Pixels.size() <
            static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height))
        return KeyedPicture{0, 0, {}, picture.Key};
    if (width == picture.Width && height == picture.Height)
        return picture;
    // Refined at least twice (four times the size), and on until the result
    // is at least as large as wanted, so that the last step only averages.
    KeyedPicture refined = RefineEdges(RefineEdges(picture));
    while (refined.Width < width || refined.Height < height)
        refined = RefineEdges(refined);
    return AverageDown(refined, width, height);
}
