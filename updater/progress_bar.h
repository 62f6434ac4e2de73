#pragma once
// Turns a picture box into a bar that shows a percentage: an image of the bar
// completely filled and one completely empty, both with the percentage text
// in the middle; the left part of the filled one is copied over the empty one,
// so the text changes colour where the fill ends.

#include "device_context.h"
#include "graphic_utility.h"
#include "picture_box.h"
#include "scoped_handle.h"

#include <string>

class clsProgressBar {
public:
    clsProgressBar() = default;
    ~clsProgressBar();
    clsProgressBar(const clsProgressBar&) = delete;
    clsProgressBar& operator=(const clsProgressBar&) = delete;

    // Binds the bar to a picture box and shows "0%". Binding again replaces
    // the images and the font of the earlier binding.
    void PgbPicture(clsPictureBox& picture);
    clsPictureBox* PgbPicture() const { return picture_; }

    // Shows the value, kept within 0 to 100.
    void SetPersent(int lngValue);
    // The value shown.
    int Value() const { return value_; }

private:
    void Paint(clsDeviceContext& surface, COLORREF background, COLORREF text,
               const std::wstring& value);

    clsPictureBox* picture_ = nullptr;
    int value_ = 0;
    // Declared before the images: the font copies it selected into them are
    // freed after the images are gone.
    clsGraphicUtility gu_;
    clsDeviceContext filled_;
    clsDeviceContext empty_;
    ScopedFont font_; // the images hold copies of it (clsGraphicUtility::SetFont)
};
