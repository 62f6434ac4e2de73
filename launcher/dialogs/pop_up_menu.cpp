/*
 * Builds four pop-up menus from constant tables, hangs them on the menu bar of a window of its
 * own, and tracks one at a time, handing the chosen command back as a return value. A table's
 * order serves both the menu and its pictures, because an entry's index is also its item position.
 * Load must come before PopUp; the first PopUp sets up pictures and owner drawing, and each one
 * sets the DPI before tracking. Unload detaches the drawing before it frees the menus, the
 * pictures and the window.
 */
#include "pop_up_menu.h"

#include "dpi.h"
#include "own_menu.h"

#include <iterator>

namespace {

constexpr int NoPicture = -1;

struct MenuItem {
    const wchar_t* caption; // nullptr for a separator
    UINT command;
    int picture = NoPicture; // Image1 index
};

constexpr MenuItem PageItems[] = {
    {L"Page00", CmdPageName}, {nullptr, 0}, {L"キャンセル", CmdPageCancel}};

constexpr MenuItem ButtonItems[] = {{L"切り取り(&T)", CmdCut, 4},
                                    {L"コピー(&C)", CmdCopy, 3},
                                    {L"貼り付け(&P)", CmdPaste, 2},
                                    {L"削除(&D)", CmdDelete, 1},
                                    {nullptr, 0},
                                    {L"ファイル登録(&N)", CmdFileNew, 9},
                                    {L"フォルダ登録(&F)", CmdFolderNew, 8},
                                    {L"直接登録(&K)", CmdStringNew, 0},
                                    {nullptr, 0},
                                    {L"プロパティ(&R)", CmdProperty, 7}};

constexpr MenuItem IconItems[] = {{L"アイコンの変更(&C)", CmdIconChange},
                                  {L"アイコンの更新(&R)", CmdIconUpdate},
                                  {L"アイコンの初期化(&I)", CmdIconReset},
                                  {nullptr, 0},
                                  {L"キャンセル", CmdIconCancel}};

constexpr MenuItem TrayItems[] = {{L"表示する(&A)", CmdVisible, 10},
                                  {nullptr, 0},
                                  {L"設定(&S)", CmdSettings, 14},
                                  {L"アップデート(&U)", CmdUpData, 11},
                                  {L"バージョン(&V)", CmdVersion, 13},
                                  {nullptr, 0},
                                  {L"終了(&X)", CmdEnd, 12}};

// The plain background each picture was drawn on, which turns transparent.
constexpr COLORREF PictureBackground(int picture) {
    // The two greys differ by one step per channel, so the picture number decides the mask:
    // picture 4 (cut) uses 191, picture 9 (file entry) uses 192.
    return picture >= 1 && picture <= 5 ? RGB(191, 191, 191) : RGB(192, 192, 192);
}

// The caller takes over the returned menu; Load appends it to the bar, which then destroys it
// along with itself.
template <size_t N> HMENU BuildPopup(const MenuItem (&items)[N]) {
    HMENU popup = CreatePopupMenu();
    for (const MenuItem& item : items) {
        if (item.caption)
            AppendMenuW(popup, MF_STRING, item.command, item.caption);
        else
            AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    }
    return popup;
}

template <size_t N>
void GivePictures(OwnMenu::Holder& drawing, const frmPopUpMenu& holder,
                  const MenuItem (&items)[N]) {
    // Separators count as positions too: in ButtonItems the separator is 4, so the file entry's
    // picture goes to position 5.
    for (size_t position = 0; position < N; ++position) {
        int picture = items[position].picture;
        if (picture == NoPicture)
            continue;
        // The mask applies when a picture becomes an icon, so it has to be set before each
        // SetItemImage.
        drawing.SetMaskColor(PictureBackground(picture));
        drawing.SetItemImage(static_cast<int>(position), holder.Image1(picture));
    }
}

} // namespace

