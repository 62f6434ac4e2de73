#pragma once
// The owner-draw module of the launcher's menus. Attached to a window, it
// turns every pop-up of the window's menu bar into owner-drawn items, keeps
// their pictures and the banners along their left edge, and answers the
// measure and draw requests of those menus on that window, whose window
// procedure it replaces until it is detached. The menus must be popped up
// with that window as their owner.
//
// The operations that give pictures and banners act on the current menu,
// chosen with Select.

#include <windows.h>

#include <memory>
#include <span>
#include <string>

namespace OwnMenu {

enum BannerKind : int { NoBanner = 0, LeftBanner = 1 };

// What a banner's font is made from.
struct FontDescription {
    std::wstring Name;
    float Size = 9; // points
    int Weight = FW_NORMAL;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    BYTE Charset = DEFAULT_CHARSET;
};

namespace parts {
struct ModuleState;
}

// The owner drawing of the windows attached to one holder.
class Holder {
public:
    Holder();
    ~Holder(); // detaches every window still attached
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    // Detaches every window, sets the mask colour to the menu colour and reads
    // the system's edge sizes.
    void Start();
    // 0 when attached now, the window's index when it was attached before (it
    // becomes the current window), -1 when the window has no menu bar. The
    // image size is the pictures' size at 96 DPI.
    int Attach(HWND window, int imageWidth, int imageHeight);
    // Makes the pop-up at `barPosition` of the window's menu bar, followed
    // down through the item positions of `path`, the current menu. False,
    // with the current menu unchanged, when there is no such pop-up.
    bool Select(HWND window, int barPosition, std::span<const int> path = {});
    // The colour that turns transparent when a picture becomes an item's icon
    // (a colour reference, or 0x80000000 + a system colour index). Returns the
    // previous one.
    COLORREF SetMaskColor(COLORREF colour);
    // Gives the item at `position` of the current menu the picture (a bitmap,
    // which stays the caller's). Returns the item's record index, -1 when the
    // position holds no item of ours.
    int SetItemImage(int position, HBITMAP picture);
    // Gives the current menu a banner showing `text` in the font described.
    void SetMenuSidebar(BannerKind kind, const std::wstring& text, const FontDescription& font);
    // Measures and draws the menus of every window attached for `dpi` (that
    // of the monitor they open on): the system's menu font and edges at that
    // DPI, the pictures remade at the image size scaled from 96 DPI, the
    // banners' fonts at their points there. The menus are attached at the
    // system's DPI.
    void SetDpi(int dpi);
    // Puts the window's own procedure back and frees what was made for it.
    void Detach(HWND window);

private:
    void DetachAll();
    // The procedure of an attached window; it finds its holder through a
    // property of the window, as a window procedure has no other way.
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::unique_ptr<parts::ModuleState> state_;
};

} // namespace OwnMenu
