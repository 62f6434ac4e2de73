/*
 * Computes page positions with wrap-around, as plain functions without state.
 */
#include "page_navigation.h"

#include <cwctype>

int StepPagePosition(int position, int pageCount, int step) {
    if (pageCount <= 0)
        return 0;
    int next = position + step;
    if (next < 0)
        return pageCount - 1;
    if (next > pageCount - 1)
        return 0;
    return next;
}

namespace {
bool SameIgnoringCase(const std::wstring& shortcut, wchar_t typed) {
    // A shortcut is one character; only its first one takes part.
    return !shortcut.empty() && std::towupper(shortcut.front()) == std::towupper(typed);
}
} // namespace

int ShortcutTarget(const std::vector<std::wstring>& shortcuts, int shownPosition, wchar_t typed) {
    int pageCount = static_cast<int>(shortcuts.size());
    int target = shownPosition;
    // Starting at 1 leaves out the shown page, and a later match replaces an earlier one: with 5
    // pages and position 3 shown, the order is 4, 0, 1, 2, so matches at 4 and 1 give 1.
    for (int i = 1; i < pageCount; ++i) {
        int p = shownPosition + i;
        if (p >= pageCount)
            p -= pageCount;
        if (SameIgnoringCase(shortcuts[static_cast<size_t>(p)], typed))
            target = p;
    }
    return target;
}
