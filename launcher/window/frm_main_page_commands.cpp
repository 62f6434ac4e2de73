// frmMain: page management from the page-settings menu. Every command writes
// the page list to the settings file before it returns.

#include "frm_main.h"

#include "input_box.h"
#include "main_module.h"
#include "settings.h"

#include <algorithm>
#include <set>

using mdlMain::Settings;
using mdlMain::SettingsIni;
using mdlMain::ShellDataIni;

namespace {

const wchar_t* const NewPageName = L"NewPage!";

void SavePageNum(int pageNum) {
    Settings.PageNum = pageNum;
    SettingsIni.SaveSetting(L"Settings", L"PageNum", std::to_wstring(pageNum));
}

} // namespace

void frmMain::SavePageList() {
    Pages.Save(SettingsIni);
}

void frmMain::MoveShownPage(int targetPosition) {
    CurrentPosition = Pages.Move(CurrentPosition, targetPosition);
    UpdatePageMenu();
    SavePageList();
}

void frmMain::menuPageAddClick() {
    int pageId = TakeNewPageId();
    if (pageId < 0)
        return;
    int position = Pages.Count();
    Pages.Append(pageId, NewPageName, DefaultPageShortcut(position));
    Pages.SaveLastAdded(SettingsIni);
    SavePageNum(Pages.Count());
    CurrentPosition = position;
    CurrentPage = pageId;
    LoadShellData();
    DrawMainDc();
}

// Takes the most recently freed id off [DeletePage]; entries that name no
// usable id are dropped from it on the way.
int frmMain::TakeNewPageId() {
    std::vector<int> freeIds = Pages.ReadFreeIds(SettingsIni);
    int pageId = Pages.NewPageId(freeIds);
    freeIds.erase(std::remove(freeIds.begin(), freeIds.end(), pageId), freeIds.end());
    if (!SettingsIni.GetEntries(L"DeletePage").empty())
        PageList::WriteFreeIds(SettingsIni, freeIds);
    return pageId;
}

void frmMain::menuPageDeleteClick() {
    int answer = MessageBoxW(Handle(),
                             L"ページを削除すると、登録されていたボタンも削除されます。\r\n\r\n"
                             L"よろしいですか？",
                             L"ページの削除", MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES)
        return;
    int shownPosition = CurrentPosition;
    MoveShownPage(Pages.LastPosition());
    int pageId = Pages.PageIds.back();
    Pages.DeleteLastEntries(SettingsIni);
    Pages.RemoveLast();
    // An id that a hand-edited list gave to two pages still holds the other one.
    if (Pages.PositionOf(pageId) < 0) {
        DeleteShownPageData(pageId);
        FreePageId(pageId);
    }
    SavePageNum(Pages.Count());
    CurrentPosition = std::min(shownPosition, Pages.LastPosition());
    CurrentPage = Pages.PageIds[static_cast<size_t>(CurrentPosition)];
    LoadShellData();
    DrawMainDc();
}

// Every slot section of the page goes, also those beyond the grid's present
// size, so that a page given this id later starts empty.
void frmMain::DeleteShownPageData(int pageId) {
    std::set<std::wstring> pageSections;
    for (int slot = 0; slot < MaxSlots; ++slot)
        pageSections.insert(ShellDataSection(pageId, slot));
    for (const std::wstring& section : ShellDataIni.GetSections())
        if (pageSections.count(section))
            ShellDataIni.DelSection(section);
    IconCache::DeleteStrip(pageId);
}

void frmMain::FreePageId(int pageId) {
    std::vector<int> freeIds = Pages.ReadFreeIds(SettingsIni);
    if (std::find(freeIds.begin(), freeIds.end(), pageId) == freeIds.end())
        freeIds.push_back(pageId);
    PageList::WriteFreeIds(SettingsIni, freeIds);
}

void frmMain::menuPageNameEditClick() {
    std::wstring name = clsInputBox::Show(Handle(),
                                          L"現在表示中のページ名を変更します。\r\n"
                                          L"ページ名を入力してください。",
                                          L"ページ名の変更",
                                          Pages.PageNameList[static_cast<size_t>(CurrentPosition)]);
    if (name.empty())
        return;
    Pages.PageNameList[static_cast<size_t>(CurrentPosition)] = name;
    UpdatePageMenu();
    SavePageList();
    menuPageCancelClick();
}

void frmMain::menuPageShortcutClick() {
    std::wstring typed = clsInputBox::Show(
        Handle(),
        L"現在表示中のページのショートカットキーを変更します。\r\n"
        L"ショートカットキーを入力してください。",
        L"ショートカットの設定", Pages.PageShortcutList[static_cast<size_t>(CurrentPosition)]);
    std::wstring shortcut = StoredShortcut(typed);
    if (shortcut.empty())
        return;
    Pages.PageShortcutList[static_cast<size_t>(CurrentPosition)] = shortcut;
    UpdatePageMenu();
    SavePageList();
}
