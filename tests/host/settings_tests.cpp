// The settings keys: one table for defaults, reading and writing; values that
// a hand-edited file may hold are brought into range.

#include "settings.h"

#include <gtest/gtest.h>

#include <map>

// Checks how grid sizes and settings are brought into range, and how a settings record turns into
// named texts and back. Reading and writing go through callbacks, so a lambda or a map stands in
// for the settings file and no disk is touched. A grid that holds too many slots keeps its width
// and loses rows: 33x4 would be 132 slots, and 100 / 33 leaves 3 rows.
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

// The page count is clamped to the nearer end, so 0 becomes 1 and 101 becomes 100. The hotkey
// numbers are not clamped: modifiers 15 or key 26 fall back to the defaults 3 and 19, while 0 is
// kept for both.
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

TEST(SettingsKeys, TheDefaultsAreThoseOfAFirstStart) {
    SettingsRecord s;
    EXPECT_EQ(s.ButtonX, 5);
    EXPECT_EQ(s.ButtonY, 3);
    EXPECT_EQ(s.PageNum, 9);
    EXPECT_EQ(s.ExistCeck, 1);
    EXPECT_EQ(s.HotkeyModifiers, 3);
    EXPECT_EQ(s.HotkeyKey, 19);
    EXPECT_EQ(s.Wait, 10.0f);
    EXPECT_EQ(s.StartUpName, L"Kobachi");
    EXPECT_EQ(s.UR, L"0");
    EXPECT_EQ(s.Top + s.Left + s.LastPage + s.AlwaysOnTop + s.TopWindowFlag + s.MouseShow +
                  s.HideRun + s.UseHotkey + s.UsePageShortcut + s.AdjustWindow + s.AdjustX +
                  s.AdjustY + s.PositionMemorized + s.UsePortablePath,
              0);
    // Handing back the fallback is what a file without any keys does, so the default texts must
    // parse to the same values a fresh record holds.
    EXPECT_EQ(ReadSettings([](const wchar_t*, const std::wstring& fallback) { return fallback; }),
              s);
}

// Every field has its own key: a record written and read back is the same,
// whatever field holds what.
TEST(SettingsKeys, EveryFieldIsWrittenAndReadUnderItsOwnKey) {
    std::map<std::wstring, std::wstring> file;
    std::vector<std::wstring> order;
    SettingsRecord written;
    int n = 100;
    // The values run from 101 upwards, each different, so a value read under the wrong key shows
    // up in the final comparison. The added half is exact in a float and survives the trip through
    // text.
    for (const SettingsKey& key : SettingsKeys()) {
        ++n;
        if (auto* whole = std::get_if<WholeNumberKey>(&key.type))
            written.*whole->field = n;
        else if (auto* single = std::get_if<SingleKey>(&key.type))
            written.*single->field = static_cast<float>(n) + 0.5f;
        else
            written.*std::get<TextKey>(key.type).field = L"text " + std::to_wstring(n);
    }
    WriteSettings(written, [&](const wchar_t* name, const std::wstring& text) {
        EXPECT_TRUE(file.emplace(name, text).second) << "written twice";
        order.push_back(name);
    });
    EXPECT_EQ(order.size(), 26u);
    EXPECT_EQ(order.front(), L"Top");
    // The keys of the first version in their order, the later ones after them.
    EXPECT_EQ(order[24], L"StartUpName");
    EXPECT_EQ(order.back(), L"UsePortablePath");
    // Here at() throws for a name that was not written, so a key spelt differently for reading
    // fails the test instead of quietly giving the default.
    SettingsRecord read =
        ReadSettings([&](const wchar_t* name, const std::wstring&) { return file.at(name); });
    EXPECT_EQ(read, written);
}

TEST(SettingsKeys, TextThatIsNoNumberReadsAsTheDefault) {
    SettingsRecord read = ReadSettings([](const wchar_t* name, const std::wstring& fallback) {
        std::wstring key = name;
        if (key == L"ButtonX" || key == L"Wait" || key == L"ExistCeck")
            return std::wstring(L"many");
        // The blanks around the number do not make it invalid; 4.5 becomes 4, not the default 3.
        if (key == L"ButtonY")
            return std::wstring(L" 4.5 ");
        return fallback;
    });
    EXPECT_EQ(read.ButtonX, 5);
    EXPECT_EQ(read.Wait, 10.0f);
    EXPECT_EQ(read.ExistCeck, 1);
    EXPECT_EQ(read.ButtonY, 4) << "a half rounds to the even neighbour";
}
