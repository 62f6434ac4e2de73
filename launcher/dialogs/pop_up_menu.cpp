#include "pop_up_menu.h"

#include <iterator>

namespace {

struct MenuItem {
    const wchar_t* caption; // nullptr for a separator
    UINT command;
};

constexpr MenuItem PageItems[] = {
    {L"Page00", CmdPageName}, {nullptr, 0}, {L"キャンセル", CmdPageCancel}};

constexpr MenuItem ButtonItems[] = {{L"切り取り(&T)", CmdCut},
                                    {L"コピー(&C)", CmdCopy},
                                    {L"貼り付け(&P)", CmdPaste},
                                    {L"削除(&D)", CmdDelete},
                                    {nullptr, 0},
                                    {L"ファイル登録(&N)", CmdFileNew},
                                    {L"フォルダ登録(&F)", CmdFolderNew},
                                    {L"直接登録(&K)", CmdStringNew},
                                    {nullptr, 0},
                                    {L"プロパティ(&R)", CmdProperty}};

constexpr MenuItem IconItems[] = {{L"アイコンの変更(&C)", CmdIconChange},
                                  {L"アイコンの更新(&R)", CmdIconUpdate},
                                  {L"アイコンの初期化(&I)", CmdIconReset},
                                  {nullptr, 0},
                                  {L"キャンセル", CmdIconCancel}};

constexpr MenuItem TrayItems[] = {{L"表示する(&A)", CmdVisible},
                                  {nullptr, 0},
                                  {L"設定(&S)", CmdSettings},
                                  {L"アップデート(&U)", CmdUpData},
                                  {L"バージョン(&V)", CmdVersion},
                                  {nullptr, 0},
                                  {L"終了(&X)", CmdEnd}};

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

} // namespace

void frmPopUpMenu::Load() {
    if (Handle())
        return;
    CreateBound(L"KobachiPopUpMenuHolder", WS_EX_TOOLWINDOW, WS_POPUP, L"Form3", 0, 0, 0, 0,
                nullptr, nullptr);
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

void frmPopUpMenu::Unload() {
    if (Handle())
        SetMenu(Handle(), nullptr); // the bar is ours to destroy, not the window's
    menuBar_.Reset();               // destroys the four pop-ups with it
    DestroyBound();
}

HMENU frmPopUpMenu::Menu(HolderMenu which) const {
    return GetSubMenu(menuBar_.Get(), static_cast<int>(which));
}

UINT frmPopUpMenu::PopUp(HolderMenu which, HWND owner, POINT screenPoint) {
    UINT command = TrackPopupMenu(Menu(which), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN,
                                  screenPoint.x, screenPoint.y, 0, owner, nullptr);
    // Lets the menu close properly when the owner is not a visible window.
    PostMessageW(owner, WM_NULL, 0, 0);
    return command;
}
