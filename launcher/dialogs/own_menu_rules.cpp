/*
 * Works out the sizes, positions, banner colours and access keys of owner-drawn menu items from
 * plain numbers and strings. The measuring and placing functions share their edge allowances, so a
 * margin changed in one has to be changed in its partner too. No state is kept, so calls may come
 * in any order.
 */
#include "own_menu_rules.h"

#include <algorithm>

namespace OwnMenuRules {

namespace {

// Rounds numerator / denominator (denominator > 0) to the nearest whole
// number, halves away from zero.
int RoundedQuotient(int numerator, int denominator) {
    // Half the denominator is added before a division that truncates towards zero; negatives are
    // mirrored, so -5 / 2 gives -3.
    if (numerator >= 0)
        return (2 * numerator + denominator) / (2 * denominator);
    return -((-2 * numerator + denominator) / (2 * denominator));
}

int Channel(uint32_t colour, int shift) {
    return static_cast<int>((colour >> shift) & 0xFF);
}

wchar_t FoldCase(wchar_t c) {
    if (c >= L'a' && c <= L'z')
        return static_cast<wchar_t>(c - L'a' + L'A');
    return c;
}

} // namespace

int ItemWidth(int imageWidth, int textWidth, Edge edge, int bannerWidth) {
    return imageWidth + 3 * edge.cx + textWidth + 8 + std::max(bannerWidth, 0);
}

int ItemHeight(int imageHeight, int textHeight, Edge edge) {
    return std::max(imageHeight, textHeight) + 2 * edge.cy;
}

int SeparatorHeight(Edge edge) {
    return edge.cy + 8;
}

Point PicturePosition(int left, int top, int bottom, int imageHeight, Edge edge) {
    // The edge added in front is taken out again inside the halving: a 16-pixel picture in a
    // 22-pixel item with cy 2 starts at 2 + 1 = 3.
    return {left + edge.cx, top + edge.cy + (bottom - top - imageHeight - 2 * edge.cy) / 2};
}

Point CaptionPosition(int left, int top, int bottom, int imageWidth, int textHeight, Edge edge) {
    return {left + 2 * edge.cx + imageWidth + 2, top + ((bottom - top + 1) - textHeight) / 2};
}

int SeparatorLineTop(int top, int bottom) {
    return top + (bottom - top) / 2 - 1;
}

uint32_t BannerRowColour(uint32_t top, uint32_t bottom, int row, int menuHeight) {
    if (menuHeight <= 0)
        return top;
    uint32_t colour = 0;
    for (int shift : {0, 8, 16}) {
        int from = Channel(top, shift);
        int towards = Channel(bottom, shift);
        // From 200 towards 100, row 1 of 3 gives 200 - 33 = 167.
        int value = from + RoundedQuotient((towards - from) * row, menuHeight);
        colour |= static_cast<uint32_t>(std::clamp(value, 0, 255)) << shift;
    }
    return colour;
}

int BannerWidth(int textHeight, Edge edge) {
    return textHeight + 2 * edge.cx;
}

Point BannerTextOrigin(int bannerWidth, int textHeight, int menuHeight) {
    return {bannerWidth - (bannerWidth - textHeight) / 2, menuHeight - 2};
}

wchar_t AccessKey(const std::wstring& caption) {
    // Stopping one short leaves a trailing "&" without a key and keeps caption[i + 1] in range;
    // "A&&B&C" yields C.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != L'&')
            continue;
        if (caption[i + 1] != L'&')
            return caption[i + 1];
        ++i; // "&&" stands for one "&"
    }
    return 0;
}

bool ChoosesCaption(const std::wstring& caption, wchar_t typed) {
    wchar_t key = AccessKey(caption);
    return key != 0 && FoldCase(key) == FoldCase(typed);
}

} // namespace OwnMenuRules
