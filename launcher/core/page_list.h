#pragma once
// The page list: which pages exist, in which order, under which names and
// shortcut letters. Read from the page-list sections of Kobachi.ini once at
// start; positions index every list, ids name a page's sections and files.

#include "ini_file_manager.h"
#include "page_order.h"

#include <windows.h>

#include <string>
#include <vector>

class PageList : public PageOrder {
public:
    // Reads `pageNum` pages (kept within 1 to 100 by the settings).
    static PageList Load(const clsIniFileManager& settingsIni, int pageNum);

    // The page menu caption: the name, with "(&X)" for the shortcut x when
    // shortcuts are in use and the page has one.
    std::wstring MenuCaption(int position, bool useShortcut) const;

    // Fills a page menu: one item per position whose command is
    // `firstPageCommand` + the page id, then a separator and the cancel item.
    void FillPageMenu(HMENU menu, UINT firstPageCommand, UINT cancelCommand,
                      bool useShortcut) const;

    // The freed page ids of [DeletePage] in key order (the last one was freed
    // most recently). Entries that are no page id, repeat one, or belong to a
    // page of this list are left out, so that no two pages share an id.
    std::vector<int> ReadFreeIds(const clsIniFileManager& settingsIni) const;
    // Writes the free ids as [DeletePage] 01, 02, … with their count in 00.
    static void WriteFreeIds(const clsIniFileManager& settingsIni, const std::vector<int>& ids);

    // Writes every position: its id, its page's name and its shortcut.
    void Save(const clsIniFileManager& settingsIni) const;
    // Writes the entries of the page just added at the last position.
    void SaveLastAdded(const clsIniFileManager& settingsIni) const;
    // Deletes the entries of the page at the last position, about to be removed.
    void DeleteLastEntries(const clsIniFileManager& settingsIni) const;
};

// "Page" followed by the two-digit id.
std::wstring DefaultPageName(int pageId);
// "a" for position 0 up to "z" for 25; positions past z have no shortcut.
std::wstring DefaultPageShortcut(int position);
// A shortcut as it is kept: the first character of what was typed, in lower
// case; empty for an empty text.
std::wstring StoredShortcut(const std::wstring& typed);
