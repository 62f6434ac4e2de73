/*
 * Keeps the ids, names and shortcuts of the pages in three vectors of equal length, where one
 * index describes one page. Swapping, appending and removing touch all three together, and Move is
 * built from Swap. New ids come from NewPageId, which GiveRepeatedIdsNewOnes also uses for the
 * later holders of a repeated id.
 */
#include "page_order.h"

#include <algorithm>
#include <utility>

int PageOrder::PositionOf(int pageId) const {
    auto found = std::find(PageIds.begin(), PageIds.end(), pageId);
    return found == PageIds.end() ? -1 : static_cast<int>(found - PageIds.begin());
}

void PageOrder::Swap(int first, int second) {
    if (!IsPosition(first) || !IsPosition(second))
        return;
    auto a = static_cast<size_t>(first);
    auto b = static_cast<size_t>(second);
    std::swap(PageIds[a], PageIds[b]);
    std::swap(PageNameList[a], PageNameList[b]);
    std::swap(PageShortcutList[a], PageShortcutList[b]);
}

int PageOrder::Move(int position, int target) {
    if (!IsPosition(position))
        return position;
    target = std::clamp(target, 0, LastPosition());
    // At most one of the two loops runs. Moving position 3 to 1 in A B C D gives A B D C, then A D
    // B C.
    while (position > target) {
        Swap(position, position - 1);
        --position;
    }
    while (position < target) {
        Swap(position, position + 1);
        ++position;
    }
    return position;
}

void PageOrder::Append(int pageId, const std::wstring& name, const std::wstring& shortcut) {
    PageIds.push_back(pageId);
    PageNameList.push_back(name);
    PageShortcutList.push_back(shortcut);
}

void PageOrder::RemoveLast() {
    if (PageIds.empty())
        return;
    PageIds.pop_back();
    PageNameList.pop_back();
    PageShortcutList.pop_back();
}

bool PageOrder::IsUnusedId(int pageId) const {
    return pageId >= 0 && pageId <= MaxPageId && PositionOf(pageId) < 0;
}

int PageOrder::NewPageId(const std::vector<int>& freeIds) const {
    for (auto id = freeIds.rbegin(); id != freeIds.rend(); ++id)
        if (IsUnusedId(*id))
            return *id;
    // With ids 0, 1 and 3 and nothing freed, the count 3 is taken, so the search below gives 2.
    if (IsUnusedId(Count()))
        return Count();
    for (int id = 0; id <= MaxPageId; ++id)
        if (IsUnusedId(id))
            return id;
    return -1;
}

std::vector<int> PageOrder::GiveRepeatedIdsNewOnes(std::vector<int>& freeIds) {
    std::vector<int> changed;
    for (int position = 0; position < Count(); ++position) {
        int& id = PageIds[static_cast<size_t>(position)];
        // The first holder keeps its id. For ids 0, 1, 1 and no free ids, position 2 gets 3.
        if (PositionOf(id) == position)
            continue;
        int newId = NewPageId(freeIds);
        // No id is left, which alongside a repeat takes more than 100 pages; the positions changed
        // so far are still returned.
        if (newId < 0)
            break;
        id = newId;
        freeIds.erase(std::remove(freeIds.begin(), freeIds.end(), newId), freeIds.end());
        changed.push_back(position);
    }
    return changed;
}
