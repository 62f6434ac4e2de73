#pragma once
// The pages in list order: their ids, names and shortcut characters by
// position, and the list operations that keep the three in step. Portable.

#include <string>
#include <vector>

class PageOrder {
public:
    static constexpr int MaxPageId = 99; // the two-digit form names 100 pages
    static constexpr int MaxPages = MaxPageId + 1;

    int Count() const { return static_cast<int>(PageIds.size()); }
    // The position of the first page with this id, or -1.
    int PositionOf(int pageId) const;
    int LastPosition() const { return Count() - 1; }

    bool CanAdd() const { return Count() < MaxPages; }
    bool CanDelete() const { return Count() > 1; }

    // Exchanges two positions; a page's name and shortcut travel with its id.
    void Swap(int first, int second);
    // Moves the page at `position` to `target` (kept within the list) one
    // neighbour at a time, so the pages between keep their order. Returns
    // the page's new position.
    int Move(int position, int target);

    void Append(int pageId, const std::wstring& name, const std::wstring& shortcut);
    void RemoveLast();

    // The id for a page about to be added: the most recently freed id (the
    // last of `freeIds`) that no page uses, else the number of pages when no
    // page uses it, else the smallest unused id; -1 when all ids are taken.
    int NewPageId(const std::vector<int>& freeIds) const;

    // A page whose id an earlier position already holds (a hand edit, or a
    // page move cut short by a crash) would show the other page's buttons, and
    // deleting it would delete them: it gets the id a new page would get, and
    // that id leaves `freeIds`. Returns the positions that got a new id.
    std::vector<int> GiveRepeatedIdsNewOnes(std::vector<int>& freeIds);

    std::vector<int> PageIds;                   // by position
    std::vector<std::wstring> PageNameList;     // by position
    std::vector<std::wstring> PageShortcutList; // by position, as stored

private:
    bool IsUnusedId(int pageId) const;
    bool IsPosition(int position) const { return position >= 0 && position < Count(); }
};
