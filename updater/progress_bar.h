#pragma once
// Turns a picture box into a bar that shows a percentage: an image of the bar
// completely filled and one completely empty, both with the percentage text
// in the middle; the left part of the filled one is copied over the empty one,
// so the text changes colour where the fill ends.

#include "picture_box.h"
#include "scoped_handle.h"

#include <optional>
#include <string>

class clsProgressBar {
public:
    // Binds the bar to a picture box and shows "0%".
    void PgbPicture(clsPictureBox& picture);
    clsPictureBox* PgbPicture() const { return picture_; }

    // Shows the value, kept within 0 to 100.
    void SetPersent(int lngValue);

private:
    // An off-screen image the size of the picture box.
    struct Surface {
        ScopedMemoryDc dc;
        ScopedBitmap bitmap;
        HGDIOBJ originalBitmap = nullptr;
        HGDIOBJ originalFont = nullptr;
        ~Surface();
    };

    void Prepare(std::optional<Surface>& surface, HDC like);
    void Paint(Surface& surface, int backgroundIndex, COLORREF textColor,
               const std::wstring& text) const;

    clsPictureBox* picture_ = nullptr;
    ScopedFont font_;
    std::optional<Surface> filled_;
    std::optional<Surface> empty_;
};
