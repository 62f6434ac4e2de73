/*
 * Turns the page-list sections of an ini file into the three parallel lists inherited from
 * PageOrder, fills the page menu from them and writes them back. Ids and shortcuts are stored
 * under the position but names under the page id, so a name is always reached through its id.
 * Loads and saves run inside a clsIniFileManager::Batch, and each write returns what that batch's
 * Save gives. Reading free ids tests them against the pages in memory, so the list has to be
 * loaded first.
 */
#include "page_list.h"

#include "number_text.h"

#include <algorithm>

namespace {

const wchar_t* const PageIndexSection = L"PageIndex";
const wchar_t* const PageNamesSection = L"PageNames";
const wchar_t* const PageShortcutSection = L"PageShortcut";
const wchar_t* const DeletePageSection = L"DeletePage";
const wchar_t* const CancelCaption = L"キャンセル";

// An id that is no number or lies outside what the two-digit form can name
// reads as the position's default id, the position itself.
int ReadPageId(const clsIniFileManager& ini, int position) {
    // The position is the fallback twice, as text for a missing key and as a number for unreadable
    // text: at position 7 both give id 7.
    int id = ParseWholeNumber(
        ini.GetSetting(PageIndexSection, TwoDigit(position), std::to_wstring(position)), position);
    // A stored 100 at position 3 fails the upper bound and gives 3. Repeated ids pass, since each
    // position is read on its own.
    return id >= 0 && id <= PageList::MaxPageId ? id : position;
}

// A page name is shown as it is, so a "&" in it is no access key.
std::wstring MenuText(const std::wstring& name) {
    std::wstring text;
    for (wchar_t c : name) {
        text += c;
        // A menu draws "&&" as a single "&", so "R&D" has to become "R&&D" to show as typed.
        if (c == L'&')
            text += L'&';
    }
    return text;
}

wchar_t UpperCase(wchar_t c) {
    wchar_t buffer[2] = {c, L'\0'};
    CharUpperBuffW(buffer, 1);
    return buffer[0];
}

wchar_t LowerCase(wchar_t c) {
    wchar_t buffer[2] = {c, L'\0'};
    CharLowerBuffW(buffer, 1);
    return buffer[0];
}

} // namespace

std::wstring DefaultPageName(int pageId) {
    return L"Page" + TwoDigit(pageId);
}

std::wstring DefaultPageShortcut(int position) {
    constexpr int Letters = 26;
    // Empty text is what MenuCaption takes as a page without a shortcut.
    if (position < 0 || position >= Letters)
        return {};
    return std::wstring(1, static_cast<wchar_t>(L'a' + position));
}

PageList PageList::Load(const clsIniFileManager& settingsIni, int pageNum) {
    clsIniFileManager::Batch reading(settingsIni);
    PageList pages;
    // A count of 0 reads one page and 250 reads 100, the number of ids from 0 to MaxPageId.
    pageNum = std::clamp(pageNum, 1, MaxPageId + 1); // there is always a page to show
    for (int position = 0; position < pageNum; ++position) {
        int id = ReadPageId(settingsIni, position);
        pages.PageIds.push_back(id);
        // The name is looked up by id and the shortcut by position: when position 2 holds id 7,
        // they come from keys 07 and 02.
        pages.PageNameList.push_back(
            settingsIni.GetSetting(PageNamesSection, TwoDigit(id), DefaultPageName(id)));
        pages.PageShortcutList.push_back(settingsIni.GetSetting(
            PageShortcutSection, TwoDigit(position), DefaultPageShortcut(position)));
    }
    return pages;
}

std::vector<int> PageList::ReadFreeIds(const clsIniFileManager& settingsIni) const {
    clsIniFileManager::Batch reading(settingsIni);
    // Key 00 holds the count, so the ids begin at key 01. A missing or unreadable count reads as 0
    // and gives an empty list.
    int count = ParseWholeNumber(settingsIni.GetSetting(DeletePageSection, L"00", L"0"), 0);
    count = std::clamp(count, 0, MaxPageId + 1);
    std::vector<int> free;
    for (int key = 1; key <= count; ++key) {
        auto id = ParseWholeNumber(settingsIni.GetSetting(DeletePageSection, TwoDigit(key)));
        // The test for a value must stay in front of the dereferences. With pages 0, 1 and 2 in
        // the list, stored entries 5, 2, 5 and 120 leave only 5: 2 is in use, the second 5 repeats
        // and 120 is out of range.
        bool usable = id && *id >= 0 && *id <= MaxPageId && PositionOf(*id) < 0 &&
                      std::find(free.begin(), free.end(), *id) == free.end();
        if (usable)
            free.push_back(*id);
    }
    return free;
}

std::wstring PageList::MenuCaption(int position, bool useShortcut) const {
    // The position must lie in the list; neither index below is checked.
    std::wstring caption = MenuText(PageNameList[static_cast<size_t>(position)]);
    const std::wstring& shortcut = PageShortcutList[static_cast<size_t>(position)];
    // This "&" is added after MenuText has doubled those of the name, so it stays the access key:
    // "Tools" with shortcut "t" becomes "Tools(&T)".
    if (useShortcut && !shortcut.empty())
        caption += std::wstring(L"(&") + UpperCase(shortcut.front()) + L")";
    return caption;
}

