// Settings values that a hand-edited file may hold are brought into range.

#include "settings.h"

#include <gtest/gtest.h>

TEST(KeepGridInRange, KeepsAtLeastFourByOneAndAtMostHundredSlots) {
    struct Case {
        int x, y, expectedX, expectedY;
    } cases[] = {
        {5, 3, 5, 3},     {1, 3, 4, 3},    {4, 0, 4, 1},   {4, -5, 4, 1},    {10, 10, 10, 10},
        {10, 11, 10, 10}, {20, 20, 20, 5}, {25, 9, 25, 4}, {200, 1, 100, 1}, {33, 4, 33, 3},
    };
    for (const Case& c : cases) {
        int x = c.x, y = c.y;
        KeepGridInRange(x, y);
        EXPECT_EQ(x, c.expectedX) << c.x << "x" << c.y;
        EXPECT_EQ(y, c.expectedY) << c.x << "x" << c.y;
        EXPECT_LE(x * y, MaxSlots);
    }
}

TEST(SettingsRecord, OutOfTableValuesFallBack) {
    struct Case {
        int pageNum, modifiers, key;
        int expectedPageNum, expectedModifiers, expectedKey;
    } cases[] = {
        {9, 3, 19, 9, 3, 19},   {0, 0, 0, 1, 0, 0},        {101, 14, 25, 100, 14, 25},
        {-4, 15, 26, 1, 3, 19}, {100, -1, -1, 100, 3, 19},
    };
    for (const Case& c : cases) {
        SettingsRecord s;
        s.PageNum = c.pageNum;
        s.HotkeyModifiers = c.modifiers;
        s.HotkeyKey = c.key;
        s.KeepInRange();
        EXPECT_EQ(s.PageNum, c.expectedPageNum);
        EXPECT_EQ(s.HotkeyModifiers, c.expectedModifiers);
        EXPECT_EQ(s.HotkeyKey, c.expectedKey);
    }
}
