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
    // Reads `pageNum` pages (kept within 1 to 100 by the settings) in one pass.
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
    // The writes below are each one save, or part of the caller's batch; each
    // gives whether it was saved and shows nothing (see save_failure.h).

    // Writes the free ids as [DeletePage] 01, 02, … with their count in 00.
    static bool WriteFreeIds(const clsIniFileManager& settingsIni, const std::vector<int>& ids);

    // Writes every position: its id, its page's name and its shortcut.
    bool Save(const clsIniFileManager& settingsIni) const;
    // Writes the id and the name of the pages at these positions.
    bool SaveIds(const clsIniFileManager& settingsIni, const std::vector<int>& positions) const;
    // Writes the entries of the page just added at the last position.
    bool SaveLastAdded(const clsIniFileManager& settingsIni) const;
    // Deletes the entries of the page at the last position, about to be removed.
    bool DeleteLastEntries(const clsIniFileManager& settingsIni) const;
};

// "Page" followed by the two-digit id.
std::wstring DefaultPageName(int pageId);
// "a" for position 0 up to "z" for 25; positions past z have no shortcut.
std::wstring DefaultPageShortcut(int position);
// A shortcut as it is kept: the first character of what was typed, in lower
// case; empty for an empty text.
std::wstring StoredShortcut(const std::wstring& typed);