void frmPopUpMenu::Load() {
    if (Handle())
        return;
    CreateBound(L"KobachiPopUpMenuHolder", WS_EX_TOOLWINDOW, WS_POPUP, L"Form3", 0, 0, 0, 0,
                nullptr, nullptr);
    // The pop-ups must be appended in the order of the HolderMenu values, since Menu looks them up
    // by position.
    menuBar_.Reset(CreateMenu());
    AppendMenuW(menuBar_.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(BuildPopup(PageItems)),
                L"menuPopUp");
    CheckMenuItem(GetSubMenu(menuBar_.Get(), 0), CmdPageName, MF_BYCOMMAND | MF_CHECKED);
    AppendMenuW(menuBar_.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(BuildPopup(ButtonItems)),
                L"menuButtonMenu");
    AppendMenuW(menuBar_.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(BuildPopup(IconItems)),
                L"アイコン");
    AppendMenuW(menuBar_.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(BuildPopup(TrayItems)),
                L"タスクトレイ");
    // Attached like a form's menu bar, which also lets other programs find it.
    SetMenu(Handle(), menuBar_.Get());
}

void frmPopUpMenu::LoadPictures() {
    // The first picture stands for the whole set: once it is loaded, the others are not loaded
    // again.
    if (Image1_.front())
        return;
    // LR_CREATEDIBSECTION keeps the bitmap's own colours instead of mapping them to the display,
    // so the mask greys can still match.
    for (int n = 0; n < IDB_MENU_IMAGE_COUNT; ++n)
        Image1_[static_cast<size_t>(n)].Reset(static_cast<HBITMAP>(
            LoadImageW(ProgramInstance(), MAKEINTRESOURCEW(IDB_MENU_IMAGE_0 + n), IMAGE_BITMAP, 0,
                       0, LR_CREATEDIBSECTION)));
}

void frmPopUpMenu::SetMenuImage() {
    LoadPictures();
    drawn_ = true;
    // Start detaches the window if it was attached before, so the Attach below begins anew. Each
    // Select then decides which menu the following banner and picture calls act on.
    ownMenu_.Start();
    ownMenu_.Attach(Handle(), 16, 16);
    ownMenu_.Select(Handle(), static_cast<int>(HolderMenu::ButtonMenu));
    GivePictures(ownMenu_, *this, ButtonItems);

    OwnMenu::FontDescription bannerFont;
    bannerFont.Name = L"ＭＳＰ ゴシック";
    bannerFont.Size = 14;
    bannerFont.Weight = FW_BOLD;
    bannerFont.Charset = SHIFTJIS_CHARSET;
    ownMenu_.Select(Handle(), static_cast<int>(HolderMenu::Tray));
    ownMenu_.SetMenuSidebar(OwnMenu::LeftBanner, L"Kobachi", bannerFont);
    GivePictures(ownMenu_, *this, TrayItems);
}

void frmPopUpMenu::Unload() {
    if (Handle()) {
        // Detaching needs the live window, so it comes before DestroyBound at the end.
        ownMenu_.Detach(Handle());
        SetMenu(Handle(), nullptr); // the bar is ours to destroy, not the window's
    }
    // Makes the next PopUp run SetMenuImage again, which reloads the pictures freed below.
    drawn_ = false;
    menuBar_.Reset(); // destroys the four pop-ups with it
    for (ScopedBitmap& picture : Image1_)
        picture.Reset();
    DestroyBound();
}

HBITMAP frmPopUpMenu::Image1(int n) const {
    if (n < 0 || n >= IDB_MENU_IMAGE_COUNT)
        return nullptr;
    return Image1_[static_cast<size_t>(n)].Get();
}

HMENU frmPopUpMenu::Menu(HolderMenu which) const {
    return GetSubMenu(menuBar_.Get(), static_cast<int>(which));
}

UINT frmPopUpMenu::PopUp(HolderMenu which, HWND owner, POINT screenPoint) {
    // Has to come before SetDpi, because attaching prepares the menus at the system's DPI and
    // SetDpi then adapts them.
    if (!drawn_)
        SetMenuImage(); // the pictures and the owner drawing wait for the first menu
    // Measured and drawn for the monitor the menu opens on.
    ownMenu_.SetDpi(DpiOfPoint(screenPoint));
    // TPM_RETURNCMD makes the call wait until the menu closes and return the command's identifier,
    // so the caller has to act on the result.
    UINT command = TrackPopupMenu(Menu(which), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN,
                                  screenPoint.x, screenPoint.y, 0, Handle(), nullptr);
    // Lets the menu close properly when the caller's window is not a visible
    // one (the tray menu of a hidden launcher).
    PostMessageW(owner ? owner : Handle(), WM_NULL, 0, 0);
    return command;
}