void PageList::FillPageMenu(HMENU menu, UINT firstPageCommand, UINT cancelCommand,
                            bool useShortcut) const {
    // The items behind a deleted one move up, so index 0 is the next to go. A failed count of -1
    // ends the loop as well.
    while (GetMenuItemCount(menu) > 0)
        DeleteMenu(menu, 0, MF_BYPOSITION);
    for (int position = 0; position < Count(); ++position) {
        // The command follows the id and so survives a reorder: base 1000 and id 12 give 1012. Ids
        // reach 99, so cancelCommand must lie outside that span above the base.
        UINT command = firstPageCommand + static_cast<UINT>(PageIds[static_cast<size_t>(position)]);
        AppendMenuW(menu, MF_STRING | MF_UNCHECKED, command,
                    MenuCaption(position, useShortcut).c_str());
    }
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, cancelCommand, CancelCaption);
}

std::wstring StoredShortcut(const std::wstring& typed) {
    // front() needs at least one character, so empty text leaves here.
    if (typed.empty())
        return {};
    return std::wstring(1, LowerCase(typed.front()));
}

bool PageList::WriteFreeIds(const clsIniFileManager& settingsIni, const std::vector<int>& ids) {
    clsIniFileManager::Batch saving(settingsIni);
    // Clearing the section first keeps a shorter list from leaving old keys behind, such as 02 and
    // 03 when three ids shrink to one.
    settingsIni.DelSection(DeletePageSection);
    settingsIni.SaveSetting(DeletePageSection, L"00", std::to_wstring(ids.size()));
    // Keys are shifted by one because 00 is the count: ids 7 and 12 are written as 00=2, 01=07,
    // 02=12.
    for (size_t i = 0; i < ids.size(); ++i)
        settingsIni.SaveSetting(DeletePageSection, TwoDigit(static_cast<int>(i) + 1),
                                TwoDigit(ids[i]));
    return saving.Save();
}

bool PageList::Save(const clsIniFileManager& settingsIni) const {
    clsIniFileManager::Batch saving(settingsIni);
    // Only positions in the list are written. Entries past its end stay in the file until
    // DeleteLastEntries removes them.
    for (int position = 0; position < Count(); ++position) {
        auto at = static_cast<size_t>(position);
        settingsIni.SaveSetting(PageIndexSection, TwoDigit(position), TwoDigit(PageIds[at]));
        settingsIni.SaveSetting(PageNamesSection, TwoDigit(PageIds[at]), PageNameList[at]);
        settingsIni.SaveSetting(PageShortcutSection, TwoDigit(position),
                                StoredShortcut(PageShortcutList[at]));
    }
    return saving.Save();
}

bool PageList::SaveIds(const clsIniFileManager& settingsIni,
                       const std::vector<int>& positions) const {
    clsIniFileManager::Batch saving(settingsIni);
    // Suits the positions GiveRepeatedIdsNewOnes returns: a new id means a new key for the name,
    // while the shortcut's key is the position and stays valid.
    for (int position : positions) {
        auto at = static_cast<size_t>(position);
        settingsIni.SaveSetting(PageIndexSection, TwoDigit(position), TwoDigit(PageIds[at]));
        settingsIni.SaveSetting(PageNamesSection, TwoDigit(PageIds[at]), PageNameList[at]);
    }
    return saving.Save();
}

bool PageList::SaveLastAdded(const clsIniFileManager& settingsIni) const {
    clsIniFileManager::Batch saving(settingsIni);
    // The page must already be appended; on an empty list this is -1 and no valid index.
    int position = LastPosition();
    auto at = static_cast<size_t>(position);
    settingsIni.SaveSetting(PageIndexSection, TwoDigit(position), std::to_wstring(PageIds[at]));
    settingsIni.SaveSetting(PageNamesSection, TwoDigit(PageIds[at]), PageNameList[at]);
    settingsIni.SaveSetting(PageShortcutSection, TwoDigit(position),
                            StoredShortcut(PageShortcutList[at]));
    return saving.Save();
}

bool PageList::DeleteLastEntries(const clsIniFileManager& settingsIni) const {
    clsIniFileManager::Batch saving(settingsIni);
    // Has to run before RemoveLast, which drops the id that is read below.
    int position = LastPosition();
    settingsIni.DelEntry(PageIndexSection, TwoDigit(position));
    int pageId = PageIds[static_cast<size_t>(position)];
    // PositionOf gives the first holder of an id, so any other answer means an earlier page still
    // needs the name.
    if (PositionOf(pageId) == position) // no other page has this id and so this name
        settingsIni.DelEntry(PageNamesSection, TwoDigit(pageId));
    settingsIni.DelEntry(PageShortcutSection, TwoDigit(position));
    return saving.Save();
}
