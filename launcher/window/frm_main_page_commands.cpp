// frmMain: page management from the page-settings menu. Every command writes
// its change to the settings file as one save before it returns; a save that
// fails is reported once and the page list is read back from the file, which
// stays as it was.

#include "frm_main.h"

#include "input_box.h"
#include "save_failure.h"
#include "settings.h"

#include <algorithm>

namespace {

const wchar_t* const NewPageName = L"NewPage!";
const wchar_t* const PageListChange = L"ページの変更";

} // namespace

// Inside the command's batch, so its save decides.
void frmMain::SavePageNum() {
    Settings.PageNum = Pages.Count();
    launcher_.SaveSettingsFields({&SettingsRecord::PageNum});
}

bool frmMain::SavePageList() {
    return Pages.Save(launcher_.SettingsIni);
}

// The page list as the settings file holds it, after a save of it failed.
void frmMain::ReloadPageList() {
    LoadPageList();
    Settings.PageNum = Pages.Count();
    int position = Pages.PositionOf(CurrentPage);
    CurrentPosition = position >= 0 ? position : 0;
    CurrentPage = Pages.PageIds[static_cast<size_t>(CurrentPosition)];
    UpdatePageMenu();
    DrawTitleRaised();
}

bool frmMain::EndPageCommand(clsIniFileManager::Batch& batch) {
    if (batch.Save())
        return true;
    ReportSaveFailure(Handle(), launcher_.SettingsIni, PageListChange);
    ReloadPageList();
    return false;
}

void frmMain::MoveShownPage(int targetPosition) {
    clsIniFileManager::Batch batch(launcher_.SettingsIni);
    CurrentPosition = Pages.Move(CurrentPosition, targetPosition);
    UpdatePageMenu();
    SavePageList();
    EndPageCommand(batch);
}

void frmMain::menuPageAddClick() {
    std::vector<int> freeIds = Pages.ReadFreeIds(launcher_.SettingsIni);
    int pageId = Pages.NewPageId(freeIds);
    if (pageId < 0)
        return;
    // Whatever a crash or an older version left under this id goes first, so
    // that the new page starts empty.
    if (!DeletePageSections(launcher_.ShellDataIni, pageId)) {
        ReportSaveFailure(Handle(), launcher_.ShellDataIni, PageListChange);
        return;
    }
    clsIniFileManager::Batch batch(launcher_.SettingsIni);
    TakeFreeId(freeIds, pageId);
    int position = Pages.Count();
    Pages.Append(pageId, NewPageName, DefaultPageShortcut(position));
    Pages.SaveLastAdded(launcher_.SettingsIni);
    SavePageNum();
    if (!EndPageCommand(batch))
        return;
    IconCache::DeleteStrip(pageId);
    CurrentPosition = position;
    CurrentPage = pageId;
    LoadShellData();
    ShowPage();
}

// Takes the id off [DeletePage]; entries that name no usable id are dropped
// from it on the way.
void frmMain::TakeFreeId(std::vector<int> freeIds, int pageId) {
    freeIds.erase(std::remove(freeIds.begin(), freeIds.end(), pageId), freeIds.end());
    if (!launcher_.SettingsIni.GetEntries(L"DeletePage").empty())
        PageList::WriteFreeIds(launcher_.SettingsIni, freeIds);
}

// The buttons go first: a crash after that leaves the page listed and empty;
// the other order would leave its buttons under a freed id, to come back on
// the next page added.
void frmMain::menuPageDeleteClick() {
    int answer = MessageBoxW(Handle(),
                             L"ページを削除すると、登録されていたボタンも削除されます。\r\n\r\n"
                             L"よろしいですか？",
                             L"ページの削除", MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES)
        return;
    // A page deleted by mistake comes back through the snapshot taken here.
    launcher_.Snapshots.Take();
    int pageId = CurrentPage;
    // An id that a hand-edited list gave to two pages still holds the other one.
    bool onlyPageWithId = std::count(Pages.PageIds.begin(), Pages.PageIds.end(), pageId) == 1;
    if (onlyPageWithId && !DeletePageSections(launcher_.ShellDataIni, pageId)) {
        ReportSaveFailure(Handle(), launcher_.ShellDataIni, L"ページの削除");
        return;
    }
    clsIniFileManager::Batch batch(launcher_.SettingsIni);
    int shownPosition = CurrentPosition;
    CurrentPosition = Pages.Move(CurrentPosition, Pages.LastPosition());
    SavePageList();
    Pages.DeleteLastEntries(launcher_.SettingsIni);
    Pages.RemoveLast();
    if (onlyPageWithId)
        FreePageId(pageId);
    SavePageNum();
    if (!EndPageCommand(batch))
        return;
    if (onlyPageWithId)
        IconCache::DeleteStrip(pageId);
    CurrentPosition = std::min(shownPosition, Pages.LastPosition());
    CurrentPage = Pages.PageIds[static_cast<size_t>(CurrentPosition)];
    LoadShellData();
    ShowPage();
}

void frmMain::FreePageId(int pageId) {
    std::vector<int> freeIds = Pages.ReadFreeIds(launcher_.SettingsIni);
    if (std::find(freeIds.begin(), freeIds.end(), pageId) == freeIds.end())
        freeIds.push_back(pageId);
    PageList::WriteFreeIds(launcher_.SettingsIni, freeIds);
}

void frmMain::menuPageNameEditClick() {
    std::wstring name = clsInputBox::Show(Handle(),
                                          L"現在表示中のページ名を変更します。\r\n"
                                          L"ページ名を入力してください。",
                                          L"ページ名の変更",
                                          Pages.PageNameList[static_cast<size_t>(CurrentPosition)]);
    if (name.empty())
        return;
    clsIniFileManager::Batch batch(launcher_.SettingsIni);
    Pages.PageNameList[static_cast<size_t>(CurrentPosition)] = name;
    UpdatePageMenu();
    SavePageList();
    if (EndPageCommand(batch))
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
    clsIniFileManager::Batch batch(launcher_.SettingsIni);
    Pages.PageShortcutList[static_cast<size_t>(CurrentPosition)] = shortcut;
    UpdatePageMenu();
    SavePageList();
    EndPageCommand(batch);
}
