#pragma once
// Which page position the arrow keys and typed shortcut characters lead to.
// Portable.

#include <string>
#include <vector>

// One step left (-1) or right (+1) from `position` among `pageCount` pages,
// wrapping around at both ends.
int StepPagePosition(int position, int pageCount, int step);

// The position that typing `typed` jumps to: among the other pages, taken in
// order after the shown one and wrapping around, the last whose shortcut
// matches without regard to case. The shown position itself when none does.
int ShortcutTarget(const std::vector<std::wstring>& shortcuts, int shownPosition, wchar_t typed);
