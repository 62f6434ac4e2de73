// Arrow keys and shortcut characters between pages.

#include "page_navigation.h"

#include <gtest/gtest.h>

// Checks the two ways to reach another page: a step of -1 or +1, and a shortcut character looked
// up among the pages' shortcuts. Both give a position, and the shown one comes back when no other
// page fits.
TEST(StepPagePosition, WrapsAtBothEnds) {
    struct Case {
        int position, count, step, expected;
    } cases[] = {{0, 3, -1, 2}, {2, 3, +1, 0}, {1, 3, -1, 0},
                 {1, 3, +1, 2}, {0, 1, -1, 0}, {0, 1, +1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(StepPagePosition(c.position, c.count, c.step), c.expected)
            << c.position << " of " << c.count << " step " << c.step;
}

TEST(ShortcutTarget, TheLastMatchAfterTheShownPageWins) {
    const std::vector<std::wstring> shortcuts = {L"x", L"a", L"y", L"a", L"z"};
    int shown = 0;
    // Each result is the next call's shown page. From 0, both 1 and 3 match and the later one
    // wins; from 3, only 1 is left, so the search goes round past the end.
    shown = ShortcutTarget(shortcuts, shown, L'a');
    EXPECT_EQ(shown, 3);
    shown = ShortcutTarget(shortcuts, shown, L'a');
    EXPECT_EQ(shown, 1);
    shown = ShortcutTarget(shortcuts, shown, L'A');
    EXPECT_EQ(shown, 3) << "upper case matches lower case";
}

TEST(ShortcutTarget, TheShownPageIsNeverACandidate) {
    const std::vector<std::wstring> shortcuts = {L"A", L"b", L"c"};
    EXPECT_EQ(ShortcutTarget(shortcuts, 0, L'a'), 0);
    EXPECT_EQ(ShortcutTarget(shortcuts, 1, L'a'), 0) << "lower case matches upper case";
    EXPECT_EQ(ShortcutTarget(shortcuts, 1, L'q'), 1);
    EXPECT_EQ(ShortcutTarget({L"", L"", L"a"}, 0, L'\0'), 0) << "empty shortcuts match nothing";
    EXPECT_EQ(ShortcutTarget({}, 0, L'a'), 0);
}
